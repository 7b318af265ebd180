/*
 * Tests the Session life cycle against a TestPlatform with a settable clock, settings store,
 * auto-start list and dialogs. startUp chooses and prepares the data folder, removes stray
 * temporaries and opens the database. selectUser loads a record and adjusts it in memory.
 * leaveUser, switchUser and saveViewChoiceIfChanged save. shutDown stores the start position and
 * the auto-start entry. Records are built with savedRecord and written with encodeUserRecord, and
 * most checks read the files back byte for byte, so any unexpected write fails. Tests using the
 * per-user location clear it before and after, because QStandardPaths returns the same folder
 * whichever TestPlatform is used.
 */
#include "core/Session.h"
#include "support/ByteFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Fixture;

namespace {
// A record saved by this version, with the given cycle, anchor and years.
UserRecord savedRecord(
    const QList<int>& cycle, int anchor, const QString& cycleYear, int vacationYear)
{
    UserRecord r;
    // Defaults first, then Initialized -1 marks the record as saved. An empty cycle list leaves
    // the cycle unset, which a load reports as CycleLength 0.
    ApplyNewUserDefaults(r, vacationYear);
    r.Initialized = -1;
    // Cycle days fill slots 1..n of ShiftCycle; slot 0 is never written here.
    for (int d = 0; d < cycle.size(); ++d)
        r.ShiftCycle[d + 1] = int16_t(cycle[d]);
    r.CycleStartIndex = int16_t(anchor);
    r.CycleYear.set(cycleYear);
    r.VacationYear = int16_t(vacationYear);
    return r;
}

void writeUser(TestPlatform& tp, const QString& name, const UserRecord& r)
{
    // The folder is created on every call, so callers need not prepare it.
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    QVERIFY(writeFile(tp.userFile(name), encodeUserRecord(r)));
}

void makeUsers(TestPlatform& tp, const QStringList& names)
{
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // Empty files are users that exist but were never saved, so they load with defaults.
    for (const QString& n : names)
        QVERIFY(writeFile(tp.userFile(n), QByteArray()));
}
}

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void startUpPreparesEverything();
    void firstStartShowsNewUserWithDefaults();
    void startRemovesOnlyOurStrayTemporaries();
    void dataFolderFallsBackWhenProgramFolderUnusable();
    void dataFolderOfInstalledProgramIsPerUser();
    void usersBesideTheProgramAreCopiedOnce();
    void startPosition_data();
    void startPosition();
    void poradiAtShutdown_data();
    void poradiAtShutdown();
    void autoStartEntryAtShutdown();
    void favouriteGone();
    void anchorMovedOnLoad_data();
    void anchorMovedOnLoad();
    void vacationRolledOnceAndSaved();
    void vacationNotRolledAfterTwoYears();
    void userSwitchSavesOnlyChangedViewChoice();
    void noSaveBeforeFirstSelectionOrWithoutSaveOnLeave();
    void konecSavesChangedViewChoice();
    void selectionResetsShownYearAndSetsHolidays();
    void selectionAfterNewYearShowsTodaysYear_data();
    void selectionAfterNewYearShowsTodaysYear();
    void saveFailureReportedOnce();
    void unreadableFileIsNotOverwritten();
    void copyTakesShownViewChoice();
    void copiedDataWinsOverStaleSideFiles();
    void userFlowsWithoutTheirDatabaseStepAreRefused_data();
    void userFlowsWithoutTheirDatabaseStepAreRefused();
};

void TestSession::startUpPreparesEverything()
{
    TestPlatform tp(QDate(2024, 7, 9));
    tp.settings.values = { { "Start", "True" }, { "BarvaSobota", "255" }, { "Poradi", "1" } };
    tp.autoStart.entries.insert("cz.lomvida.Lomvida", "/old/lomvida");
    Session session(tp.platform());
    // Set to a nonzero value so that startUp's reset to 0 can be seen.
    session.PrintHeaderMode = 2;
    session.startUp();

    QCOMPARE(session.LastSeenDate, QDate(2024, 7, 9));
    QCOMPARE(session.CurrentYear, QString("2024"));
    QCOMPARE(session.ShownYear, QString("2024"));
    QCOMPARE(session.PrintHeaderMode, 0);
    QCOMPARE(session.settings.Start, true);
    QCOMPARE(session.settings.colors.BarvaSobota, 255u);
    QCOMPARE(session.store.dataFolder(), tp.dataFolder());
    QVERIFY(QFileInfo(tp.dataFolder()).isDir());
    QCOMPARE(session.sharedFolder(), tp.programFolder());
    QCOMPARE(session.templatePath(), tp.programFolder() + "/mustr.dtt");
    QVERIFY(tp.autoStart.entries.isEmpty()); // the entry of the last run is gone
    // There were no user files, so the one user is the default user startUp creates.
    QCOMPARE(session.store.UserCount, 1);
    QVERIFY(!session.MigrationDone);
}

