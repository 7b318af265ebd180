#pragma once

#include "ui/settings/SettingsTab.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

// " Nastavení tisku ": the print heading of this run and the printer to print to.
class PrintTab : public SettingsTab {
    Q_OBJECT
public:
    PrintTab(SettingsHost& host, QWidget* parent = nullptr);
    void entered() override;

private:
    void choose(int mode);
    void enableName(bool on);
    void choosePrinter();

    std::array<QRadioButton*, 3> option1_ {};
    QLabel* label19_;
    QLineEdit* text7_;
};
