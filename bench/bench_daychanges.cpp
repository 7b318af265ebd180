/*
 * Starts the program with one user on an 8-day shift cycle in view mode 1 and times two things.
 * The first is the durable database write of a day change alone. The second is enterShiftChange
 * followed by the window's Start and a render into an image. init builds a fresh RunningProgram
 * before each benchmark and cleanup drops it afterwards, so the two benchmarks share no state.
 */
#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "store/Database.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"

#include <QImage>
#include <QStandardPaths>
#include <QTest>

// Entering a day change: the durable commit alone, and the whole step from the dialog's OK
// (store the change, redraw the shift calendar, paint the window).
class BenchDayChanges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        program = std::make_unique<RunningProgram>();
        program->writeUser(QStringLiteral("Adam"), [](UserRecord& record) {
            const int kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
            for (int d = 1; d <= 8; ++d)
                record.ShiftCycle[d] = qint16(kinds[d - 1]);
            record.CycleStartIndex = 2;
            record.CycleYear.set(QStringLiteral("2024"));
            record.LastViewMode = 1;
        });
        program->setting("Novinky", "False");
        program->start();
    }
    void cleanup() { program.reset(); }

    // The kind cycles through 1 to 4 on the same day, so round 1 stores 2 and round 2 stores 3. No
    // two consecutive rounds store the same kind.
    void commit()
    {
        Session& session = program->session();
        int round = 0;
        QBENCHMARK
        {
            ++round;
            QVERIFY(session.database.setDayChange(
                session.userKey(), { QDate(2024, 6, 3), round % 4 + 1, QStringLiteral("x") }));
        }
    }

    void okToRedrawnGrid()
    {
        Session& session = program->session();
        MainWindow& window = program->window();
        // The image is made once, at the window's size, outside the timed loop, so only the render
        // counts.
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        int round = 0;
        QBENCHMARK
        {
            ++round;
            // Alternating kinds, so every round stores a change.
            QCOMPARE(
                enterShiftChange(session, QDate(2024, 6, 3), round % 2 ? 2 : 3, {}), QString());
            window.Start();
            window.render(&image);
        }
    }

private:
    std::unique_ptr<RunningProgram> program;
};

QTEST_MAIN(BenchDayChanges)
#include "bench_daychanges.moc"