void TestSession::firstStartShowsNewUserWithDefaults()
{
    TestPlatform tp(QDate(2024, 7, 9));
    Session session(tp.platform());
    session.startUp();
    // With a single user and no Poradi setting, the start position is 0.
    QCOMPARE(session.startPosition(1), 0);
    session.leaveUser();
    // selectUser returns whether it reset the shown year; the year shown is already today's, so it
    // returns false.
    QVERIFY(!session.selectUser(session.store.UserNames.at(0)));

    const QString file = tp.userFile(QString::fromUtf8("První uživatel"));
    QCOMPARE(QFileInfo(file).size(), 0); // created empty, not saved
    const UserRecord& r = session.store.record;
    QCOMPARE(r.Initialized, int16_t(0));
    QCOMPARE(r.ShiftNames[4].text(), QString::fromUtf8("Čvrtá směna"));
    QCOMPARE(r.CycleYear.text(), QString("2024"));
    QCOMPARE(r.CycleStartIndex, int16_t(0));
    QCOMPARE(r.VacationYear, int16_t(2024));
    // A user without a cycle loads with CycleLength 0.
    QCOMPARE(session.store.CycleLength, 0);
    QCOMPARE(session.ViewMode, 0);
    QVERIFY(session.CzechHolidaysShown);
    QVERIFY(session.holidays.czech);
}

void TestSession::startRemovesOnlyOurStrayTemporaries()
{
    TestPlatform tp;
    makeUsers(tp, { "Adam" });
    // A save killed after creating its temporary, and a ".bak" of an older version.
    QVERIFY(writeFile(tp.dataFolder() + "/.lomvida-k1LL3d.tmp", "half a record"));
    QVERIFY(writeFile(tp.dataFolder() + "/Adam.bak", "older version"));
    QVERIFY(writeFile(tp.programFolder() + "/.lomvida-t3mpl8.tmp", "half a template"));
    Session session(tp.platform());
    session.startUp();
    // Only the two .tmp files are gone. The .bak stays, and so do the database and its side files,
    // which are open while the session lives.
    QCOMPARE(QDir(tp.dataFolder()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "Adam.bak", "Adam.da3", "lomvida.db", "lomvida.db-shm", "lomvida.db-wal" }));
    QCOMPARE(session.store.UserCount, 1);
    QVERIFY(!QFileInfo::exists(tp.programFolder() + "/.lomvida-t3mpl8.tmp"));
}

void TestSession::dataFolderFallsBackWhenProgramFolderUnusable()
{
    TestPlatform tp;
    // A file named Data keeps a folder of that name from being created beside the program.
    QVERIFY(writeFile(tp.programFolder() + "/Data", "not a folder"));
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(perUser.contains(".qttest")); // test mode: never the user's real data
    // This clears what an earlier run may have left in the shared per-user folder.
    QDir(perUser).removeRecursively();

    Session session(tp.platform());
    session.startUp();
    QCOMPARE(session.store.dataFolder(), perUser + "/Data");
    QCOMPARE(session.sharedFolder(), perUser);
    session.selectUser(session.store.UserNames.at(0));
    session.store.record.WorkHours.set("8");
    QVERIFY(session.saveUser());
    // The save went to the per-user folder, while the blocking file beside the program kept its
    // content.
    QCOMPARE(QFileInfo(perUser + QString::fromUtf8("/Data/První uživatel.da3")).size(), 1900);
    QCOMPARE(readFile(tp.programFolder() + "/Data"), QByteArray("not a folder"));
    QDir(perUser).removeRecursively();
}

void TestSession::dataFolderOfInstalledProgramIsPerUser()
{
    // The program folder is writable here (as /usr/bin is for root), yet an installed
    // program never puts its data there.
    TestPlatform tp;
    // An installed program keeps its data per user even though its own folder can be written.
    tp.platform().installed = true;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(perUser.contains(".qttest"));
    QDir(perUser).removeRecursively();

    Session session(tp.platform());
    session.startUp();
    QCOMPARE(session.store.dataFolder(), perUser + "/Data");
    QCOMPARE(session.sharedFolder(), perUser);
    QCOMPARE(session.templatePath(), perUser + "/mustr.dtt");
    QVERIFY(QFileInfo(perUser + "/Data").isDir());
    QVERIFY(!QFileInfo::exists(tp.programFolder() + "/Data"));
    // The per-user place is the expected one for an installed program, so no dialog is shown and
    // no notice is set.
    QCOMPARE(tp.dialogs.calls.size(), 0); // the normal place: nothing to tell
    QVERIFY(session.DataFolderNotice.isEmpty());
    QDir(perUser).removeRecursively();
}

