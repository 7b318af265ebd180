/*
 * Prepares a temporary platform once, in initTestCase. It holds the user "Eva" on a 12-day cycle,
 * with four shift start times and a 45-minute alarm as user settings, and a day change on the 10th
 * of each month of 2025. It then times userCalendarIcs over 2025 to 2026 from a read-only session,
 * and the whole exportIcs command, which writes a file into the program folder. The TestPlatform
 * member keeps this data for both benchmarks.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "exchange/IcsCommand.h"
#include "exchange/UserCalendar.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

// The calendar export of two years of a 12-day cycle with shift times, alarms and a few day
// changes: the calendar text of the loaded user (the menu's export and the kept-current
// file), and the whole --ics command (reading the user and the database, writing the file).
class BenchIcsExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir().mkpath(tp.dataFolder());
        UserRecord r;
        ApplyNewUserDefaults(r, 2025);
        r.Initialized = -1;
        r.LastViewMode = 1;
        const int kinds[] = { 1, 1, 5, 2, 2, 5, 3, 3, 5, 4, 4, 5 };
        for (int d = 1; d <= 12; ++d)
            r.ShiftCycle[std::size_t(d)] = qint16(kinds[d - 1]);
        r.CycleStartIndex = 1;
        r.CycleYear.set(QStringLiteral("2025"));
        QVERIFY(Fixture::writeFile(tp.userFile(QStringLiteral("Eva")), encodeUserRecord(r)));
        Database db;
        QCOMPARE(db.open(tp.dataFolder()), QString());
        const QString user = QFileInfo(tp.userFile(QStringLiteral("Eva"))).fileName();
        // The shift times and the alarm are stored as string pairs under the user's file-name key.
        // The times are "times.1" to "times.4" and the alarm is "times.alarm" in minutes.
        QVERIFY(db.setUserSettings(user,
            { { "times.1", "06:00" }, { "times.2", "14:00" }, { "times.3", "22:00" },
                { "times.4", "18:00" }, { "times.alarm", "45" } }));
        // Twelve changes, each to kind 3, one on the 10th of every month.
        for (int month = 1; month <= 12; ++month)
            QVERIFY(db.setDayChange(user, { QDate(2025, month, 10), 3, QStringLiteral("výměna") }));
    }

    void calendarText()
    {
        // The session is opened once, outside the timed block, so only building the calendar text
        // is measured.
        Session session(tp.platform());
        QCOMPARE(session.openReadOnly(QStringLiteral("Eva")), QString());
        // One fixed stamp for all rounds, so every round builds its text from identical inputs.
        const QDateTime stamp = QDateTime::currentDateTimeUtc();
        qsizetype size = 0;
        QBENCHMARK
        {
            size = userCalendarIcs(
                session, QDate(2025, 1, 1), QDate(2026, 12, 31), allEventKinds, stamp)
                       .size();
        }
        // More than 100000 characters confirms that the two years of events were actually
        // produced.
        QVERIFY(size > 100000);
    }

    void wholeCommand()
    {
        IcsRequest request;
        request.file = tp.programFolder() + QStringLiteral("/smeny.ics");
        request.from = QDate(2025, 1, 1);
        request.to = QDate(2026, 12, 31);
        // Each round runs the whole command, including reading the user and the database and
        // writing the file, with a fresh timestamp.
        QBENCHMARK
        {
            QCOMPARE(exportIcs(tp.platform(), request, QDateTime::currentDateTimeUtc()), QString());
        }
    }

private:
    TestPlatform tp { QDate(2025, 3, 10) };
};

QTEST_GUILESS_MAIN(BenchIcsExport)
#include "bench_icsexport.moc"
