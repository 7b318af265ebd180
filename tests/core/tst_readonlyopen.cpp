/*
 * Tests opening a session read-only. openReadOnly picks the user named by its argument, or else
 * the start position the Poradi setting gives. It loads that record and applies the same in-memory
 * changes a normal load does: moving the cycle anchor and rolling next year's vacation. It writes
 * nothing to the program folder, the settings or the auto-start entries. Each test builds a
 * TestPlatform with a fixed date, writes user files and settings, snapshots the program folder and
 * compares it after the session has run. Success returns an empty string; a failure returns a
 * one-line message.
 */
#include "core/Session.h"
#include "platform/Files.h"
#include "rules/ShiftCycle.h"
#include "support/ByteFixture.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QtTest>

using namespace Fixture;

namespace {

// A saved record whose cycle is anchored in cycleYear and whose vacation year is vacationYear,
// with one period of next year (slots 41..42) in both calendars.
UserRecord savedUser(const QString& cycleYear, int vacationYear)
{
    UserRecord r;
    // Defaults come first, so every field the test leaves alone holds what a new user gets.
    // Setting Initialized to -1 then marks the record as saved, unlike the 0 that a never-saved
    // empty file loads with.
    ApplyNewUserDefaults(r, vacationYear);
    r.Initialized = -1;
    for (int d = 1; d <= 12; ++d)
        r.ShiftCycle[std::size_t(d)] = int16_t(d % 3 == 0 ? 5 : 1 + d % 3);
    r.CycleStartIndex = 4;
    r.CycleYear.set(cycleYear);
    r.LastViewMode = 1;
    r.CzechHolidays = 0;
    // Each date sits at index slot*2+mode, so both modes of slots 41 and 42 are filled.
    for (int m = 0; m <= 1; ++m) {
        r.VacationDates[std::size_t(41 * 2 + m)].set("3.3.");
        r.VacationDates[std::size_t(42 * 2 + m)].set("7.3.");
    }
    return r;
}
}

class TestReadOnlyOpen : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at a test location, so a per-user lookup never reaches the
    // real user's folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void loadsTheUserOfTheNextStartInMemoryOnly_data();
    void loadsTheUserOfTheNextStartInMemoryOnly();
    void namedUser();
    void neverSavedUserKeepsItsEmptyFile();
    void failures_data();
    void failures();
};

void TestReadOnlyOpen::loadsTheUserOfTheNextStartInMemoryOnly_data()
{
    QTest::addColumn<QString>("poradi"); // "-" for none
    QTest::addColumn<QString>("expected");
    QTest::newRow("no Poradi: the first") << "-"
                                          << "Adam";
    QTest::newRow("Poradi 1") << "1"
                              << "Bára";
    // With three users, position 3 is one past the last and falls back to position 0.
    QTest::newRow("Poradi past the end: the first") << "3"
                                                    << "Adam";
}

void TestReadOnlyOpen::loadsTheUserOfTheNextStartInMemoryOnly()
{
    QFETCH(QString, poradi);
    QFETCH(QString, expected);
    // Today is in 2025, two years after the cycle year the saved records carry.
    TestPlatform tp(QDate(2025, 2, 10));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // Every user gets the same record, so only the loaded name tells which user was opened.
    for (const QString& name : { QString("Adam"), QString::fromUtf8("Bára"), QString("Cyril") })
        QVERIFY(writeFile(tp.userFile(name), encodeUserRecord(savedUser("2023", 2024))));
    // An old file a start would convert, and a temporary a start would remove.
    QVERIFY(writeFile(tp.dataFolder() + "/Old.da2", QByteArray(860, '\0')));
    // This check makes sure the name really is one a start would remove, so the unchanged snapshot
    // shows that the cleanup was skipped.
    QVERIFY(Files::isOwnTemporary(".lomvida-a1b2c3.tmp"));
    QVERIFY(writeFile(tp.dataFolder() + "/.lomvida-a1b2c3.tmp", "left by a crash"));
    tp.settings.values.insert("BarvaSobota", "255");
    if (poradi != "-")
        tp.settings.values.insert("Poradi", poradi);
    tp.autoStart.entries.insert("MyApp", "/old/lomvida");
    // Everything under the program folder is taken before the session exists and compared after
    // shutDown, so any write, rename or removal fails the test.
    const QMap<QString, QByteArray> before = snapshot(tp.programFolder());

    Session session(tp.platform());
    // An empty string means the open succeeded.
    QCOMPARE(session.openReadOnly(), QString());
    QVERIFY(session.isReadOnly());
    QCOMPARE(session.currentUserName(), expected);
    QCOMPARE(session.CurrentYear, QString("2025"));
    QCOMPARE(session.ShownYear, QString("2025"));
    QCOMPARE(session.settings.colors.BarvaSobota, 255u);
    // ViewMode and the holiday choice come from the record's LastViewMode of 1 and CzechHolidays
    // of 0.
    QCOMPARE(session.ViewMode, 1);
    QVERIFY(!session.CzechHolidaysShown);

    const UserRecord& r = session.store.record;
    // The anchor moved to this year and next year's vacation became this year's, in memory.
    QCOMPARE(r.CycleYear.text(), QString("2025"));
    // The expected indices come from the same function a load uses: 12 is the cycle length
    // savedUser builds, and 2023 to 2025 are the years crossed.
    const AnchorMove moved = MoveCycleAnchor(4, "2023", 12, "2025");
    QCOMPARE(int(r.CycleStartIndex), moved.cycleStartIndex);
    QCOMPARE(session.YearCycleStartIndex, moved.yearCycleStartIndex);
    QCOMPARE(r.VacationYear, int16_t(2025));
    // Next year's slot 41, mode 1 (index 83), is now slot 1, mode 1 (index 3), and its old place
    // is blank.
    QCOMPARE(r.VacationDates[1 * 2 + 1].text(), QString("3.3."));
    QCOMPARE(r.VacationDates[41 * 2 + 1].text(), QString());

    // Saving stays refused for the life of the session, and so does the shut-down.
    QVERIFY(!session.saveUser());
    // A normal shutDown would store the position and register the auto-start entry; here neither a
    // settings write nor an auto-start call may happen.
    session.shutDown(0, 3);
    QCOMPARE(snapshot(tp.programFolder()), before);
    QVERIFY(tp.settings.writes.isEmpty());
    QCOMPARE(tp.autoStart.removeCount, 0);
    QCOMPARE(tp.autoStart.registerCount, 0);
    QVERIFY(tp.autoStart.entries.contains("MyApp"));
    // The old file in the Data folder stays unconverted.
    QVERIFY(!session.MigrationDone);
}

