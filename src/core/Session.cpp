#include "core/Session.h"

#include "core/LegacyRecord.h"
#include "platform/AutoStart.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Installation.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "rules/ShiftCycle.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Marks the per-user folder once the users beside the program have been copied into it.
const QString adoptedMarkerName = QStringLiteral(".lomvida-users-copied");
const QString templateFileName = QStringLiteral("mustr.dtt");
// Named after the application, not a generic name another program may own.
const QString& autoStartName = Installation::applicationId;

QString fourDigitYear(int year)
{
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

int16_t boolValue(bool value)
{
    return value ? -1 : 0;
}
}

Session::Session(Platform& platform, QObject* parent)
    : QObject(parent)
    , platform(platform)
    , sharedFolder_(platform.programFolder)
{
    // The law's holidays or the 2002 sets: other holidays in every exported year.
    connect(&settingsChanges, &SettingsChanges::changed, this, [this](const QString& key) {
        if (key == QLatin1String("SvatkyPodleZakona") && !readOnly_)
            calendarWatch.notify(userKey());
    });
}

void Session::announceYearTurn()
{
    if (readOnly_)
        return;
    const QString key = QStringLiteral("Lomvida/RokSpusteni");
    const QString last = platform.settings.read(key).value_or(QString());
    if (last == CurrentYear)
        return;
    platform.settings.write(key, CurrentYear);
    // The first run of this version has no year to compare with: nothing turned.
    if (last.isEmpty())
        return;
    for (int position = 0; position < store.UserNames.size(); ++position)
        calendarWatch.notify(QFileInfo(store.filePathAt(position)).fileName());
}

QDate Session::today() const
{
    return platform.clock.today();
}

bool Session::hasShiftCycle() const
{
    return store.record.ShiftCycle[1] != 0;
}

void Session::setViewMode(int mode)
{
    ViewMode = mode != 0 ? 1 : 0;
}

bool Session::showYear(int year)
{
    // Beyond these no date type or grid has a meaning.
    if (year < MinYear || year > MaxYear)
        return false;
    ShownYear = QString::number(year);
    const UserRecord& r = store.record;
    if (const std::optional<int> start
        = PocitejRoky(r.CycleStartIndex, r.CycleYear.text(), store.CycleLength, year))
        YearCycleStartIndex = *start;
    return true;
}

void Session::backToToday()
{
    ShownYear = fourDigitYear(today().year());
    YearCycleStartIndex = store.record.CycleStartIndex;
}

void Session::applySettings(const ProgramSettings& next)
{
    settingsChanges.apply(settings, next);
}

void Session::startUp()
{
    beginStartUp();
    finishStartUp();
}

void Session::beginStartUp()
{
    LastSeenDate = today();
    settings = ProgramSettings::read(platform.settings);
    SettingsNotice = platform.settings.problem();
    ShownYear = fourDigitYear(LastSeenDate.year());
    CurrentYear = ShownYear;
    PrintHeaderMode = 0;
    // The entry of the last run has done its work (or was not used): start once only.
    platform.autoStart.removeRunOnce(autoStartName);
    CreateDataFolder();
}

void Session::finishStartUp()
{
    // What a crash in the middle of a save left behind (user files, the shared template);
    // a ".bak" of older versions stays.
    Files::removeStrayTemporaries(store.dataFolder());
    Files::removeStrayTemporaries(sharedFolder_);
    if (!platform.settings.filePath().isEmpty())
        Files::removeStrayTemporaries(QFileInfo(platform.settings.filePath()).absolutePath());
    ConvertOldFiles();
    store.ListUsers();
    DatabaseNotice = database.open(store.dataFolder());
    // A user flow that a crash interrupted is finished or undone as its files show.
    const QString folder = store.dataFolder();
    database.recoverUserOperations(
        [folder](const QString& user) { return Files::exists(folder + QLatin1Char('/') + user); });
    setHolidaySet(true);
}

