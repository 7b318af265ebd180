#pragma once

#include "ui/settings/SettingsTab.h"

class QCheckBox;

// " Lomvida ": the working-week calendar's options of the current user. Entering it makes
// the window edit the working-week calendar.
class WorkingWeekTab : public SettingsTab {
    Q_OBJECT
public:
    WorkingWeekTab(SettingsHost& host, QWidget* parent = nullptr);

signals:
    void hoursClicked();
    void vacationClicked();
    void regularClicked();
    void irregularClicked(int set);
};

// " Nepřetržitý provoz ": the continuous-operation calendar's options of the current user.
class ShiftTab : public SettingsTab {
    Q_OBJECT
public:
    ShiftTab(SettingsHost& host, QWidget* parent = nullptr);

signals:
    void paletteClicked();
    void hoursClicked();
    void cycleClicked();
    void regularClicked();
    void vacationClicked();

private:
    QCheckBox* check8_;
};