void TestSession::usersBesideTheProgramAreCopiedOnce()
{
    // Users in the Data folder beside a program that keeps its data per user (installed, or
    // its folder cannot be written) would seem lost: they are copied, once, never over a
    // file already there.
    TestPlatform tp;
    tp.platform().installed = true;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(perUser.contains(".qttest"));
    QDir(perUser).removeRecursively();
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    QVERIFY(QDir().mkpath(perUser + "/Data"));
    writeUser(tp, "Adam", savedRecord({}, 0, "2024", 2024));
    // This user exists in both places with different content; the per-user file must survive.
    QVERIFY(writeFile(tp.dataFolder() + "/Bob.da3", "beside the program"));
    // An empty file is copied too, as it still names a user.
    QVERIFY(writeFile(tp.dataFolder() + "/Empty.da3", ""));
    QVERIFY(writeFile(perUser + "/Data/Bob.da3", "already per user"));
    QVERIFY(writeFile(tp.programFolder() + "/mustr.dtt", "template"));
    const QByteArray adam = readFile(tp.userFile("Adam"));

    Session session(tp.platform());
    session.startUp();
    QCOMPARE(session.store.dataFolder(), perUser + "/Data");
    QCOMPARE(readFile(perUser + "/Data/Adam.da3"), adam);
    QCOMPARE(readFile(perUser + "/Data/Bob.da3"), QByteArray("already per user"));
    QVERIFY(QFileInfo(perUser + "/Data/Empty.da3").isFile());
    QCOMPARE(readFile(perUser + "/mustr.dtt"), QByteArray("template"));
    // Three users: one copied with its record, one kept as it was per user, and the empty one
    // copied.
    QCOMPARE(session.store.UserCount, 3);
    QCOMPARE(session.DataFolderNotice,
        QString::fromUtf8("Data uživatelů se již neukládají do složky\n%1\nUživatelé z ní byli "
                          "zkopírováni do složky\n%2\na jejich data se od nynějška ukládají tam.")
            .arg(QDir::toNativeSeparators(tp.dataFolder()),
                QDir::toNativeSeparators(perUser + "/Data")));
    // The folder beside the program is left as it was.
    QCOMPARE(readFile(tp.dataFolder() + "/Bob.da3"), QByteArray("beside the program"));

    // Once only: a user removed per user is not brought back, and nothing more is told.
    QVERIFY(QFile::remove(perUser + "/Data/Adam.da3"));
    Session again(tp.platform());
    again.startUp();
    QVERIFY(again.DataFolderNotice.isEmpty());
    QVERIFY(!QFileInfo::exists(perUser + "/Data/Adam.da3"));
    QDir(perUser).removeRecursively();

    // A Data folder without users beside the program: nothing to copy, nothing to tell.
    TestPlatform empty;
    empty.platform().installed = true;
    QVERIFY(QDir().mkpath(empty.dataFolder()));
    Session third(empty.platform());
    third.startUp();
    QVERIFY(third.DataFolderNotice.isEmpty());
    QDir(perUser).removeRecursively();
}

void TestSession::startPosition_data()
{
    QTest::addColumn<QString>("poradi"); // "-" for a missing key
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("expected");
    // Each row gives the Poradi setting, the number of users and the start position expected.
    QTest::newRow("missing") << "-" << 3 << 0;
    QTest::newRow("second") << "1" << 3 << 1;
    QTest::newRow("last") << "2" << 3 << 2;
    // Position 3 of three users is past the end, so it falls back to 0.
    QTest::newRow("the favourite was missing") << "3" << 3 << 0;
    QTest::newRow("far above") << "17" << 3 << 0;
    // A negative value means no user is selected.
    QTest::newRow("negative selects nothing") << "-1" << 3 << -1;
    // Text that is not a number counts like a missing key.
    QTest::newRow("not a number") << "x" << 3 << 0;
    // With one user, position 1 is past the end, so the result is 0.
    QTest::newRow("one user") << "1" << 1 << 0;
}

void TestSession::startPosition()
{
    QFETCH(QString, poradi);
    QFETCH(int, users);
    QFETCH(int, expected);
    TestPlatform tp;
    QStringList names;
    for (int i = 0; i < users; ++i)
        names.append(QString("User %1").arg(i));
    makeUsers(tp, names);
    if (poradi != "-")
        tp.settings.values.insert("Poradi", poradi);
    Session session(tp.platform());
    session.startUp();
    QCOMPARE(session.startPosition(session.store.UserCount), expected);
}

void TestSession::poradiAtShutdown_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("favourite");
    QTest::addColumn<QString>("oblibeny");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("listCount");
    QTest::addColumn<int>("expected");
    // Start off stores 0; "last selected" stores the selected row, or -1 when nothing is selected
    // or the list is empty; a favourite stores its position after trimming. A name not found
    // exactly stores listCount, one past the end, which the next start turns into 0.
    QTest::newRow("Start off") << false << true << "Cyril" << 2 << 3 << 0;
    QTest::newRow("last selected") << true << false << "Cyril" << 1 << 3 << 1;
    QTest::newRow("last selected, nothing selected") << true << false << "" << -1 << 3 << -1;
    QTest::newRow("last selected, empty list") << true << false << "" << 0 << 0 << -1;
    QTest::newRow("favourite") << true << true << "Cyril" << 0 << 3 << 2;
    QTest::newRow("favourite with blanks") << true << true << "  Cyril " << 0 << 3 << 2;
    QTest::newRow("favourite in other case") << true << true << "cyril" << 0 << 3 << 3;
    QTest::newRow("favourite not listed") << true << true << "Zdeněk" << 0 << 3 << 3;
}

void TestSession::poradiAtShutdown()
{
    QFETCH(bool, start);
    QFETCH(bool, favourite);
    QFETCH(QString, oblibeny);
    QFETCH(int, selected);
    QFETCH(int, listCount);
    QFETCH(int, expected);
    TestPlatform tp;
    makeUsers(tp, { "Adam", "Bob", "Cyril" });
    Session session(tp.platform());
    session.startUp();
    // The settings change in memory after startUp, as a running program changes them.
    session.settings.Start = start;
    session.settings.StartOblibeneho = favourite;
    session.settings.Oblibeny = oblibeny;
    session.shutDown(selected, listCount);
    QCOMPARE(tp.settings.values.value("Poradi"), QString::number(expected));
    // startUp removed any entry, and AutoStart was never set, so none was added.
    QVERIFY(tp.autoStart.entries.isEmpty());
}

