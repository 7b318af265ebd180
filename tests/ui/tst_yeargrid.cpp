/*
 * Builds year grids from fixed inputs, mostly for 2007, and checks their layout in twips, the
 * precedence of day colours, today's frame and week highlight, decade marking, the fund figures,
 * the legends and the mapping of points back to cells. Each test builds a YearGrid through
 * buildWorkingWeekGrid or buildShiftGrid. It then reads cells by 1-based index through the helpers
 * below, which find a date's cell by scanning dateOf. Because every colour is distinct, a compared
 * back colour shows which rule set it.
 */
#include "rules/Holidays.h"
#include "ui/main/YearGrid.h"

#include <QtTest>

namespace {

// Distinct colours, so every rule of the precedence shows which one won.
constexpr quint32 Saturday = 0x00FF01, Sunday = 0x00FF02, Holiday = 0x0000FF, Vacation = 0xC0C000,
                  Regular = 0xFF00FF, Week = 0xFFFF80, Set1 = 0xFF80FF, Set2 = 0x80C0FF,
                  White = 0xFFFFFF, DecadeOrange = 0xC0E0FF;

// Default working-week inputs: daily hours 8, the named colours, and two irregular sets whose
// names are padded to 15 characters. The legend test expects those names back unchanged. today
// defaults to Monday 9 April 2007, which the highlight and bold tests rely on.
WorkingWeekGridInputs inputs(int year, QDate today = QDate(2007, 4, 9))
{
    WorkingWeekGridInputs in;
    in.year = year;
    in.today = today;
    // Czech holidays for the same year supply the holiday dates that the colour rows name, such as
    // 1 May and 17 November.
    in.holidays = holidaysForYear({ .czech = true }, year);
    in.workHours = QStringLiteral("8");
    in.colors.BarvaSobota = Saturday;
    in.colors.BarvaNedele = Sunday;
    in.colors.BarvaStSvatek = Holiday;
    in.colors.BarvaDovolena = Vacation;
    in.colors.BarvaPravTermin = Regular;
    in.colors.BarvaAktTyden = Week;
    in.irregularColors = { Set1, Set2 };
    in.irregularSetNames = { QStringLiteral("Porady         "), QStringLiteral("Školení        ") };
    return in;
}

// Scans every cell for the one whose dateOf equals date. It returns 0 when no cell holds the date,
// for example 29 February in a common year.
int cellOf(const YearGrid& grid, QDate date)
{
    for (int i = 1; i <= GridGeometry::CellCount; ++i) {
        if (grid.dateOf(i) == date)
            return i;
    }
    return 0;
}

const GridCell& cell(const YearGrid& grid, int index)
{
    // The index is used as given, so callers pass the 1-based indexes that cellOf returns.
    return grid.Lb1[std::size_t(index)];
}

// Index of cell k (1..11) of the row that holds a date.
int rowCell(const YearGrid& grid, QDate date, int k)
{
    const int index = cellOf(grid, date);
    // (index - 1) % CellsPerRow is the column minus one, so subtracting it gives the row's first
    // cell. With 11 per row, index 25 gives 25 - 2 = 23, and k = 8 then gives 30. A date with no
    // cell has index 0, which yields k itself.
    return index - (index - 1) % GridGeometry::CellsPerRow + k - 1;
}

} // namespace

// QTEST_MAIN runs each private slot in turn. Each _data slot feeds its same-named test one row at
// a time.
class TestYearGrid : public QObject {
    Q_OBJECT

private slots:
    void layout2007();
    void rowsAndBoxesMoveByTheViewsGaps_data();
    void rowsAndBoxesMoveByTheViewsGaps();
    void monthAfterSundayStartsInColumnOne();
    void dayColours_data();
    void dayColours();
    void todayFramedAndWeekHighlighted();
    void todayOnLeapDayInCommonYear();
    void decadeEndsBold();
    void figuresInCellsAndBoxes();
    void workingWeekLegend_data();
    void workingWeekLegend();
    void shiftLegendRightToLeft();
    void cellAtMapsTwipsToCells();
};

