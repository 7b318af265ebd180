#pragma once

#include "core/ProgramSettings.h"
#include "core/UserStore.h"
#include "platform/Platform.h"
#include "rules/Holidays.h"

#include <QDate>
#include <QObject>
#include <QStringList>

// Everything one running program shares: the platform, the settings in memory,
// the user store with the current record, and the shown year and calendar.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(Platform& platform, QObject* parent = nullptr);

    Platform& platform;
    ProgramSettings settings;
    UserStore store;

    QDate LastSeenDate;
    QString CurrentYear;          // never changes while the program runs
    QString ShownYear;
    int ViewMode = 0;             // 0 working-week, 1 continuous-operation
    bool CzechHolidaysShown = true;
    int YearCycleStartIndex = 0;
    bool MigrationDone = false;
    int PrintHeaderMode = 0;
    QString PrintHeaderName;
    bool SkipSaveOnSwitch = false;
    HolidayTable holidays;        // the set in force with the shown year's Easter
    QStringList VacationDayList;  // rebuilt by each drawing of the current or next year

    QDate today() const;
    int currentYear() const { return CurrentYear.toInt(); }
    int shownYear() const { return ShownYear.toInt(); }

    // Start-up steps before the main window: today, settings, years, data folder,
    // conversion of old files, user list.
    void startUp();
    // The data folder, or the per-user data location when it cannot be created or written.
    void CreateDataFolder();
    void ConvertOldFiles();
    // The list position to select at start (may be negative: select nothing).
    int startPosition(int listCount) const;

    // User switch. leaveUser saves the user being left when its calendar choice or
    // holiday set changed; selectUser loads the entry and sets ViewMode and holidays.
    void leaveUser();
    // Returns true when ShownYear was reset to the current year.
    bool selectUser(const QString& listEntry);
    // Load with defaults and the year checks (cycle anchor, vacation roll-over).
    void loadCurrentUser();
    void RollVacationYear();

    void setHolidaySet(bool czech);
    void computeEaster();  // Easter of ShownYear into `holidays`

    // Saves the current record; a failure is reported once through saveFailed.
    bool saveUser();
    // "&Konec": saves when the calendar choice or holiday set changed.
    void saveViewChoiceIfChanged();
    // The unload handler: autostart entry and Poradi.
    void shutDown(int selectedPosition, int listCount);
    int poradiAtShutdown(int selectedPosition) const;

signals:
    void saveFailed(const QString& message);

private:
    bool saveFailureReported_ = false;
};