void TestSession::autoStartEntryAtShutdown()
{
    TestPlatform tp;
    tp.settings.values.insert("AutoStart", "True");
    Session session(tp.platform());
    session.startUp();
    // startUp removes the entry of the last run before anything else.
    QCOMPARE(tp.autoStart.removeCount, 1);
    session.shutDown(0, 1);
    // With AutoStart on, shutDown registers the program's path in the program folder.
    QCOMPARE(tp.autoStart.entries.value("cz.lomvida.Lomvida"), tp.programFolder() + "/lomvida");

    // Switched off while running: no new entry (an old one stays until used).
    TestPlatform off;
    Session second(off.platform());
    second.startUp();
    second.settings.AutoStart = false;
    second.shutDown(0, 1);
    // Switching off only stops the new registration; the old entry was already handled by startUp.
    QCOMPARE(off.autoStart.registerCount, 0);
}

void TestSession::favouriteGone()
{
    TestPlatform tp;
    makeUsers(tp, { "Adam", "Bob" });
    tp.settings.values
        = { { "Start", "True" }, { "StartOblibeneho", "True" }, { "Oblibeny", "Bob" } };
    Session session(tp.platform());
    session.startUp();
    // The favourite's file exists, so the check passes and the favourite start stays on.
    QVERIFY(session.KontrolaOblibeneho());
    QVERIFY(session.settings.StartOblibeneho);

    QVERIFY(QFile::remove(tp.userFile("Bob")));
    // Once the favourite's file is gone, the check fails and turns the favourite start off in
    // memory.
    QVERIFY(!session.KontrolaOblibeneho());
    QVERIFY(!session.settings.StartOblibeneho);
    QCOMPARE(tp.settings.values.value("StartOblibeneho"), QString("True")); // store unchanged
    session.shutDown(0, 2);
    // With the favourite start off, shutDown falls back to the last selected position, 0.
    QCOMPARE(tp.settings.values.value("Poradi"), QString("0"));

    session.settings.Oblibeny.clear(); // no favourite at all
    session.settings.StartOblibeneho = true;
    // An empty favourite name fails the check in the same way.
    QVERIFY(!session.KontrolaOblibeneho());
    QVERIFY(!session.settings.StartOblibeneho);
}

void TestSession::anchorMovedOnLoad_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("cycleYear");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("movedAnchor");
    // The cycle is 8 long. 2007 has 365 days and 365 mod 8 = 5, so anchor 2 moves to 7.
    QTest::newRow("worked example") << 2 << "2007" << QDate(2008, 1, 1) << 7;
    // 3 + 5 = 8 stays 8 instead of wrapping to 0, so anchors run from 1 to the length.
    QTest::newRow("sum equal to the length") << 3 << "2007" << QDate(2008, 1, 1) << 8;
    // 2007 and 2008 make 365 + 366 = 731 days, and 731 mod 8 = 3, so 2 + 3 = 5.
    QTest::newRow("two years, across a leap year") << 2 << "2007" << QDate(2009, 6, 1) << 5;
    // Back one year: 2 - 5 = -3, plus 8 gives 5.
    QTest::newRow("clock set back") << 2 << "2007" << QDate(2006, 3, 3) << 5;
    QTest::newRow("not anchored") << 0 << "2007" << QDate(2008, 1, 1) << 0;
    // Without a cycle year the anchor stays as it was, yet the year is still set to today's, as
    // checked below.
    QTest::newRow("no year") << 4 << "" << QDate(2008, 1, 1) << 4;
    QTest::newRow("same year") << 2 << "2008" << QDate(2008, 5, 5) << 2;
}

void TestSession::anchorMovedOnLoad()
{
    QFETCH(int, anchor);
    QFETCH(QString, cycleYear);
    QFETCH(QDate, today);
    QFETCH(int, movedAnchor);
    TestPlatform tp(today);
    const UserRecord saved
        = savedRecord({ 1, 1, 2, 2, 3, 3, 5, 5 }, anchor, cycleYear, today.year());
    writeUser(tp, "Jan", saved);
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(0));

    QCOMPARE(session.store.CycleLength, 8);
    QCOMPARE(int(session.store.record.CycleStartIndex), movedAnchor);
    QCOMPARE(session.store.record.CycleYear.text(), QString::number(today.year()));
    // The shown-year index is checked only when the saved year differs from the year shown.
    if (cycleYear != session.ShownYear)
        QCOMPARE(session.YearCycleStartIndex, movedAnchor);
    // Moved in memory only.
    QCOMPARE(readFile(tp.userFile("Jan")), encodeUserRecord(saved));
}