void TestYearGrid::layout2007()
{
    const YearGrid grid = buildWorkingWeekGrid(inputs(2007));
    QCOMPARE(grid.caption, QStringLiteral("Lomvida pro rok: 2007"));

    // January from column 1: 1 January 2007 is a Monday.
    QCOMPARE(cell(grid, 1).text, QStringLiteral("1"));
    QCOMPARE(grid.CellMonth[1], 1);
    // The first cell sits at x 660, y 800 twips, and 800 is also the top of every first-row month
    // and quarter box.
    QCOMPARE(cell(grid, 1).x, 660);
    QCOMPARE(cell(grid, 1).y, 800);
    // January has five rows; February starts on Thursday in row 6.
    const int feb = 5 * 11;
    // Five January rows fill cells 1..55, so February's row starts at 56. Thursday is column 4,
    // which leaves three empty lead cells that still count as February.
    for (int k = 1; k <= 3; ++k) {
        QVERIFY(cell(grid, feb + k).text.isEmpty());
        QVERIFY(!cell(grid, feb + k).hidden);
        QCOMPARE(grid.CellMonth[std::size_t(feb + k)], 2);
    }
    QCOMPARE(cell(grid, feb + 4).text, QStringLiteral("1"));
    QCOMPARE(grid.dateOf(feb + 4), QDate(2007, 2, 1));
    // Empty cells map to an invalid QDate, so cellOf never matches them.
    QCOMPARE(grid.dateOf(feb + 1), QDate());
    // The empty cells after 31 January still belong to January.
    QVERIFY(cell(grid, 4 * 11 + 4).text.isEmpty());
    // 31 January 2007 is a Wednesday in cell 47, so cell 48 is an empty tail cell of January.
    QCOMPARE(grid.CellMonth[std::size_t(4 * 11 + 4)], 1);
    // Cells 8..11 belong to no month.
    for (int k = 8; k <= 11; ++k)
        QCOMPARE(grid.CellMonth[std::size_t(k)], 0);

    // 31 rows in the left half; July starts at the top of the right half on a Sunday.
    QCOMPARE(grid.CellMonth[0], 31 * 11);
    // CellMonth[0] holds the last left-half cell, 341, and inLeftHalf splits there. Unlike
    // February's lead cells, the right-half cells before 1 July get month 0.
    const int july = 31 * 11;
    for (int k = 1; k <= 6; ++k) {
        QVERIFY(cell(grid, july + k).text.isEmpty());
        QCOMPARE(grid.CellMonth[std::size_t(july + k)], 0);
    }
    QCOMPARE(cell(grid, july + 7).text, QStringLiteral("1"));
    // The right half starts at x 7630, level with the top of the left half.
    QCOMPARE(cell(grid, july + 1).x, 7630);
    QCOMPARE(cell(grid, july + 11).x, 11000);
    QCOMPARE(cell(grid, july + 1).y, 800);
    QVERIFY(grid.inLeftHalf(july));
    QVERIFY(!grid.inLeftHalf(july + 1));

    // Cells after the last row are hidden.
    QCOMPARE(grid.usedCells % 11, 0);
    QVERIFY(!cell(grid, grid.usedCells).hidden);
    for (int i = grid.usedCells + 1; i <= GridGeometry::CellCount; ++i)
        QVERIFY2(cell(grid, i).hidden, qPrintable(QString::number(i)));
    // The last used row is full and begins with Monday 31 December.
    QCOMPARE(grid.dateOf(grid.usedCells - 11 + 1), QDate(2007, 12, 31));
}

void TestYearGrid::rowsAndBoxesMoveByTheViewsGaps_data()
{
    // Tops grow by 240 twips per row plus a gap after each month and a larger step between
    // quarters. The two views differ only in those gaps, 30 and 20. For example, April's top = 800
    // + 15 rows * 240 + two month gaps + an extra 60 or 50.
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("februaryTop");
    QTest::addColumn<int>("aprilTop");
    QTest::addColumn<int>("quarterHeight");
    // 2007: January 5 rows, February 5, March 5, April 6, May 5, June 5.
    QTest::newRow("working week") << false << 800 + 5 * 240 + 30 << 800 + 15 * 240 + 2 * 30 + 60
                                  << 3 * (5 * 240 - 20) + 100;
    QTest::newRow("continuous operation")
        << true << 800 + 5 * 240 + 20 << 800 + 15 * 240 + 2 * 20 + 50 << 3 * (5 * 240 - 20) + 90;
}