QString Session::openReadOnly(const QString& userName)
{
    readOnly_ = true;
    LastSeenDate = today();
    settings = ProgramSettings::read(platform.settings);
    ShownYear = fourDigitYear(LastSeenDate.year());
    CurrentYear = ShownYear;
    PrintHeaderMode = 0;
    // The folder a start would use, found without creating or probing anything in it.
    const QString inProgramFolder = platform.programFolder + QStringLiteral("/Data");
    if (!platform.installed && QFileInfo(inProgramFolder).isDir()) {
        store.setDataFolder(inProgramFolder);
        sharedFolder_ = platform.programFolder;
    } else {
        sharedFolder_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        store.setDataFolder(sharedFolder_ + QStringLiteral("/Data"));
    }
    store.ListUsers();
    // Read as it is: nothing created, moved, migrated or recovered.
    DatabaseNotice = database.open(store.dataFolder(), true);
    setHolidaySet(true);

    if (Files::list(store.dataFolder(), QStringLiteral(".da3")).isEmpty())
        return QStringLiteral("Ve složce %1 není žádný uživatel.")
            .arg(QDir::toNativeSeparators(store.dataFolder()));
    int position = -1;
    // The message names exactly what was looked for: a line break is no blank.
    const QString wanted = trimBlanks(userName);
    if (!wanted.isEmpty()) {
        position = store.positionOf(wanted);
        if (position < 0)
            return QStringLiteral("Uživatel „%1“ neexistuje.").arg(escapedControls(wanted));
    } else {
        position = startPosition(store.UserCount);
        if (position < 0)
            return QStringLiteral("Není vybrán žádný uživatel, zadejte jméno uživatele.");
    }
    // A database that is there but cannot be read holds changes nobody can see: an output
    // without them would pass the plan off as the worked year. None at all holds none.
    if (database.mode() == Database::Mode::Closed && !DatabaseNotice.isEmpty())
        return QStringLiteral("%1 Bez změn směn se kalendář nevytváří.").arg(DatabaseNotice);
    selectUser(store.UserNames.at(position), position);
    if (!unreadablePath_.isEmpty())
        return QStringLiteral("Data uživatele se nepodařilo načíst ze souboru %1.")
            .arg(QDir::toNativeSeparators(unreadablePath_));
    return {};
}

void Session::openReadOnlyBeside(const Session& main)
{
    readOnly_ = true;
    LastSeenDate = main.LastSeenDate;
    settings = main.settings;
    CurrentYear = main.CurrentYear;
    ShownYear = main.CurrentYear;
    sharedFolder_ = main.sharedFolder_;
    store.setDataFolder(main.store.dataFolder());
    store.UserNames = main.store.UserNames;
    store.UserFiles = main.store.UserFiles;
    store.UserCount = main.store.UserCount;
    if (main.database.mode() != Database::Mode::Closed)
        database.open(store.dataFolder(), true);
    setHolidaySet(main.CzechHolidaysShown);
}

QString Session::readUserAt(int position, int year)
{
    if (position < 0 || position >= store.UserNames.size())
        return QStringLiteral("Uživatel není v seznamu.");
    const bool czech = CzechHolidaysShown;
    selectUser(store.UserNames.at(position), position);
    // The overview shows every user in the holiday set of the main window.
    CzechHolidaysShown = czech;
    showYear(year);
    computeHolidays();
    if (!unreadablePath_.isEmpty())
        return QStringLiteral("Soubor %1 nelze přečíst.")
            .arg(QDir::toNativeSeparators(QFileInfo(unreadablePath_).fileName()));
    return {};
}

