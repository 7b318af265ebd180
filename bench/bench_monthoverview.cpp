/*
 * Writes many users into a running program dated 15 January 2024. It then times painting the
 * January month table for 30 users, and building the month overview for 200 users. writeUsers
 * leaves every third user with the record as given. The other users get an 8-day cycle with a
 * staggered start, plus a vacation entry of "20.1.".
 */
#include "core/Session.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/MonthOverview.h"
#include "ui/main/MonthOverviewWidget.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// The month of all users: painting 30 users x 31 days, and reading 200 users.
class BenchMonthOverview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void paint30Users();
    void read200Users();
};

namespace {

// Names are zero-padded to three digits, so i = 7 gives "Uživatel 007". The cycle start is i % 8 +
// 1, so i = 10 starts at 3.
void writeUsers(RunningProgram& program, int count)
{
    for (int i = 0; i < count; ++i) {
        program.writeUser(
            QStringLiteral("Uživatel %1").arg(i, 3, 10, QLatin1Char('0')), [i](UserRecord& r) {
                if (i % 3 == 0)
                    return; // the working week
                setShiftCycle(r, { 1, 1, 2, 2, 3, 3, 5, 5 });
                r.CycleStartIndex = qint16(i % 8 + 1);
                r.CycleYear.set(QStringLiteral("2024"));
                r.ShowVacationOnPanel[1] = -1;
                r.VacationDates[1 * 2 + 1].set(QStringLiteral("20.1."));
            });
    }
}

} // namespace

void BenchMonthOverview::paint30Users()
{
    RunningProgram program(QDate(2024, 1, 15));
    writeUsers(program, 30);
    program.start();
    const MonthOverview overview = buildMonthOverview(program.session(), 2024, 1);
    QCOMPARE(int(overview.rows.size()), 30);
    // The image takes its size from monthTableSize, so the whole table of 30 rows fits in it.
    QImage image(monthTableSize(overview), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    MonthTableMarks marks;
    marks.cursorRow = 3;
    marks.cursorDay = 15;
    // Only the paint is timed here; the overview was built once, before the loop.
    QBENCHMARK
    {
        QPainter painter(&image);
        paintMonthTable(painter, overview, marks);
    }
}

void BenchMonthOverview::read200Users()
{
    RunningProgram program(QDate(2024, 1, 15));
    writeUsers(program, 200);
    program.start();
    // Here the build itself is timed, and the row count is checked in every round.
    QBENCHMARK
    {
        const MonthOverview overview = buildMonthOverview(program.session(), 2024, 1);
        QCOMPARE(int(overview.rows.size()), 200);
    }
}

QTEST_MAIN(BenchMonthOverview)
#include "bench_monthoverview.moc"
