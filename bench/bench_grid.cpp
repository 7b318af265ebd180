/*
 * Times building the year-grid model for the working-week and shift calendars of 2007, both alone
 * and together with painting into a 942x596 image. The inputs are built once, outside each
 * benchmark, by workingWeek and shift. The paint variants refill the image each round, so every
 * paint starts from the same grey background. One GridTextCache is kept across all rounds.
 */
#include "rules/Holidays.h"
#include "ui/main/YearGrid.h"
#include "ui/main/YearGridWidget.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Working-week inputs with every display option set that this function touches. Vacation covers 16
// to 27 July, given as strings such as "16.7". Each regular date is the 15th of its month, padded
// to 10 characters: "15.1.2007" has 9, so it gets one trailing space.
WorkingWeekGridInputs workingWeek(int year)
{
    WorkingWeekGridInputs in;
    in.year = year;
    in.today = QDate(year, 4, 9);
    in.holidays = holidaysForYear({ .czech = true }, year);
    in.workHours = QStringLiteral("7.5");
    in.vacationInForce = true;
    for (int d = 16; d <= 27; ++d)
        in.vacationDays.append(QStringLiteral("%1.7").arg(d));
    in.showRegularDate = true;
    in.display.UkazatPravidelneTerminy = true;
    in.display.ZobrazitNep = true;
    in.display.Dekada = true;
    in.display.StSvatky = true;
    for (int m = 1; m <= 12; ++m)
        in.regularDates[std::size_t(m)]
            = QStringLiteral("15.%1.%2").arg(m).arg(year).leftJustified(10);
    // Both irregular lists end up with 20 slots. Slots 1 to 5 hold "1.3." to "5.3." and "1.9." to
    // "5.9.", and slots 6 to 20 are empty strings.
    for (int slot = 1; slot <= 20; ++slot) {
        in.irregularDates[0].append(slot <= 5 ? QStringLiteral("%1.3.").arg(slot) : QString());
        in.irregularDates[1].append(slot <= 5 ? QStringLiteral("%1.9.").arg(slot) : QString());
    }
    return in;
}

// Shift inputs with the 8-day cycle stored from index 1, and start index 2. Colours and names are
// indexed by kind, with entry 0 holding 0 and an empty string. The kinds used are 1, 2, 3 and 5,
// and every one of shiftHours 1 to 8 is "7.5".
ShiftGridInputs shift(int year)
{
    ShiftGridInputs in;
    in.year = year;
    in.today = QDate(year, 4, 9);
    in.holidays = holidaysForYear({ .czech = true }, year);
    const int kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
    for (int d = 0; d < 8; ++d)
        in.shiftCycle[std::size_t(d + 1)] = qint16(kinds[d]);
    in.yearCycleStartIndex = 2;
    in.shiftColors = { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
    in.shiftNames = { QString(), QStringLiteral("První směna"), QStringLiteral("Druhá směna"),
        QStringLiteral("Třetí směna"), QStringLiteral("Čtvrtá směna"),
        QStringLiteral("Volný den") };
    for (int k = 1; k <= 8; ++k)
        in.shiftHours[std::size_t(k)] = QStringLiteral("7.5");
    in.showHolidays = true;
    return in;
}

QImage screen()
{
    // A fixed target size and resolution, so every round paints the same number of pixels.
    QImage image(942, 596, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    return image;
}

} // namespace

class BenchGrid : public QObject {
    Q_OBJECT

private slots:
    void workingWeekModel()
    {
        const WorkingWeekGridInputs in = workingWeek(2007);
        QBENCHMARK
        {
            const YearGrid grid = buildWorkingWeekGrid(in);
            Q_UNUSED(grid);
        }
    }
    void shiftModel()
    {
        const ShiftGridInputs in = shift(2007);
        QBENCHMARK
        {
            const YearGrid grid = buildShiftGrid(in);
            Q_UNUSED(grid);
        }
    }
    void workingWeekModelAndPaint()
    {
        const WorkingWeekGridInputs in = workingWeek(2007);
        QImage image = screen();
        GridTextCache cache; // as the widget keeps it between year switches
        // The model is built inside the timed block, so these benchmarks measure building and
        // painting together.
        QBENCHMARK
        {
            const YearGrid grid = buildWorkingWeekGrid(in);
            image.fill(QColor(0xC0, 0xC0, 0xC0));
            QPainter p(&image);
            paintGrid(p, grid, &cache);
        }
    }
    void shiftModelAndPaint()
    {
        const ShiftGridInputs in = shift(2007);
        QImage image = screen();
        GridTextCache cache;
        QBENCHMARK
        {
            const YearGrid grid = buildShiftGrid(in);
            image.fill(QColor(0xC0, 0xC0, 0xC0));
            QPainter p(&image);
            paintGrid(p, grid, &cache);
        }
    }
};

QTEST_MAIN(BenchGrid)
#include "bench_grid.moc"