Files::OwnFiles Session::ownFiles() const
{
    Files::OwnFiles own;
    own.folders.append(store.dataFolder());
    // The folder beside the program that a start may use or has copied the users from.
    if (!platform.programFolder.isEmpty())
        own.folders.append(platform.programFolder + QStringLiteral("/Data"));
    own.files.append(templatePath());
    if (!platform.settings.filePath().isEmpty())
        own.files.append(platform.settings.filePath());
    if (!platform.programFolder.isEmpty())
        own.files.append(platform.programFolder + QLatin1Char('/') + platform.programFileName);
    return own;
}

QString Session::writeExport(const QString& path, const QByteArray& bytes) const
{
    // Every export has a header at least: nothing means it could not be built.
    if (bytes.isEmpty())
        return QStringLiteral("Kalendář se nepodařilo sestavit.");
    return Files::writeOutput(path, bytes, ownFiles());
}

QString Session::currentUserName() const
{
    return QFileInfo(store.UserFilePath).completeBaseName();
}

QString Session::userKey() const
{
    if (store.UserFilePath.isEmpty())
        return {};
    return QFileInfo(store.UserFilePath).fileName();
}

void Session::CreateDataFolder()
{
    // A program run from its own folder (a build) keeps Data beside itself.
    const QString inProgramFolder = platform.programFolder + QStringLiteral("/Data");
    if (!platform.installed && Files::makeFolder(inProgramFolder)
        && Files::isWritableFolder(inProgramFolder)) {
        store.setDataFolder(inProgramFolder);
        sharedFolder_ = platform.programFolder;
        return;
    }
    // An installed copy, or a folder the user cannot write: the per-user location,
    // without a word, since this is the normal place for it.
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString dataFolder = perUser + QStringLiteral("/Data");
    Files::makeFolder(dataFolder);
    store.setDataFolder(dataFolder);
    sharedFolder_ = perUser;
    adoptUsers(inProgramFolder);
}

void Session::adoptUsers(const QString& programData)
{
    // Users beside the program that it cannot use must not seem lost: they are copied
    // once, and the user is told where the data live now.
    const QString marker = sharedFolder_ + QStringLiteral("/") + adoptedMarkerName;
    if (Files::exists(marker))
        return;
    const QStringList users = Files::list(programData, QStringLiteral(".da3"));
    if (users.isEmpty())
        return;
    QStringList failed;
    for (const QString& name : users) {
        const QString target = store.dataFolder() + QLatin1Char('/') + name;
        if (Files::exists(target))
            continue; // never over a file already here
        bool readOk = false;
        const QByteArray bytes
            = Files::read(programData + QLatin1Char('/') + name, &readOk, UserRecord::Size);
        if (!readOk || !Files::writeReplacing(target, bytes))
            failed.append(name);
    }
    // The shared shift-cycle template comes along too.
    const QString oldTemplate
        = QFileInfo(programData).path() + QStringLiteral("/") + templateFileName;
    if (Files::exists(oldTemplate) && !Files::exists(templatePath())) {
        bool readOk = false;
        const QByteArray bytes = Files::read(oldTemplate, &readOk, 64 * 1024);
        if (readOk)
            Files::writeReplacing(templatePath(), bytes);
    }
    Files::writeReplacing(marker, QDir::toNativeSeparators(programData).toUtf8() + '\n');
    DataFolderNotice = QStringLiteral("Data uživatelů se již neukládají do složky\n%1\n"
                                      "Uživatelé z ní byli zkopírováni do složky\n%2\n"
                                      "a jejich data se od nynějška ukládají tam.")
                           .arg(QDir::toNativeSeparators(programData),
                               QDir::toNativeSeparators(store.dataFolder()));
    if (!failed.isEmpty())
        DataFolderNotice += QStringLiteral("\nTyto soubory se nepodařilo zkopírovat:\n")
            + failed.join(QLatin1Char('\n'));
}

void Session::ConvertOldFiles()
{
    const QStringList oldFiles = Files::list(store.dataFolder(), QStringLiteral(".da2"));
    for (const QString& fileName : oldFiles)
        ConvertOldFile(fileName);
}

