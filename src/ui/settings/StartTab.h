#pragma once

#include "ui/settings/SettingsTab.h"

class QCheckBox;
class QRadioButton;

// " Při startu ": autostart and which user the program starts with.
class StartTab : public SettingsTab {
    Q_OBJECT
public:
    StartTab(SettingsHost& host, QWidget* parent = nullptr);

private:
    QCheckBox* check4_;
    QCheckBox* check3_;
    QRadioButton* option2_;
    QRadioButton* option3_;
};