void TestSession::vacationRolledOnceAndSaved()
{
    TestPlatform tp(QDate(2024, 1, 2));
    // The vacation year is one behind today's, the only case that rolls.
    UserRecord saved = savedRecord({}, 0, "2023", 2023);
    saved.VacationDates[1 * 2 + 0].set("3.7."); // this year's slot 1 (old)
    saved.VacationDates[41 * 2 + 0].set("1.2."); // next year's slot 1
    saved.VacationDates[42 * 2 + 0].set("14.2.");
    saved.VacationDates[80 * 2 + 1].set("31.12."); // next year's slot 40, mode 1
    writeUser(tp, "Jan", saved);
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(0));

    const UserRecord& r = session.store.record;
    QCOMPARE(r.VacationYear, int16_t(2024));
    // Next year's slot n, at index (40+n)*2+mode, moves to index n*2+mode: 82 goes to 2, 84 to 4
    // and 161 to 81. The old slot 1 date is overwritten.
    QCOMPARE(r.VacationDates[2].text(), QString("1.2."));
    QCOMPARE(r.VacationDates[4].text(), QString("14.2."));
    QCOMPARE(r.VacationDates[81].text(), QString("31.12."));
    // Indices 82..161 are next year's slots 41..80 in both modes, each left as six blanks.
    for (int i = 82; i <= 161; ++i)
        QCOMPARE(QByteArray(r.VacationDates[i].raw.data(), 6), QByteArray("      "));
    // Saved at once, with the anchor year carried along.
    const QByteArray onDisk = readFile(tp.userFile("Jan"));
    QCOMPARE(onDisk, encodeUserRecord(r));
    QCOMPARE(int16At(onDisk, 1460), int16_t(2024));

    // Loaded again in the same run: no second roll.
    session.leaveUser();
    session.selectUser(session.store.UserNames.at(0));
    QCOMPARE(session.store.record.VacationDates[2].text(), QString("1.2."));
    QCOMPARE(readFile(tp.userFile("Jan")), onDisk);
}

void TestSession::vacationNotRolledAfterTwoYears()
{
    TestPlatform tp(QDate(2025, 1, 2));
    // The vacation year is two behind, so nothing rolls; the cycle year is today's, so the file
    // stays untouched.
    UserRecord saved = savedRecord({}, 0, "2025", 2023);
    saved.VacationDates[41 * 2].set("1.2.");
    writeUser(tp, "Jan", saved);
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(0));
    QCOMPARE(session.store.record.VacationYear, int16_t(2023));
    QCOMPARE(session.store.record.VacationDates[41 * 2].text(), QString("1.2."));
    QCOMPARE(readFile(tp.userFile("Jan")), encodeUserRecord(saved));
}

void TestSession::userSwitchSavesOnlyChangedViewChoice()
{
    TestPlatform tp(QDate(2024, 4, 4));
    const UserRecord adam = savedRecord({ 1, 5 }, 1, "2024", 2024);
    writeUser(tp, "Adam", adam);
    writeUser(tp, "Bob", savedRecord({}, 0, "2024", 2024));
    Session session(tp.platform());
    session.startUp();
    // leaveUser before any selection must not save.
    session.leaveUser();
    session.selectUser(session.store.UserNames.at(0));

    // Unchanged: nothing written.
    session.leaveUser();
    session.selectUser(session.store.UserNames.at(1));
    QCOMPARE(readFile(tp.userFile("Adam")), encodeUserRecord(adam));

    // Back to Adam, change the calendar and holidays, leave: saved to Adam's file.
    session.leaveUser();
    session.selectUser(session.store.UserNames.at(0));
    session.ViewMode = 1;
    session.setHolidaySet(false);
    session.store.record.WorkHours.set("6"); // saved along with it, as the record is one
    session.leaveUser();
    session.selectUser(session.store.UserNames.at(1));
    const UserRecord after = decodeUserRecord(readFile(tp.userFile("Adam")));
    QCOMPARE(after.LastViewMode, int16_t(1));
    QCOMPARE(after.CzechHolidays, int16_t(0));
    QCOMPARE(after.WorkHours.text(), QString("6"));
    // The next user's own choices are loaded; that user was saved with the defaults.
    QCOMPARE(session.ViewMode, 0); // Bob's
    QVERIFY(session.CzechHolidaysShown);
}

void TestSession::noSaveBeforeFirstSelectionOrWithoutSaveOnLeave()
{
    TestPlatform tp(QDate(2024, 4, 4));
    writeUser(tp, "Adam", savedRecord({}, 0, "2024", 2024));
    writeUser(tp, "Bob", savedRecord({}, 0, "2024", 2024));
    Session session(tp.platform());
    session.startUp();
    const QByteArray adam = readFile(tp.userFile("Adam"));
    session.ViewMode = 1; // differs from the all-zero record in memory
    session.leaveUser();
    QCOMPARE(readFile(tp.userFile("Adam")), adam);
    session.selectUser(session.store.UserNames.at(0));

    session.ViewMode = 1;
    // Passing false skips the save on leaving.
    session.switchUser(session.store.UserNames.at(1), false);
    QCOMPARE(readFile(tp.userFile("Adam")), adam);
    // With the save on leaving, the changed choice of Bob goes into his file.
    session.ViewMode = 1;
    // The default argument saves the user being left.
    session.switchUser(session.store.UserNames.at(0));
    QCOMPARE(decodeUserRecord(readFile(tp.userFile("Bob"))).LastViewMode, int16_t(1));
}

