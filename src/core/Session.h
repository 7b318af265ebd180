#pragma once

#include "core/CalendarWatch.h"
#include "core/ProgramSettings.h"
#include "core/ShiftTemplate.h"
#include "core/UserStore.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "rules/Holidays.h"
#include "store/Database.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include <functional>

// Everything one running program shares: the platform, the settings in memory,
// the user store with the current record, and the shown year and calendar.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(Platform& platform, QObject* parent = nullptr);

    Platform& platform;
    ProgramSettings settings;
    SettingsChanges settingsChanges; // announces keys changed in memory
    UserStore store;
    // What the user files cannot hold (day changes), beside them in the data folder.
    Database database;
    // Announces every change of what a user's calendar holds (see CalendarWatch).
    CalendarWatch calendarWatch;

    QDate LastSeenDate;
    QString CurrentYear; // never changes while the program runs
    QString ShownYear;
    int ViewMode = 0; // 0 working-week, 1 continuous-operation
    bool CzechHolidaysShown = true;
    int YearCycleStartIndex = 0;
    bool MigrationDone = false;
    int PrintHeaderMode = 0;
    QString PrintHeaderName;
    // Which calendar's options the settings window edits (0 working-week, 1
    // continuous-operation), and whether its OK asks the main window to redraw.
    int EditMode = 0;
    bool RedrawAfterSettings = false;
    HolidayTable holidays; // the holidays in force in the shown year
    QStringList VacationDayList; // rebuilt by each drawing of the current or next year

    static constexpr int MinYear = 1;
    static constexpr int MaxYear = 9999;

    QDate today() const;
    int currentYear() const { return CurrentYear.toInt(); }
    int shownYear() const { return ShownYear.toInt(); }

    // The current record has a shift cycle: the continuous-operation calendar can be drawn.
    bool hasShiftCycle() const;
    // 0 working-week, 1 continuous-operation.
    void setViewMode(int mode);
    // Shows `year`, with the cycle day of its 1 January. False (nothing changes) outside
    // MinYear..MaxYear.
    bool showYear(int year);
    // The year `delta` years from the shown one.
    bool stepYear(int delta) { return showYear(shownYear() + delta); }
    // Today's year, with the record's own cycle day.
    void backToToday();
    // Settings in memory: puts `next` in force and announces every changed key.
    void applySettings(const ProgramSettings& next);

    // Start-up steps before the main window: today, settings, years, data folder,
    // conversion of old files, user list.
    void startUp();
    // The same in two halves: up to the data folder (where a second start stops), and the
    // rest (left-over temporaries, old files, user list, database).
    void beginStartUp();
    void finishStartUp();
    // The data folder, or the per-user data location when it cannot be created or written.
    void CreateDataFolder();
    // Where files shared by all users live (the shift-cycle template): the program
    // folder, or the per-user data location when the data folder had to go there.
    QString sharedFolder() const { return sharedFolder_; }
    QString templatePath() const { return sharedFolder_ + QStringLiteral("/mustr.dtt"); }
    // The shift-cycle template last read or saved in this run: what nobody sets in it
    // (the reserved word, entries 0) is written back as it was read.
    ShiftTemplate TemplateRecord;

    // Every ".da2" of the data folder into a ".da3"; the old file is deleted only
    // after the new one is written completely. Sets MigrationDone.
    void ConvertOldFiles();
    bool ConvertOldFile(const QString& fileName);
    // Set when the users of the Data folder beside the program were copied into the
    // per-user folder (once, see CreateDataFolder): where the data live now. Shown once.
    QString DataFolderNotice;
    // Set at start when the settings file was refused (not a regular file): shown once.
    QString SettingsNotice;
    // Old files that could not be converted (left in place), and what to tell the user.
    QStringList FailedConversions;
    QString conversionFailureMessage() const;
    // The list position to select at start (may be negative: select nothing).
    int startPosition(int listCount) const;

    // For the commands that export a user's data without a window. Takes today, the
    // settings and the data folder as a start would, then loads userName (empty: the user
    // the next start would select) with the defaults and year checks in memory only.
    // Nothing is created, converted or saved, and no setting or autostart entry is written,
    // then or later: the session stays read-only. Returns a one-line Czech message when
    // there is no such user or its file cannot be read, else an empty text.
    QString openReadOnly(const QString& userName = {});
    bool isReadOnly() const { return readOnly_; }
    // For the overview of all users: a read-only session over main's data folder, user list,
    // settings in memory, today and holiday set, with no user loaded. The database is opened
    // read-only beside main's own connection; nothing is created or written.
    void openReadOnlyBeside(const Session& main);
    // Loads the user at list position read-only (defaults, cycle anchor and vacation roll-over
    // in memory) and shows `year`; the Czech note when the file cannot be read, else empty.
    QString readUserAt(int position, int year);
    // What an export must never replace: the data folder (user files, the database), the
    // template, the settings file and the program itself.
    Files::OwnFiles ownFiles() const;
    // Writes an export through the checks of Files::writeOutput; the reason, or empty.
    QString writeExport(const QString& path, const QByteArray& bytes) const;

    // The trimmed name of the loaded user.
    QString currentUserName() const;
    // The current user's file name as the data folder spells it ("Jan.da3"): the user's key
    // in the database. Empty when no user is loaded.
    QString userKey() const;
    // What opening the database at start found (a damaged file moved aside, a newer version,
    // a read-only folder); shown once, as DataFolderNotice.
    QString DatabaseNotice;

    // User switch: with saveOnLeave the user being left is saved when its calendar choice or
    // holiday set changed (not before the first selection, nor when the current user was
    // deleted); then the entry is loaded with its calendar and holiday set. Returns true when
    // another year than CurrentYear was shown: ShownYear is then reset to today's year.
    // With the entry's list position, the entry's own file is opened (see selectUser).
    bool switchUser(const QString& listEntry, bool saveOnLeave = true, int position = -1);
    void leaveUser();
    // Returns true when another year than CurrentYear was shown: ShownYear is then reset
    // to today's year.
    // With the entry's list position, the entry's own file is opened (two entries may
    // read alike: "Foo.da3" and "Foo.DA3").
    bool selectUser(const QString& listEntry, int position = -1);
    // Load with defaults and the year checks (cycle anchor, vacation roll-over).
    void loadCurrentUser();
    void RollVacationYear();

    void setHolidaySet(bool czech);
    // At start, once the listeners of calendarWatch are connected: when this run's year is not
    // the last run's, every user's calendar changed (the years it holds moved on).
    void announceYearTurn();
    // The set in force and how it follows the years.
    HolidayRules holidayRules() const
    {
        return { CzechHolidaysShown, settings.display.SvatkyPodleZakona };
    }
    // The holidays of ShownYear, with its Easter, into `holidays`.
    void computeHolidays();

    // The favourite check: false (and StartOblibeneho off in memory, not in the store)
    // when the favourite's file is missing. It never enables the button itself.
    bool KontrolaOblibeneho();

    // New user: a copy takes the calendar choice and holiday set shown now into
    // the current record first, then the record goes into the new file.
    bool createUser(const QString& name, bool copy);
    // Another name for a user's file; the user's rows in the database go with it.
    bool renameUser(const QString& oldName, const QString& newName);
    // Deletes the current user's file and the user's rows in the database.
    bool deleteCurrentUser();
    // Why the last of these three flows was refused before anything changed on the disk
    // (its database step could not be secured), in Czech; empty when it was not refused.
    QString userFlowRefusal() const { return userFlowRefusal_; }
    // For the crash tests: called between the steps of those flows ("begun": the intent is
    // in the database; "file": the file work is done; "finished"; "refused": the intent could
    // not be recorded and the flow ends). The program sets none.
    std::function<void(const char* step)> crashPoint;

    // The shown user's file as another program left it: read again when it changed (the
    // shown year stays); when it vanished nothing is read or written.
    UserStore::FileState reloadIfChangedElsewhere();
    QString fileChangedMessage(UserStore::FileState state, bool saveRefused = false) const;

    // Saves the current record; a failure is reported through saveFailed, once until
    // a save succeeds again or another user is selected. No current file: false, silent.
    // A file that another program changed or removed since it was read is not written:
    // userFileChanged tells it.
    bool saveUser();
    // "&Konec": saves when the calendar choice or holiday set changed.
    void saveViewChoiceIfChanged();
    // The unload handler: autostart entry and Poradi.
    void shutDown(int selectedPosition, int listCount);
    int poradiAtShutdown(int selectedPosition) const;

signals:
    void saveFailed(const QString& message);
    // The user's file exists but could not be read: the defaults are shown, and saves
    // to that file are refused so they cannot overwrite the data that is there.
    void loadFailed(const QString& message);
    // A save found the user's file changed or removed by another program and wrote nothing.
    void userFileChanged(bool vanished, const QString& message);

private:
    bool viewChoiceChanged() const;
    void reachStep(const char* step) const;
    // True (with userFlowRefusal_ set) when a flow's database step could not be secured.
    bool refused(qint64 intent, const QString& action);
    // Finishes the database's side of a user flow when its file work was done, else undoes it.
    void endUserOperation(qint64 intent, bool done);
    // Copies the readable users of the program's own Data folder into the per-user one,
    // once (a marker file remembers it) and never over a file there.
    void adoptUsers(const QString& programData);

    QString userFlowRefusal_;
    bool readOnly_ = false;
    bool saveFailureReported_ = false;
    bool userSelected_ = false;
    QString unreadablePath_;
    QString sharedFolder_;
};