bool Session::ConvertOldFile(const QString& fileName)
{
    MigrationDone = true;
    const QString folder = store.dataFolder();
    const QString oldPath = folder + QLatin1Char('/') + fileName;
    const QString name = fileName.left(fileName.size() - 4).trimmed();
    bool readOk = false;
    const QByteArray bytes = Files::read(oldPath, &readOk, LegacyOffset::End);
    // Built fresh for each file, so nothing of one user leaks into the next.
    const UserRecord converted = convertLegacyRecord(bytes, currentYear());
    const QString newPath = folder + QLatin1Char('/') + name + QStringLiteral(".da3");
    const bool written = readOk && userNameProblem(name).isEmpty()
        && Files::writeReplacing(newPath, encodeUserRecord(converted));
    if (!written) {
        FailedConversions.append(fileName);
        return false;
    }
    Files::remove(oldPath);
    return true;
}

QString Session::conversionFailureMessage() const
{
    if (FailedConversions.isEmpty())
        return {};
    return QStringLiteral("Tyto soubory starší verze se nepodařilo převést a zůstaly beze změny:\n")
        + FailedConversions.join(QLatin1Char('\n'));
}

int Session::startPosition(int listCount) const
{
    int p = ProgramSettings::readPoradi(platform.settings);
    if (p > store.UserCount)
        p = 0;
    if (p > listCount - 1)
        p = 0;
    return p;
}

bool Session::viewChoiceChanged() const
{
    return ViewMode != store.record.LastViewMode
        || boolValue(CzechHolidaysShown) != store.record.CzechHolidays;
}

void Session::leaveUser()
{
    if (!userSelected_ || store.UserFilePath.isEmpty())
        return;
    saveViewChoiceIfChanged();
}

bool Session::switchUser(const QString& listEntry, bool saveOnLeave, int position)
{
    if (saveOnLeave)
        leaveUser();
    return selectUser(listEntry, position);
}

bool Session::selectUser(const QString& listEntry, int position)
{
    const QString previousPath = store.UserFilePath;
    const bool listed = position >= 0 && position < store.UserNames.size()
        && store.UserNames.at(position) == listEntry;
    store.UserFilePath = listed ? store.filePathAt(position) : store.pathFor(listEntry);
    if (store.UserFilePath != previousPath)
        saveFailureReported_ = false;
    // Back to today's year, as "dnes" does; after a New Year passed while running that is
    // no longer CurrentYear.
    const bool yearReset = ShownYear != CurrentYear;
    if (yearReset)
        ShownYear = fourDigitYear(today().year());
    loadCurrentUser();
    // Anything but 0 draws the continuous-operation calendar; keep the index in 0..1.
    ViewMode = store.record.LastViewMode != 0 ? 1 : 0;
    setHolidaySet(store.record.CzechHolidays != 0);
    userSelected_ = true;
    return yearReset;
}

void Session::loadCurrentUser()
{
    unreadablePath_.clear();
    if (!store.LoadUser(!readOnly_) && Files::exists(store.UserFilePath)) {
        unreadablePath_ = store.UserFilePath;
        emit loadFailed(QStringLiteral("Data uživatele se nepodařilo načíst ze souboru\n%1")
                            .arg(QDir::toNativeSeparators(store.UserFilePath)));
    }
    UserRecord& r = store.record;
    if (r.Initialized != -1) {
        ApplyNewUserDefaults(r, currentYear());
        store.CycleLength = 0;
    }
    if (r.CycleYear.text() != ShownYear) {
        const AnchorMove moved
            = MoveCycleAnchor(r.CycleStartIndex, r.CycleYear.text(), store.CycleLength, ShownYear);
        r.CycleStartIndex = int16_t(moved.cycleStartIndex);
        r.CycleYear.set(moved.cycleYear);
        YearCycleStartIndex = moved.yearCycleStartIndex;
    }
    if (currentYear() == r.VacationYear + 1)
        RollVacationYear();
}