void TestYearGrid::rowsAndBoxesMoveByTheViewsGaps()
{
    QFETCH(bool, shift);
    QFETCH(int, februaryTop);
    QFETCH(int, aprilTop);
    QFETCH(int, quarterHeight);
    // Only year and holidays are set for the shift grid, and the rest of ShiftGridInputs keeps its
    // defaults.
    YearGrid grid;
    if (shift) {
        ShiftGridInputs in;
        in.year = 2007;
        in.holidays = holidaysForYear({ .czech = true }, 2007);
        grid = buildShiftGrid(in);
    } else {
        grid = buildWorkingWeekGrid(inputs(2007));
    }
    QCOMPARE(cell(grid, cellOf(grid, QDate(2007, 2, 1))).y, februaryTop);
    QCOMPARE(grid.months[2].top, februaryTop);
    QCOMPARE(grid.months[4].top, aprilTop);
    // Box heights are rows * 240 minus 20 in both views.
    QCOMPARE(grid.months[1].height, 5 * 240 - 20);
    QCOMPARE(grid.months[4].height, 6 * 240 - 20);
    QCOMPARE(grid.quarters[1].top, 800);
    QCOMPARE(grid.quarters[1].height, quarterHeight);
    QCOMPARE(grid.quarters[2].top, aprilTop);
    QCOMPARE(grid.months[7].top, 800);
    // Both views expect the same x values, so only the vertical layout follows the view's gaps.
    QCOMPARE(grid.months[7].daysRect(), (TwipRect { 11385, 800, 600, grid.months[7].height }));
    QCOMPARE(grid.months[1].hoursRect().x, 5025);
    QCOMPARE(grid.quarters[3].hoursRect().x, 13245);
    QCOMPARE(grid.months[12].name, QStringLiteral("PROSINEC"));
    QCOMPARE(grid.quarters[4].numeral, QStringLiteral("4."));
}

void TestYearGrid::monthAfterSundayStartsInColumnOne()
{
    // September 2007 ends on a Sunday, so October 2007 starts in column 1.
    const YearGrid grid = buildWorkingWeekGrid(inputs(2007));
    // October's first cell must fall in column 1, and 30 September sits in column 7 of the row
    // above, at first - 11 + 6.
    const int first = cellOf(grid, QDate(2007, 10, 1));
    QCOMPARE((first - 1) % 11, 0);
    QCOMPARE(cell(grid, first - 11 + 6).text, QStringLiteral("30")); // 30 September, column 7
}

