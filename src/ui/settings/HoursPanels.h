#pragma once

#include "ui/settings/SettingsPanel.h"

#include <array>

class HoursField;
class QCheckBox;
class QGroupBox;

// The working-week hours: one field, 1 to 16 hours.
class WorkingWeekHoursPanel : public SettingsPanel {
    Q_OBJECT
public:
    explicit WorkingWeekHoursPanel(SettingsHost& host);

private:
    void confirm();
    HoursField* text1_;
};

// The continuous-operation hours: four shifts on weekdays and four at weekends,
// 1 to 24 hours each.
class ShiftHoursPanel : public SettingsPanel {
    Q_OBJECT
public:
    explicit ShiftHoursPanel(SettingsHost& host);

private:
    void confirm();
    void enableWeekend(bool on);

    std::array<HoursField*, 9> text2_ {}; // 1..8
    QCheckBox* check7_;
    QGroupBox* weekend_;
};
