#pragma once

#include "ui/settings/SettingsTab.h"

// " Nastavit zobrazení ": the display switches; each click is stored at once.
class DisplayTab : public SettingsTab {
    Q_OBJECT
public:
    DisplayTab(SettingsHost& host, QWidget* parent = nullptr);
};