void TestSession::konecSavesChangedViewChoice()
{
    TestPlatform tp(QDate(2024, 4, 4));
    writeUser(tp, "Adam", savedRecord({ 1, 5 }, 1, "2024", 2024));
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(0));
    const QByteArray before = readFile(tp.userFile("Adam"));
    // Nothing changed since loading, so nothing is written.
    session.saveViewChoiceIfChanged();
    QCOMPARE(readFile(tp.userFile("Adam")), before);
    session.ViewMode = 1;
    session.saveViewChoiceIfChanged();
    QCOMPARE(int16At(readFile(tp.userFile("Adam")), 2), int16_t(1));
    // A save leaves neither a backup nor a temporary behind.
    QCOMPARE(QDir(tp.dataFolder()).entryList({ "*.da3", "*.bak", "*.tmp" }, QDir::Files | QDir::Hidden),
        QStringList { "Adam.da3" });
}

void TestSession::selectionResetsShownYearAndSetsHolidays()
{
    TestPlatform tp(QDate(2024, 4, 4));
    UserRecord slovak = savedRecord({}, 0, "2024", 2024);
    slovak.CzechHolidays = 0;
    slovak.LastViewMode = 1;
    writeUser(tp, "Jozef", slovak);
    Session session(tp.platform());
    session.startUp();
    session.ShownYear = "2030";
    // The shown year differed from today's and was reset, so selectUser returns true.
    QVERIFY(session.selectUser(session.store.UserNames.at(0)));
    QCOMPARE(session.ShownYear, QString("2024"));
    QVERIFY(!session.CzechHolidaysShown);
    QVERIFY(!session.holidays.czech);
    QCOMPARE(session.holidays.easterMondayText, QString("1.4")); // Easter 2024: 31 March
    // Good Friday is two days before Easter Sunday.
    QCOMPARE(session.holidays.goodFridayText, QString("29.3"));
    QCOMPARE(session.ViewMode, 1);
    // Selecting again finds the shown year already today's and returns false.
    QVERIFY(!session.selectUser(session.store.UserNames.at(0)));
}

void TestSession::selectionAfterNewYearShowsTodaysYear_data()
{
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("shownAfter");
    // Started on 31.12.2024, switched users on 1.1.2025.
    QTest::newRow("another year shown") << "2023" << true << "2025";
    QTest::newRow("today's year shown after dnes") << "2025" << true << "2025";
    QTest::newRow("the start year shown") << "2024" << false << "2024";
}

void TestSession::selectionAfterNewYearShowsTodaysYear()
{
    QFETCH(QString, shownBefore);
    QFETCH(bool, reset);
    QFETCH(QString, shownAfter);
    TestPlatform tp(QDate(2024, 12, 31));
    const UserRecord saved = savedRecord({ 1, 1, 2, 2, 3, 3, 5, 5 }, 2, "2024", 2024);
    writeUser(tp, "Jan", saved);
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(0));

    // The clock moves past New Year while the session keeps the year it started in.
    tp.clock.set(QDate(2025, 1, 1));
    session.ShownYear = shownBefore;
    session.leaveUser();
    QCOMPARE(session.selectUser(session.store.UserNames.at(0)), reset);
    QCOMPARE(session.ShownYear, shownAfter);
    // CurrentYear stays the year the session started in, even though the clock has moved on.
    QCOMPARE(session.CurrentYear, QString("2024"));
    // The anchor follows the year shown; 2024 has 366 days, 366 mod 8 = 6: day 2 + 6 = 8.
    QCOMPARE(session.store.record.CycleYear.text(), shownAfter);
    QCOMPARE(int(session.store.record.CycleStartIndex), shownAfter == "2025" ? 8 : 2);
    // The holiday dates follow the year shown, not the start year.
    QCOMPARE(session.holidays.easterMondayText, shownAfter == "2025" ? "21.4" : "1.4");
    QCOMPARE(session.store.record.VacationYear, int16_t(2024)); // no roll while running
}

void TestSession::saveFailureReportedOnce()
{
    TestPlatform tp(QDate(2024, 4, 4));
    writeUser(tp, "Adam", savedRecord({}, 0, "2024", 2024));
    Session session(tp.platform());
    QSignalSpy spy(&session, &Session::saveFailed);
    session.startUp();
    session.selectUser(session.store.UserNames.at(0));
    const QByteArray before = readFile(tp.userFile("Adam"));

    session.store.record.WorkHours.set("6");
    {
        // Writes stop at 1000 bytes while this object lives, so the save cannot complete.
        FileSizeLimit full(1000); // the disk takes only part of the record
        QVERIFY(!session.saveUser());
        // A failure right after a failure is not reported again.
        QVERIFY(!session.saveUser());
    }
    QCOMPARE(spy.count(), 1);
    const QString message = spy.at(0).at(0).toString();
    QVERIFY(
        message.startsWith(QString::fromUtf8("Data uživatele se nepodařilo uložit do souboru")));
    QVERIFY(message.contains(tp.userFile("Adam")));
    // The failed saves left the earlier file content in place.
    QCOMPARE(readFile(tp.userFile("Adam")), before); // the old data is intact

    // The limit is gone, so the save succeeds and clears the failure state.
    QVERIFY(session.saveUser());
    QCOMPARE(decodeUserRecord(readFile(tp.userFile("Adam"))).WorkHours.text(), QString("6"));
    {
        FileSizeLimit full(1000);
        QVERIFY(!session.saveUser());
    }
    QCOMPARE(spy.count(), 2); // a new failure after a success is told again
}