void TestYearGrid::dayColours_data()
{
    // Each row sets one input and names the colour that must win. Together they fix the
    // precedence: holiday over vacation on weekdays, vacation on free days only with
    // vacationOnFreeDays, regular over irregular, set 2 over set 1, decade orange only on weekdays
    // of days 11..20, and vacation over decade.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("vacation");
    QTest::addColumn<bool>("vacationOnFreeDays");
    QTest::addColumn<bool>("dekada");
    QTest::addColumn<QString>("regular");
    QTest::addColumn<QStringList>("set1");
    QTest::addColumn<QStringList>("set2");
    QTest::addColumn<quint32>("expected");

    const QStringList none;
    // Vacation entries are day.month with no trailing dot. 5 May 2007 is a Saturday, and 6 May is
    // not in the list.
    const QStringList mayVacation { QStringLiteral("1.5"), QStringLiteral("4.5"),
        QStringLiteral("5.5") };
    QTest::newRow("weekday") << QDate(2007, 5, 2) << none << false << false << QString() << none
                             << none << White;
    QTest::newRow("saturday") << QDate(2007, 5, 5) << none << false << false << QString() << none
                              << none << Saturday;
    QTest::newRow("sunday") << QDate(2007, 5, 6) << none << false << false << QString() << none
                            << none << Sunday;
    QTest::newRow("holiday on saturday")
        << QDate(2007, 11, 17) << none << false << false << QString() << none << none << Holiday;
    QTest::newRow("vacation weekday") << QDate(2007, 5, 4) << mayVacation << false << false
                                      << QString() << none << none << Vacation;
    QTest::newRow("vacation on a weekday holiday") << QDate(2007, 5, 1) << mayVacation << false
                                                   << false << QString() << none << none << Holiday;
    QTest::newRow("vacation saturday, free days off")
        << QDate(2007, 5, 5) << mayVacation << false << false << QString() << none << none
        << Saturday;
    QTest::newRow("vacation saturday, free days on")
        << QDate(2007, 5, 5) << mayVacation << true << false << QString() << none << none
        << Vacation;
    QTest::newRow("sunday after a vacation saturday")
        << QDate(2007, 5, 6) << mayVacation << true << false << QString() << none << none << Sunday;
    QTest::newRow("vacation on a weekend holiday, free days on")
        << QDate(2007, 11, 17) << QStringList { QStringLiteral("17.11") } << true << false
        << QString() << none << none << Vacation;
    QTest::newRow("regular appointment on a holiday")
        << QDate(2007, 5, 8) << none << false << false << QStringLiteral("8.5.2007") << none << none
        << Regular;
    // The year of a regular date is not compared, so 8.5.2004 still marks 8 May 2007.
    QTest::newRow("regular appointment of another year")
        << QDate(2007, 5, 8) << none << false << false << QStringLiteral("8.5.2004") << none << none
        << Regular;
    QTest::newRow("regular over irregular")
        << QDate(2007, 5, 9) << none << false << false << QStringLiteral("9.5.2007")
        << QStringList { QStringLiteral("9.5.") } << none << Regular;
    // Spaces around an irregular entry still match.
    QTest::newRow("irregular set 1 on a holiday")
        << QDate(2007, 5, 8) << none << false << false << QString()
        << QStringList { QStringLiteral(" 8.5.  ") } << none << Set1;
    QTest::newRow("irregular set 2 over set 1")
        << QDate(2007, 5, 9) << none << false << false << QString()
        << QStringList { QStringLiteral("9.5.") } << QStringList { QStringLiteral("9.5.") } << Set2;
    // Irregular entries are compared without zero padding, so 09.05. matches nothing.
    QTest::newRow("irregular with leading zero marks nothing")
        << QDate(2007, 5, 9) << none << false << false << QString()
        << QStringList { QStringLiteral("09.05.") } << none << White;
    QTest::newRow("dekada weekday")
        << QDate(2007, 1, 15) << none << false << true << QString() << none << none << DecadeOrange;
    QTest::newRow("dekada weekend")
        << QDate(2007, 1, 13) << none << false << true << QString() << none << none << Saturday;
    QTest::newRow("dekada outside 11..20")
        << QDate(2007, 1, 22) << none << false << true << QString() << none << none << White;
    QTest::newRow("vacation inside the decade")
        << QDate(2007, 1, 15) << QStringList { QStringLiteral("15.1") } << false << true
        << QString() << none << none << Vacation;
}

void TestYearGrid::dayColours()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, vacation);
    QFETCH(bool, vacationOnFreeDays);
    QFETCH(bool, dekada);
    QFETCH(QString, regular);
    QFETCH(QStringList, set1);
    QFETCH(QStringList, set2);
    QFETCH(quint32, expected);

    WorkingWeekGridInputs in = inputs(2007, QDate(2007, 1, 1));
    in.vacationInForce = !vacation.isEmpty();
    in.vacationDays = vacation;
    in.vacationOnFreeDays = vacationOnFreeDays;
    in.display.Dekada = dekada;
    // Both regular switches and ZobrazitNep are on in every row, so only the row's data decides
    // whether appointments colour a day.
    in.showRegularDate = true;
    in.display.UkazatPravidelneTerminy = true;
    // Regular dates are kept per month and padded to 10 characters. An empty string becomes ten
    // spaces, which marks nothing, as the weekday row's White shows.
    in.regularDates[std::size_t(date.month())] = regular.leftJustified(10);
    in.display.ZobrazitNep = true;
    in.irregularDates = { set1, set2 };
    const YearGrid grid = buildWorkingWeekGrid(in);
    const int index = cellOf(grid, date);
    // A zero index would mean the date has no cell, so the colour comparison would read cell 0.
    QVERIFY(index > 0);
    QCOMPARE(cell(grid, index).back, expected);
}