void Session::RollVacationYear()
{
    UserRecord& r = store.record;
    for (int m = 0; m <= 1; ++m) {
        for (int s = 41; s <= 80; ++s) {
            r.VacationDates[s * 2 + m - 80] = r.VacationDates[s * 2 + m];
            r.VacationDates[s * 2 + m].set(QString());
        }
    }
    r.VacationYear = int16_t(currentYear());
    saveUser();
}

void Session::setHolidaySet(bool czech)
{
    CzechHolidaysShown = czech;
    computeHolidays();
}

void Session::computeHolidays()
{
    holidays = holidaysForYear(holidayRules(), shownYear());
}

bool Session::KontrolaOblibeneho()
{
    if (store.userFileExists(settings.Oblibeny))
        return true;
    settings.StartOblibeneho = false;
    return false;
}

bool Session::createUser(const QString& name, bool copy)
{
    userFlowRefusal_.clear();
    if (readOnly_)
        return false;
    // A copy takes the current user's rows along; a new user starts with none.
    const qint64 intent = copy && !userKey().isEmpty()
        ? database.beginUserOperation(
            Database::UserOperation::Copy, userKey(), QFileInfo(store.pathFor(name)).fileName())
        : Database::NothingToRecord;
    if (refused(intent, QStringLiteral("uložit jako nového uživatele")))
        return false;
    if (copy) {
        store.record.LastViewMode = int16_t(ViewMode);
        store.record.CzechHolidays = boolValue(CzechHolidaysShown);
    }
    reachStep("begun");
    const bool created = store.createUserFile(name, copy);
    reachStep("file");
    endUserOperation(intent, created);
    reachStep("finished");
    // A copy's reminders count from now: what the original was sent is not the copy's, and
    // it must not arrive as a pile of missed reminders.
    const QString copyKey = QFileInfo(store.pathFor(name)).fileName();
    if (created && intent != 0
        && !database.userSetting(copyKey, QStringLiteral("reminders.since")).isEmpty()) {
        database.setUserSettings(copyKey,
            { { QStringLiteral("reminders.since"),
                QString::number(platform.clock.now().toSecsSinceEpoch()) } });
    }
    return created;
}

bool Session::renameUser(const QString& oldName, const QString& newName)
{
    userFlowRefusal_.clear();
    if (readOnly_)
        return false;
    const qint64 intent = database.beginUserOperation(Database::UserOperation::Rename,
        QFileInfo(store.renameSource(oldName)).fileName(),
        QFileInfo(store.pathFor(newName)).fileName());
    if (refused(intent, QStringLiteral("přejmenovat")))
        return false;
    reachStep("begun");
    const bool renamed = store.renameUserFile(oldName, newName);
    // The new name is on the disk before the rows follow it.
    if (renamed)
        Files::syncFolder(store.dataFolder());
    reachStep("file");
    endUserOperation(intent, renamed);
    reachStep("finished");
    return renamed;
}

bool Session::deleteCurrentUser()
{
    userFlowRefusal_.clear();
    if (readOnly_)
        return false;
    const QString key = userKey();
    const qint64 intent = key.isEmpty()
        ? Database::NothingToRecord
        : database.beginUserOperation(Database::UserOperation::Delete, key);
    if (refused(intent, QStringLiteral("odstranit")))
        return false;
    reachStep("begun");
    const bool deleted = store.deleteCurrentUserFile();
    if (deleted)
        Files::syncFolder(store.dataFolder());
    reachStep("file");
    endUserOperation(intent, deleted);
    reachStep("finished");
    return deleted;
}