void TestSession::unreadableFileIsNotOverwritten()
{
    TestPlatform tp(QDate(2024, 4, 4));
    QVERIFY(QDir().mkpath(tp.dataFolder() + "/Jan.da3/keep")); // not a file: cannot be read
    Session session(tp.platform());
    QSignalSpy loadSpy(&session, &Session::loadFailed);
    QSignalSpy saveSpy(&session, &Session::saveFailed);
    session.startUp();
    session.selectUser("Jan");
    QCOMPARE(loadSpy.count(), 1);
    QVERIFY(loadSpy.at(0).at(0).toString().contains(QString::fromUtf8("nepodařilo načíst")));
    // After the failed load the record holds the defaults.
    QCOMPARE(session.store.record.ShiftNames[1].text(), QString::fromUtf8("První směna"));
    // Saving over a file that could not be read is refused, and the refusal is reported.
    QVERIFY(!session.saveUser());
    QCOMPARE(saveSpy.count(), 1);
    QVERIFY(QFileInfo::exists(tp.dataFolder() + "/Jan.da3/keep"));
}

void TestSession::copyTakesShownViewChoice()
{
    TestPlatform tp(QDate(2024, 4, 4));
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(0)); // never saved
    session.ViewMode = 1;
    session.setHolidaySet(true);
    // The copy takes the shown calendar and holiday choice, yet stays unsaved (Initialized 0) like
    // its source.
    QVERIFY(session.createUser("Kopie", true));
    const UserRecord copy = decodeUserRecord(readFile(tp.userFile("Kopie")));
    QCOMPARE(copy.LastViewMode, int16_t(1));
    QCOMPARE(copy.CzechHolidays, int16_t(-1));
    QCOMPARE(copy.Initialized, int16_t(0));
    // The copy comes before the default user in the list.
    QCOMPARE(session.store.positionOf("Kopie"), 0);
    // Selected, the never-saved copy gets the defaults but keeps the calendar choice.
    session.leaveUser();
    session.selectUser("Kopie");
    QCOMPARE(session.ViewMode, 1);
    QCOMPARE(session.store.record.ShiftNames[4].text(), QString::fromUtf8("Čvrtá směna"));
    // The defaults fill the copy's other fields.
    QCOMPARE(session.store.record.CountWorkedDaysOnly, (std::array<int16_t, 2> { -1, -1 }));

    // false creates an empty file instead of copying the record.
    QVERIFY(session.createUser(QString::fromUtf8("Žofie"), false));
    QCOMPARE(QFileInfo(tp.userFile(QString::fromUtf8("Žofie"))).size(), 0);
    // A name containing a slash is refused.
    QVERIFY(!session.createUser("a/b", false));
    // Three users: the default one, the copy and the empty one.
    QCOMPARE(session.store.UserCount, 3);
}

void TestSession::copiedDataWinsOverStaleSideFiles()
{
    // The new computer: Jan with a change, and the program killed after another one, which
    // leaves the database with its -wal and -shm.
    TestPlatform tp(QDate(2026, 5, 4));
    makeUsers(tp, { "Jan" });
    const QString db = tp.dataFolder() + "/lomvida.db";
    QMap<QString, QByteArray> left;
    {
        // The scope closes the connection, and the side files captured while it was open are
        // written back, which recreates what a killed program leaves.
        Database database;
        QCOMPARE(database.open(tp.dataFolder()), QString());
        QVERIFY(database.setDayChange("Jan.da3", { QDate(2026, 5, 4), 1, "nový" }));
        for (const char* side : { "", "-wal", "-shm" })
            left.insert(db + side, readFile(db + side));
    }
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        QVERIFY(writeFile(it.key(), it.value()));
    // The log must hold data, or the test would not cover side files that disagree with the
    // database.
    QVERIFY(QFileInfo(db + "-wal").size() > 0);
    // The old computer's data, copied in as the README says: Jan.da3 and lomvida.db.
    QTemporaryDir old;
    {
        Database database;
        QCOMPARE(database.open(old.path()), QString());
        // A separate database with a different change, standing for the old computer's file.
        QVERIFY(database.setDayChange("Jan.da3", { QDate(2026, 3, 2), 5, "starý" }));
    }
    const QByteArray copied = readFile(old.filePath("lomvida.db"));
    // Only the main file is replaced; the stale -wal and -shm stay beside it.
    QVERIFY(writeFile(db, copied));

    {
        Session session(tp.platform());
        session.startUp();
        QVERIFY2(session.DatabaseNotice.contains(QDir::toNativeSeparators(db + "-wal"))
                && session.DatabaseNotice.contains(QString::fromUtf8("nepatří k této databázi")),
            qPrintable(session.DatabaseNotice));
        session.selectUser(session.store.UserNames.at(0));
        const QList<DayChange> changes
            = session.database.dayChanges("Jan.da3", QDate(2026, 1, 1), QDate(2026, 12, 31));
        // Only the copied change is seen; the stale log was not applied to it.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().note, QStringLiteral("starý"));
        // The stale side files lie aside beside the copy as it was brought in.
        const QStringList aside
            = QDir(tp.dataFolder()).entryList({ "lomvida.db.poskozena-*" }, QDir::Files);
        // Three files are set aside: the copy as brought in, then -shm and -wal, in the order
        // entryList sorts their names.
        QCOMPARE(aside.size(), 3);
        QCOMPARE(readFile(tp.dataFolder() + u'/' + aside.at(0)), copied);
        QCOMPARE(readFile(tp.dataFolder() + u'/' + aside.at(1)), left.value(db + "-shm"));
        QCOMPARE(readFile(tp.dataFolder() + u'/' + aside.at(2)), left.value(db + "-wal"));
        // The month overview reads beside it and ends first, as its window does.
        Session overview(tp.platform());
        overview.openReadOnlyBeside(session);
        QCOMPARE(overview.database.mode(), Database::Mode::ReadOnly);
    }
    // A normal end leaves no side file, and the next start has nothing to say.
    for (const char* side : { "-wal", "-shm", "-journal" })
        QVERIFY2(!QFileInfo::exists(db + side), side);
    Session again(tp.platform());
    again.startUp();
    QCOMPARE(again.DatabaseNotice, QString());
}