void TestYearGrid::todayFramedAndWeekHighlighted()
{
    // Today is 9 April 2007 for both years, yet the 2010 grid also frames 9 April. Today is
    // therefore matched by day and month only, and exactly one cell is framed and bold.
    for (int year : { 2007, 2010 }) {
        const YearGrid grid = buildWorkingWeekGrid(inputs(year, QDate(2007, 4, 9)));
        int framed = 0;
        for (int i = 1; i <= grid.usedCells; ++i) {
            const GridCell& c = cell(grid, i);
            if (c.border) {
                ++framed;
                QCOMPARE(grid.dateOf(i), QDate(year, 4, 9)); // day and month only
                QVERIFY(c.bold);
            }
        }
        QCOMPARE(framed, 1);
        const QDate day(year, 4, 9);
        // The week highlight fills columns 8..11 of today's row, not the row a week later, and it
        // also fills the matching month and quarter boxes.
        for (int k = 8; k <= 11; ++k)
            QCOMPARE(cell(grid, rowCell(grid, day, k)).back, Week);
        QCOMPARE(cell(grid, rowCell(grid, day.addDays(7), 8)).back, White);
        QCOMPARE(grid.highlightedMonth, 4);
        QCOMPARE(grid.months[4].back, Week);
        QCOMPARE(grid.months[5].back, White);
        QCOMPARE(grid.quarters[2].back, Week);
        QCOMPARE(grid.quarters[1].back, White);
    }

    // Without BarevnyTyden and DnesniDen nothing is marked.
    WorkingWeekGridInputs in = inputs(2007);
    in.display.BarevnyTyden = false;
    in.display.DnesniDen = false;
    const YearGrid plain = buildWorkingWeekGrid(in);
    QCOMPARE(plain.highlightedMonth, 0);
    QCOMPARE(plain.months[4].back, White);
    const int today = cellOf(plain, QDate(2007, 4, 9));
    QVERIFY(!cell(plain, today).border);
    QVERIFY(!cell(plain, today).bold);
    // Column 9 stands for the week cells of today's row.
    QCOMPARE(cell(plain, rowCell(plain, QDate(2007, 4, 9), 9)).back, White);
}

void TestYearGrid::todayOnLeapDayInCommonYear()
{
    // 29 February has no cell in 2007, so no cell is framed and no week, month or quarter is
    // highlighted. Columns 8..11 are those with (i - 1) % 11 >= 7.
    const YearGrid grid = buildWorkingWeekGrid(inputs(2007, QDate(2008, 2, 29)));
    for (int i = 1; i <= grid.usedCells; ++i) {
        QVERIFY(!cell(grid, i).border);
        if ((i - 1) % 11 >= 7)
            QCOMPARE(cell(grid, i).back, White);
    }
    QCOMPARE(grid.highlightedMonth, 0);
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(grid.months[m].back, White);
    for (int q = 1; q <= 4; ++q)
        QCOMPARE(grid.quarters[q].back, White);

    // The leap year itself marks it.
    const YearGrid leap = buildWorkingWeekGrid(inputs(2008, QDate(2008, 2, 29)));
    QVERIFY(cell(leap, cellOf(leap, QDate(2008, 2, 29))).border);
    QCOMPARE(leap.highlightedMonth, 2);
}

void TestYearGrid::decadeEndsBold()
{
    // Today 9 April 2007 in a 2008 grid also makes 9 April 2008 bold, so the expected-bold rule
    // includes it.
    WorkingWeekGridInputs in = inputs(2008, QDate(2007, 4, 9));
    in.display.Dekada = true;
    const YearGrid grid = buildWorkingWeekGrid(in);
    for (int i = 1; i <= grid.usedCells; ++i) {
        const QDate date = grid.dateOf(i);
        if (!date.isValid())
            continue;
        // daysInMonth makes 29 February 2008 a month end, which is checked again below.
        const bool end = date.day() == 10 || date.day() == 20 || date.day() == date.daysInMonth();
        const bool today = date.day() == 9 && date.month() == 4;
        QVERIFY2(cell(grid, i).bold == (end || today), qPrintable(date.toString()));
    }
    QVERIFY(cell(grid, cellOf(grid, QDate(2008, 2, 29))).bold);
}

