/*
 * Times the rokPlus action in the main window, for a user on an 8-day cycle. There are three rows:
 * view mode 0, view mode 1, and view mode 1 with every day of 2025 changed. Each round resets
 * ShownYear to "2024", triggers the action and renders the window into an image. After the
 * benchmark the shown year must be "2025".
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "store/Database.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"

#include <QImage>
#include <QStandardPaths>
#include <QTest>

// A whole "rokPlus" in the main window: the year procedure, the model and the paint.
class BenchYearSwitch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives the user's starting view mode and whether 2025 is filled with day changes.
    void rokPlus_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<bool>("changes");
        QTest::newRow("working-week") << 0 << false;
        QTest::newRow("continuous-operation") << 1 << false;
        QTest::newRow("continuous-operation, every day of 2025 changed") << 1 << true;
    }
    void rokPlus()
    {
        QFETCH(int, viewMode);
        QFETCH(bool, changes);
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [viewMode](UserRecord& record) {
            const int kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
            for (int d = 1; d <= 8; ++d)
                record.ShiftCycle[d] = qint16(kinds[d - 1]);
            record.CycleStartIndex = 2;
            record.CycleYear.set(QStringLiteral("2024"));
            record.LastViewMode = qint16(viewMode);
        });
        // writeUser reports a failure through QTest; without the user file there would be nothing
        // to switch.
        if (QTest::currentTestFailed())
            return;
        program.setting("Novinky", "False");

        program.start();
        MainWindow& window = program.window();
        Session& session = program.session();
        // This runs only when changes is true, for all 365 days. The kind is day % 4 + 1, so 1
        // January gets 2, 3 January gets 4 and 4 January gets 1.
        for (QDate day(2025, 1, 1); changes && day.year() == 2025; day = day.addDays(1))
            QVERIFY(
                session.database.setDayChange(session.userKey(), { day, day.day() % 4 + 1, {} }));
        // Painted into an image, so the paint is done whether or not a screen shows it.
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        // The action is looked up once, outside the timed block.
        QAction* rokPlus = program.action("rokPlus");
        QBENCHMARK
        {
            // Always 2024 to 2025, so every round does the same work.
            program.session().ShownYear = QStringLiteral("2024");
            rokPlus->trigger();
            window.render(&image);
        }
        // The last round, like every round, must have moved the shown year from 2024 to 2025.
        QCOMPARE(program.session().ShownYear, QStringLiteral("2025"));
    }
};

QTEST_MAIN(BenchYearSwitch)
#include "bench_yearswitch.moc"