bool Session::refused(qint64 intent, const QString& action)
{
    if (intent != Database::NotRecorded)
        return false;
    // The user's rows could not be made to follow the file: nothing is done to either.
    userFlowRefusal_ = QStringLiteral("Uživatele nelze %1: %2. Jeho data zůstala beze změny.")
                           .arg(action, database.lastCause());
    if (database.lastError().endsWith(QLatin1String("Zkuste to prosím znovu.")))
        userFlowRefusal_ += QStringLiteral(" Zkuste to prosím znovu.");
    reachStep("refused");
    return true;
}

void Session::reachStep(const char* step) const
{
    if (crashPoint)
        crashPoint(step);
}

void Session::endUserOperation(qint64 intent, bool done)
{
    // What fails here stays recorded, and the next start finishes or undoes it.
    if (done)
        database.finishUserOperation(intent);
    else
        database.abandonUserOperation(intent);
}

bool Session::saveUser()
{
    if (store.UserFilePath.isEmpty() || readOnly_)
        return false;
    // Never over what another program wrote, nor bringing back a file it removed.
    if (const UserStore::FileState state = store.fileState();
        state != UserStore::FileState::Unchanged) {
        emit userFileChanged(
            state == UserStore::FileState::Vanished, fileChangedMessage(state, true));
        return false;
    }
    const bool saved = store.UserFilePath != unreadablePath_ && store.SaveUser();
    if (saved) {
        saveFailureReported_ = false;
        calendarWatch.notify(userKey());
        return true;
    }
    if (!saveFailureReported_) {
        saveFailureReported_ = true;
        emit saveFailed(QStringLiteral("Data uživatele se nepodařilo uložit do souboru\n%1\n"
                                       "Změny zůstávají jen v paměti programu.")
                            .arg(QDir::toNativeSeparators(store.UserFilePath)));
    }
    return false;
}

void Session::saveViewChoiceIfChanged()
{
    if (store.UserFilePath.isEmpty() || !viewChoiceChanged())
        return;
    store.record.CzechHolidays = boolValue(CzechHolidaysShown);
    store.record.LastViewMode = int16_t(ViewMode);
    saveUser();
}

void Session::shutDown(int selectedPosition, int listCount)
{
    if (readOnly_)
        return;
    if (settings.AutoStart)
        // With the tray option the next log-on starts the program straight into the tray.
        platform.autoStart.registerRunOnce(autoStartName,
            platform.programFolder + QLatin1Char('/') + platform.programFileName,
            settings.BehNaPozadi ? QStringList { QStringLiteral("--tray") } : QStringList());
    ProgramSettings::writePoradi(
        platform.settings, poradiAtShutdown(listCount > 0 ? selectedPosition : -1));
}

int Session::poradiAtShutdown(int selectedPosition) const
{
    if (!settings.Start)
        return 0;
    if (!settings.StartOblibeneho)
        return selectedPosition;
    const int position = store.positionOf(settings.Oblibeny.trimmed());
    return position >= 0 ? position : store.UserCount;
}

QString Session::fileChangedMessage(UserStore::FileState state, bool saveRefused) const
{
    const QString path = QDir::toNativeSeparators(store.UserFilePath);
    if (state == UserStore::FileState::Vanished)
        return QStringLiteral("Soubor uživatele\n%1\nmezitím přejmenoval nebo smazal jiný "
                              "program.")
                   .arg(path)
            + (saveRefused ? QStringLiteral(" Změny z tohoto okna se neuložily.") : QString());
    return QStringLiteral("Soubor uživatele\n%1\nmezitím změnil jiný program. Změny z tohoto "
                          "okna se do něj neuložily, zobrazují se data ze souboru.")
        .arg(path);
}

UserStore::FileState Session::reloadIfChangedElsewhere()
{
    if (readOnly_ || store.UserFilePath.isEmpty())
        return UserStore::FileState::Unchanged;
    const UserStore::FileState state = store.fileState();
    if (state == UserStore::FileState::Changed) {
        const QString shown = ShownYear;
        loadCurrentUser();
        showYear(shown.toInt());
        computeHolidays();
    }
    return state;
}
