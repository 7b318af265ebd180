/*
 * Times publishing one user's shift events to a local Radicale server, once with the server
 * syncing each write to the disk and once without. Each round starts a fresh server and a
 * temporary platform holding one user file, with shift times and an alarm stored in the database.
 * It then runs publishEventsOf followed by publishOnce four times: first into the empty calendar,
 * then three unchanged re-runs. The calendar chosen by the first publish is read back from the
 * database into the settings for the later runs. Any failure prints a line and ends with status 1;
 * otherwise the medians are printed.
 */
#include "core/ShiftTimesBook.h"
#include "core/UserRecord.h"
#include "exchange/CalDavPublishing.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/DavServers.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

// Publishing two years of a 12-day cycle with shift times and an alarm (about 500 timed shift
// events) to a local Radicale: the first publish into an empty calendar, and a re-run with
// nothing changed (nothing sent).
// A timed program: each first publish needs a server of its own. Prints medians, once with
// the server syncing every write to the disk (as Radicale does by default: the disk's time,
// not ours, decides) and once without.
namespace {
// Takes the vector by value so the sort leaves the caller's timings alone. For an even count it
// returns the upper middle: {3, 1, 2, 4} sorts to 1, 2, 3, 4 and gives v[2] = 3. An empty vector
// gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The session bus address and the runtime folder both point into this empty temporary folder,
    // which lives until main returns; the bus socket path "none" does not exist there.
    QTemporaryDir noBus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + noBus.filePath("none")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", noBus.path().toUtf8());
    // The first argument sets the number of rounds, but never fewer than 1: "0" or a non-number
    // gives atoi 0, which becomes 1. With no argument there are 3 rounds.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTextStream out(stdout);
    for (const bool syncToDisk : { true, false }) {
        std::vector<double> first, again;
        int events = 0;
        for (int round = 0; round < rounds; ++round) {
            // A server of its own for each round, so that every first publish starts from an empty
            // calendar.
            RadicaleServer server(
                { { QStringLiteral("jana"), QStringLiteral("heslo") } }, syncToDisk);
            if (!server.problem().isEmpty()) {
                out << server.problem() << "\n";
                return 1;
            }
            TestPlatform tp(QDate(2025, 3, 10));
            QDir().mkpath(tp.dataFolder());
            UserRecord r;
            ApplyNewUserDefaults(r, 2025);
            r.Initialized = -1;
            // The 12 kinds go into ShiftCycle from index 1 up: cycle[0] is stored in
            // ShiftCycle[1], and cycle[11] in ShiftCycle[12].
            const int cycle[] = { 1, 1, 5, 2, 2, 5, 3, 3, 5, 4, 4, 5 };
            for (std::size_t d = 0; d < std::size(cycle); ++d)
                r.ShiftCycle[d + 1] = int16_t(cycle[d]);
            r.CycleStartIndex = 1;
            r.CycleYear.set("2025");
            r.LastViewMode = 1;
            Fixture::writeFile(tp.userFile(QStringLiteral("Jana")), encodeUserRecord(r));
            Database database;
            database.open(tp.dataFolder());
            ShiftTimes times;
            times.start = { QTime(6, 0), QTime(14, 0), QTime(22, 0), QTime(18, 0) };
            times.alarmMinutes = 60;
            // The database keys the user by the file name alone, without the folder, which is the
            // same key storeShiftTimes is given.
            const QString key = QFileInfo(tp.userFile(QStringLiteral("Jana"))).fileName();
            if (const QString problem = storeShiftTimes(database, key, times); !problem.isEmpty()) {
                out << problem << "\n";
                return 1;
            }
            CalDavSettings settings;
            settings.url = server.url().toString();
            settings.login = QStringLiteral("jana");
            settings.what = QStringLiteral("smeny");
            settings.years = 2;
            const CalDavAccount account { server.url(), settings.login, QStringLiteral("heslo") };
            // Run 0 is the first publish and runs 1 to 3 are re-runs. With the default 3 rounds,
            // first collects 3 timings and again collects 9.
            for (int run = 0; run < 4; ++run) {
                QElapsedTimer clock;
                clock.start();
                // Everything a run does: the events from the user's file, then the publish.
                const PublishEvents collected
                    = publishEventsOf(tp.platform(), QStringLiteral("Jana"), settings.what,
                        settings.years, QDateTime::currentDateTimeUtc());
                if (!collected.error.isEmpty() || collected.events.empty()) {
                    out << "no events: " << collected.error << "\n";
                    return 1;
                }
                // A start time carrying a time zone on the first event shows that the stored shift
                // times reached the collected events.
                if (!collected.events.front().body.contains("DTSTART;TZID=")) {
                    out << "the shifts have no times\n";
                    return 1;
                }
                const PublishReport report = publishOnce(database, collected, account, settings);
                const double seconds = clock.nsecsElapsed() / 1e9;
                if (!report.ok()) {
                    out << report.message << "\n";
                    return 1;
                }
                // The calendar the first publish used is read back from the database, so that
                // every re-run names that same calendar.
                const CalDavSettings stored = CalDavSettings::read(database, collected.userKey);
                settings.calendar = stored.calendar;
                settings.calendarFor = stored.calendarFor;
                events = int(collected.events.size());
                if (run == 0) {
                    first.push_back(seconds);
                } else {
                    // An unchanged re-run must send nothing at all. Any write ends the program
                    // with status 1, before its time is counted.
                    if (report.writes != 0) {
                        out << "a re-run sent " << report.writes << " events\n";
                        return 1;
                    }
                    again.push_back(seconds);
                }
            }
        }
        // Printed once for each disk mode. The events count is taken from the last run of that
        // mode.
        out << (syncToDisk ? "server syncing each write to the disk\n"
                           : "server without syncing each write\n");
        out << "events: " << events << "\n";
        out << QString::asprintf(
            "first publish, median of %zu: %.2f s\n", first.size(), median(first));
        out << QString::asprintf("unchanged re-run, median of %zu: %.3f s (nothing sent)\n",
            again.size(), median(again));
        out.flush();
    }
    return 0;
}