void TestYearGrid::figuresInCellsAndBoxes()
{
    // 2007, daily hours 8: the fund's texts land in the row cells and boxes.
    const YearGrid grid = buildWorkingWeekGrid(inputs(2007));
    // Row of 1..7 January: week 1, 4 working days (1 January is a holiday).
    QCOMPARE(cell(grid, 8).text, QStringLiteral("1"));
    // From 1..7 January, the 2nd to 5th are weekdays after the holiday and the 6th and 7th are a
    // weekend, giving 4.
    QCOMPARE(cell(grid, 9).text, QStringLiteral("4"));
    QVERIFY(cell(grid, 10).text.isEmpty());
    // Row of 8..14 January holds day 10: decade I. with 7 working days.
    QCOMPARE(cell(grid, 11 + 10).text, QStringLiteral("I."));
    QCOMPARE(cell(grid, 11 + 11).text, QStringLiteral("7"));
    // Monday 31 December 2007 is in ISO week 1.
    QCOMPARE(cell(grid, rowCell(grid, QDate(2007, 12, 31), 8)).text, QStringLiteral("1"));
    // January has 22 working days, and 22 * 8 = 176 hours.
    QCOMPARE(grid.months[1].Label10, QStringLiteral("22"));
    QCOMPARE(grid.months[1].Label11, QStringLiteral("176"));
    // 251 working days and 114 free days make up the 365 days of 2007.
    QCOMPARE(grid.status.workDays, QStringLiteral("251"));
    QCOMPARE(grid.status.freeDays, QStringLiteral("114"));
}

void TestYearGrid::workingWeekLegend_data()
{
    // Item 5 shows regular appointments when the switches are on and holidays otherwise. Both
    // switches change together in these rows.
    QTest::addColumn<bool>("irregular");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<QString>("fifthCaption");
    QTest::addColumn<quint32>("fifthColor");
    QTest::newRow("plain") << false << false << QStringLiteral("St.sv") << Holiday;
    QTest::newRow("appointments") << true << true << QStringLiteral("Pr. ter") << Regular;
}

void TestYearGrid::workingWeekLegend()
{
    QFETCH(bool, irregular);
    QFETCH(bool, regular);
    QFETCH(QString, fifthCaption);
    QFETCH(quint32, fifthColor);
    WorkingWeekGridInputs in = inputs(2007);
    in.display.ZobrazitNep = irregular;
    in.display.UkazatPravidelneTerminy = regular;
    const Legend legend = buildWorkingWeekGrid(in).legend;

    // The strip and print lists share visibility and captions. Items 2 and 4 stay hidden in the
    // working-week view, while items 1 and 3 follow ZobrazitNep.
    for (const auto* items : { &legend.strip, &legend.print }) {
        QCOMPARE((*items)[1].visible, irregular);
        QVERIFY(!(*items)[2].visible);
        QCOMPARE((*items)[3].visible, irregular);
        QVERIFY(!(*items)[4].visible);
        QCOMPARE((*items)[5].caption, fifthCaption);
        QCOMPARE((*items)[5].color, fifthColor);
        QCOMPARE((*items)[6].caption, QStringLiteral("Dov."));
        QCOMPARE((*items)[6].color, Vacation);
    }
    // The strip positions of items 5 and 6 do not depend on which items are visible.
    QCOMPARE(legend.strip[5].squareX, 3500);
    QCOMPARE(legend.strip[6].captionX, 4815);
    if (irregular) {
        QCOMPARE(legend.strip[1].caption, QStringLiteral("Porady         "));
        QCOMPARE(legend.strip[1].color, Set1);
        QCOMPARE(legend.strip[1].squareX, 200);
        QCOMPARE(legend.strip[3].captionX, 2150);
        QCOMPARE(legend.symbols[3].color, Set2);
    }
    // symbols keeps item 4 visible with its long caption even in the plain row, where regular
    // appointments are off.
    QVERIFY(legend.symbols[4].visible);
    QCOMPARE(legend.symbols[4].caption, QStringLiteral("Pravidelné termíny "));
    QCOMPARE(legend.symbols[5].caption, QStringLiteral("Státní svátek"));
    QCOMPARE(legend.symbols[6].caption, QStringLiteral("Plánovaná dovolená"));
}