void TestReadOnlyOpen::namedUser()
{
    TestPlatform tp(QDate(2025, 2, 10));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    UserRecord bob = savedUser("2025", 2025);
    bob.WorkHours.set("8");
    QVERIFY(writeFile(tp.userFile("Adam"), encodeUserRecord(savedUser("2025", 2025))));
    QVERIFY(writeFile(tp.userFile("Bob Novak"), encodeUserRecord(bob)));
    // Start is on, so a start position would apply, yet the given name decides.
    tp.settings.values.insert("Start", "True");
    Session session(tp.platform());
    // Blanks around the name as a shell may leave them; the name itself must match exactly.
    QCOMPARE(session.openReadOnly("  Bob Novak "), QString());
    QCOMPARE(session.currentUserName(), QString("Bob Novak"));
    QCOMPARE(session.store.record.WorkHours.text(), QString("8"));
}

void TestReadOnlyOpen::neverSavedUserKeepsItsEmptyFile()
{
    TestPlatform tp(QDate(2025, 2, 10));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // An empty file stands for a user created but never saved.
    QVERIFY(writeFile(tp.userFile("Nový"), QByteArray()));
    Session session(tp.platform());
    QCOMPARE(session.openReadOnly(), QString());
    QCOMPARE(session.store.record.Initialized, int16_t(0));
    QCOMPARE(session.store.record.ShiftNames[1].text(), QString::fromUtf8("První směna"));
    QCOMPARE(session.ViewMode, 0);
    QVERIFY(session.CzechHolidaysShown);
    // Loading filled the defaults in memory only; the file is still empty.
    QCOMPARE(QFileInfo(tp.userFile("Nový")).size(), 0);
}

void TestReadOnlyOpen::failures_data()
{
    QTest::addColumn<QStringList>("users"); // files to create in Data
    QTest::addColumn<QString>("poradi");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("message"); // the start of the one-line message
    // The list holds one empty name, so the loop creates the Data folder but writes no file.
    QTest::newRow("empty Data folder") << QStringList { "" } << "-"
                                       << ""
                                       << "Ve složce ";
    // A file only a normal start would convert does not count as a user here.
    QTest::newRow("only old files") << QStringList { "Old.da2" } << "-"
                                    << ""
                                    << "Ve složce ";
    QTest::newRow("unknown user") << QStringList { "Adam.da3" } << "-"
                                  << "Eva"
                                  << "Uživatel „Eva“ neexistuje.";
    // Names are matched case-sensitively.
    QTest::newRow("other case") << QStringList { "Adam.da3" } << "-"
                                << "adam"
                                << "Uživatel „adam“ neexistuje.";
    // -1 is what a shutdown stores when no user was selected.
    QTest::newRow("nobody selected at start") << QStringList { "Adam.da3" } << "-1"
                                              << ""
                                              << "Není vybrán žádný uživatel";
}

void TestReadOnlyOpen::failures()
{
    QFETCH(QStringList, users);
    QFETCH(QString, poradi);
    QFETCH(QString, wanted);
    QFETCH(QString, message);
    TestPlatform tp(QDate(2025, 2, 10));
    for (const QString& file : users) {
        QVERIFY(QDir().mkpath(tp.dataFolder()));
        if (!file.isEmpty())
            QVERIFY(writeFile(tp.dataFolder() + "/" + file, QByteArray()));
    }
    if (poradi != "-")
        tp.settings.values.insert("Poradi", poradi);
    const QMap<QString, QByteArray> before = snapshot(tp.programFolder());

    Session session(tp.platform());
    const QString error = session.openReadOnly(wanted);
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QVERIFY(!error.contains('\n'));
    // The loop above created Data before the snapshot, so a missing Data folder cannot explain an
    // unchanged snapshot.
    QCOMPARE(snapshot(tp.programFolder()), before); // not even the Data folder is created
    QVERIFY(tp.settings.writes.isEmpty());
}

QTEST_GUILESS_MAIN(TestReadOnlyOpen)
#include "tst_readonlyopen.moc"