void TestSession::userFlowsWithoutTheirDatabaseStepAreRefused_data()
{
    // Eva has a day change, Adam none. What the database is like, whose flow runs, and the
    // cause the refusal names (empty: the flow goes ahead).
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("cause");
    const QString full = QString::fromUtf8("zápis na disk selhal (je na něm dost místa?)");
    const QString newer = QString::fromUtf8("databáze lomvida.db je otevřena jen pro čtení");
    // Every flow is tried against a full disk and a newer database, for a user with rows and for
    // one without.
    for (const char* flow : { "rename", "copy", "delete" }) {
        QTest::addRow("%s, disk full", flow) << flow << "full"
                                             << "Eva" << full;
        QTest::addRow("%s, newer database", flow) << flow << "newer"
                                                  << "Eva" << newer;
        QTest::addRow("%s, newer database, no rows", flow) << flow << "newer"
                                                           << "Adam"
                                                           << "";
        // A copy writes a file of its own, which a full disk refuses anyway.
        if (std::strcmp(flow, "copy") != 0)
            QTest::addRow("%s, disk full, no rows", flow) << flow << "full"
                                                          << "Adam"
                                                          << "";
    }
}

void TestSession::userFlowsWithoutTheirDatabaseStepAreRefused()
{
    QFETCH(QString, flow);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, cause);
    TestPlatform tp(QDate(2026, 5, 4));
    // Two users so that either can run a flow: one receives a day change below, the other none.
    makeUsers(tp, { "Eva", "Adam" });
    const QString db = tp.dataFolder() + "/lomvida.db";
    {
        Database store;
        QCOMPARE(store.open(tp.dataFolder()), QString());
        QVERIFY(store.setDayChange("Eva.da3", { QDate(2026, 5, 4), 1, "výměna" }));
    }
    if (database == "newer") {
        QByteArray bytes = readFile(db);
        putRaw(bytes, 60, QByteArray::fromHex("00000063")); // user_version 99
        QVERIFY(writeFile(db, bytes));
    }
    Session session(tp.platform());
    session.startUp();
    session.selectUser(session.store.UserNames.at(session.store.positionOf(user)));
    // The side files are left out, as connection activity alone can change them even when a flow
    // is refused.
    const auto files = [&tp] {
        QMap<QString, QByteArray> all = snapshot(tp.dataFolder());
        all.remove("lomvida.db-wal");
        all.remove("lomvida.db-shm");
        return all;
    };
    const QMap<QString, QByteArray> before = files();

    bool done = false;
    {
        // A limit of 0 fails every write while it lives; the scope ends it before the checks.
        std::unique_ptr<FileSizeLimit> limit;
        if (database == "full") {
            limit = std::make_unique<FileSizeLimit>(0);
            QVERIFY(limit->active());
        }
        if (flow == "rename")
            done = session.renameUser(user, "Jana");
        else if (flow == "copy")
            done = session.createUser("Jana", true);
        else
            done = session.deleteCurrentUser();
    }
    // Refused: the flow returns false and userFlowRefusal names the action and the cause.
    if (!cause.isEmpty()) {
        QVERIFY(!done);
        const QString action = flow == "rename" ? QString::fromUtf8("přejmenovat")
            : flow == "copy" ? QString::fromUtf8("uložit jako nového uživatele")
                             : QString::fromUtf8("odstranit");
        QCOMPARE(session.userFlowRefusal(),
            QString::fromUtf8("Uživatele nelze %1: %2. Jeho data zůstala beze změny.")
                .arg(action, cause));
        // Nothing on the disk changed; Eva's change is hers still.
        QCOMPARE(files(), before);
        QCOMPARE(
            session.database.dayChanges("Eva.da3", QDate(2026, 1, 1), QDate(2026, 12, 31)).size(),
            1);
    } else {
        QVERIFY(done);
        QCOMPARE(session.userFlowRefusal(), QString());
        // The user's file survives only a copy; rename moves it and delete removes it, while the
        // new name exists except after a delete.
        QCOMPARE(QFileInfo::exists(tp.userFile(user)), flow == "copy");
        QCOMPARE(QFileInfo::exists(tp.userFile("Jana")), flow != "delete");
    }
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