void TestYearGrid::shiftLegendRightToLeft()
{
    // Cycle days are 1-based in the 57-element array. The eight days use kinds 1, 2, 3 and 5 and
    // leave kind 4 out. colors and names are indexed by kind, with index 0 unused.
    std::array<qint16, 57> cycle {};
    const int kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
    for (int d = 0; d < 8; ++d)
        cycle[std::size_t(d + 1)] = qint16(kinds[d]);
    const std::array<quint32, 6> colors { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
    const std::array<QString, 6> names { QString(), QStringLiteral("První směna"),
        QStringLiteral("Druhá směna"), QStringLiteral("Třetí směna"), QStringLiteral("Čvrtá směna"),
        QStringLiteral("Volný den") };
    const Legend legend = NastavUkazateleBarev_Nepretrzite(cycle, colors, names, Vacation);
    // Shift items are placed from item 3 leftwards in 800-twip steps: 2600, 1800, 1000. The run's
    // right end thus sits next to item 5 at 3500.
    QCOMPARE(legend.strip[3].squareX, 2600);
    QCOMPARE(legend.strip[3].captionX, 2950);
    QCOMPARE(legend.strip[2].squareX, 1800);
    QCOMPARE(legend.strip[1].squareX, 1000);
    QCOMPARE(legend.print[1].squareX, 1000);
    QVERIFY(!legend.strip[4].visible);
    QVERIFY(!legend.symbols[4].visible);
    // Strip captions are the first three letters of the name plus a dot, while symbols keep the
    // full name.
    QCOMPARE(legend.strip[1].caption, QStringLiteral("Prv."));
    QCOMPARE(legend.strip[5].caption, QStringLiteral("Vol."));
    QCOMPARE(legend.strip[5].squareX, 3500);
    QCOMPARE(legend.print[6].squareX, 4830);
    QCOMPARE(legend.strip[6].caption, QStringLiteral("Dov."));
    QCOMPARE(legend.strip[6].color, Vacation);
    QCOMPARE(legend.symbols[2].caption, QStringLiteral("Druhá směna"));
    QCOMPARE(legend.symbols[2].color, 0x80FFFFu);
    QCOMPARE(legend.symbols[6].caption, QStringLiteral("Plánovaná dovolená"));

    // An empty cycle shows only the free day and vacation items.
    const Legend empty = NastavUkazateleBarev_Nepretrzite({}, colors, names, Vacation);
    for (int k = 1; k <= 4; ++k)
        QVERIFY(!empty.strip[k].visible);
    QVERIFY(empty.strip[5].visible && empty.strip[6].visible);
}

void TestYearGrid::cellAtMapsTwipsToCells()
{
    const YearGrid grid = buildWorkingWeekGrid(inputs(2007));
    // Cell 1 spans x 660..974 and y 800..1024 at least. x 975 falls in the gap, and x 990 one row
    // down is column 2 of row 2, cell 13.
    QCOMPARE(grid.cellAt(660, 800), 1);
    QCOMPARE(grid.cellAt(660 + 314, 800 + 224), 1);
    QCOMPARE(grid.cellAt(660 + 315, 800), 0); // the gap between two cells
    QCOMPARE(grid.cellAt(990, 800 + 240), 13);
    // (7630, 800) is the first right-half cell, 31 * 11 + 1.
    QCOMPARE(grid.cellAt(7630, 800), 31 * 11 + 1);
    QCOMPARE(grid.cellAt(4500, 900), 0); // a month box
    QCOMPARE(grid.cellAt(660, 100), 0); // above the grid
}

QTEST_MAIN(TestYearGrid)
#include "tst_yeargrid.moc"
