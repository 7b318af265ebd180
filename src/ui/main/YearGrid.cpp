/*
 * Builds the plain year-grid model for the working-week and continuous-operation calendars. Each
 * builder starts from emptyGrid, computes the year's rows and figures through the rules library,
 * and passes them to layOut with a look function that picks each day cell's colour. layOut places
 * the rows, fills the cells and the month and quarter boxes, and records the month holding today's
 * week. Nahrej_qvartal then highlights that month, and fillMonthTexts and the legend builders
 * finish the model. cellAt and dateOf map a point or a cell back to a date.
 */
#include "ui/main/YearGrid.h"

#include "platform/Text.h"
#include "rules/Appointments.h"
#include "rules/DayMarks.h"
#include "rules/Numbers.h"
#include "rules/ShiftCycle.h"
#include "rules/ShiftYear.h"
#include "rules/WorkingWeekFund.h"

#include <algorithm>

using namespace GridGeometry;

namespace {

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 DecadeOrange = 0xC0E0FF;

struct Gaps {
    int afterMonth; // extra space below a month's last row
    int afterQuarter; // further space after March and September
    int quarterExtra; // added to the three month box heights
};
// The working-week quarterExtra of 100 equals the two gaps inside a quarter. Each gap is the 20
// left between a month box and the row pitch, plus afterMonth 30. So the quarter box ends at the
// bottom of its third month.
constexpr Gaps WorkingWeekGaps { 30, 30, 100 };
constexpr Gaps ShiftGaps { 20, 30, 90 };

void addHeaders(YearGrid& grid, quint32 saturday, quint32 sunday)
{
    static const char16_t* const dayNames[] = { u"Po", u"Út", u"St", u"Čt", u"Pá", u"So", u"Ne" };
    constexpr int topY = 320, lowY = 560, h = CellHeight;
    // Each half gets five titles and fifteen column heads, which makes twenty labels per half.
    grid.Lb2.reserve(2 * 20);
    for (int half = 0; half < 2; ++half) {
        const int base = half == 0 ? LeftBase : RightBase;
        auto title = [&](const QString& text, int x, int w) {
            GridLabel l;
            l.text = text;
            l.rect = { x, topY, w, h };
            l.bold = true;
            grid.Lb2.push_back(l);
        };
        auto head = [&](const QString& text, int x, int w, quint32 back = White) {
            GridLabel l;
            l.text = text;
            l.rect = { x, lowY, w, h };
            l.filled = true;
            l.back = back;
            grid.Lb2.push_back(l);
        };
        // Titles span several columns. "Dny" runs from the left edge of cell 1 to the right edge
        // of cell 7, width 2310 - 330 + 315 = 2295.
        title(
            QStringLiteral("Dny"), base + CellOffset[1], CellOffset[7] - CellOffset[1] + CellWidth);
        title(QStringLiteral("Týden"), base + CellOffset[8],
            CellOffset[9] - CellOffset[8] + CellWidth);
        title(QStringLiteral("Dekáda"), base + CellOffset[10],
            CellOffset[11] - CellOffset[10] + CellWidth);
        title(QStringLiteral("Měsíc"), MonthDaysX[half],
            MonthHoursX[half] - MonthDaysX[half] + BoxWidth);
        title(QStringLiteral("Čtvrtletí"), QuarterDaysX[half],
            QuarterHoursX[half] - QuarterDaysX[half] + BoxWidth);
        for (int k = 1; k <= 7; ++k) {
            // Only the Saturday and Sunday heads take the given colours; every other head is
            // white.
            const quint32 back = k == 6 ? saturday : k == 7 ? sunday : White;
            head(QString::fromUtf16(dayNames[k - 1]), base + CellOffset[k], CellWidth, back);
        }
        head(QStringLiteral("T"), base + CellOffset[8], CellWidth);
        head(QStringLiteral("D"), base + CellOffset[9], CellWidth);
        head(QStringLiteral("č."), base + CellOffset[10], CellWidth);
        head(QStringLiteral("d."), base + CellOffset[11], CellWidth);
        head(QStringLiteral("dnů"), MonthDaysX[half], BoxWidth);
        head(QStringLiteral("hodin"), MonthHoursX[half], BoxWidth);
        head(QStringLiteral("dnů"), QuarterDaysX[half], BoxWidth);
        head(QStringLiteral("hodin"), QuarterHoursX[half], BoxWidth);
    }
}

void addFixedLabels(YearGrid& grid)
{
    grid.Label14.text = QStringLiteral("Slovenské státní svátky ");
    grid.Label14.rect = { 240, 8700, 3600, 210 };
    grid.Label14.bold = true;
    // This caption starts hidden; the builders here leave it so.
    grid.Label14.visible = false;
    grid.Label14.align = Qt::AlignLeft | Qt::AlignVCenter;
    grid.Label3.text = QStringLiteral("www.lomvida.cz");
    grid.Label3.rect = { 10845, 8700, 3000, 210 };
    grid.Label3.bold = true;
    grid.Label3.align = Qt::AlignRight | Qt::AlignVCenter;
}

// Lays out the rows of the year and fills every cell; look(dayIndex, weekday, row)
// gives a day cell's back colour.
template <typename Look>
void layOut(YearGrid& grid, const std::vector<RowFigures>& rows, const Gaps& gaps, QDate today,
    bool dnesniDen, bool barevnyTyden, bool dekada, quint32 barvaAktTyden, Look look)
{
    // dayIndex counts days of the year from 0 across rows. cell counts the Lb1 positions already
    // used, and y is the top of the next row in twips.
    int dayIndex = 0;
    int y = FirstRowY;
    int cell = 0;
    int currentWeekMonth = 0;
    const int todayDay = today.isValid() ? today.day() : 0;
    const int todayMonth = today.isValid() ? today.month() : 0;
    int monthRows = 0;

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowFigures& row = rows[r];
        const int half = row.month <= 6 ? 0 : 1;
        const int base = half == 0 ? LeftBase : RightBase;
        const bool monthStarts = row.firstDay == 1;
        if (monthStarts) {
            // July starts the right half. The cells used so far become CellMonth[0], the end of
            // the left half, and the rows go back to the top.
            if (row.month == 7) {
                grid.CellMonth[0] = cell;
                y = FirstRowY;
            }
            MonthBox& box = grid.months[row.month];
            box.top = y;
            box.half = half;
            monthRows = 0;
        }
        ++monthRows;
        // Blank cells before day 1 of January and July get month 0 in CellMonth. Blanks in any
        // other row keep the row's month.
        const bool leadingBlank = monthStarts && (row.month == 1 || row.month == 7);
        const bool isCurrentWeek
            = row.month == todayMonth && todayDay >= row.firstDay && todayDay <= row.lastDay;
        const int lastDayOfMonth = QDate(grid.year, row.month, 1).daysInMonth();

        for (int k = 1; k <= CellsPerRow; ++k) {
            const int index = cell + k;
            if (index > CellCount)
                break; // a year never needs more; guards a broken row list
            GridCell& c = grid.Lb1[std::size_t(index)];
            // Every cell of a laid-out row is shown, blank ones included with empty text. Cells
            // past the last row stay hidden, as the fresh grid made them.
            c.hidden = false;
            c.x = base + CellOffset[k];
            c.y = y;
            if (k <= 7) {
                // Example: a row with firstDay 1 and firstColumn 3 puts day 1 in column 3. Columns
                // 1 and 2 give days -1 and 0, and hasDay is false there.
                const int day = row.firstDay + (k - row.firstColumn);
                const bool hasDay = k >= row.firstColumn && day <= row.lastDay;
                grid.CellMonth[std::size_t(index)]
                    = (!hasDay && leadingBlank && k < row.firstColumn) ? 0 : row.month;
                if (!hasDay)
                    continue;
                c.text = QString::number(day);
                // The day's index in the year is the row's starting index plus its offset in the
                // row. So look receives 0 for 1 January when the rows begin with January.
                c.back = look(dayIndex + (day - row.firstDay), k, row);
                if (dnesniDen && day == todayDay && row.month == todayMonth) {
                    c.border = true;
                    c.bold = true;
                }
                // With decades on, days 10 and 20 and the month's last day are bold as decade
                // ends.
                if (dekada && (day == 10 || day == 20 || day == lastDayOfMonth))
                    c.bold = true;
            } else {
                // Columns 8 to 11 are summaries with CellMonth 0. The current-week colour is put
                // on these cells, not on the day cells.
                grid.CellMonth[std::size_t(index)] = 0;
                if (barevnyTyden && isCurrentWeek)
                    c.back = barvaAktTyden;
                // Column 8 holds the ISO week and 9 the row's day count. Columns 10 and 11 hold
                // the decade label and its day count, filled only on the row that closes a decade.
                if (k == 8)
                    c.text = QString::number(row.isoWeek);
                else if (k == 9)
                    c.text = QString::number(row.days);
                else if (row.closesDecade)
                    c.text = k == 10 ? row.decadeLabel : QString::number(row.decadeDays);
            }
        }
        if (barevnyTyden && isCurrentWeek)
            currentWeekMonth = row.month;
        dayIndex += row.lastDay - row.firstDay + 1;
        cell += CellsPerRow;
        y += RowPitch;

        const bool monthEnds = r + 1 == rows.size() || rows[r + 1].month != row.month;
        if (monthEnds) {
            MonthBox& box = grid.months[row.month];
            // A box spans its rows minus the 20-twip gap after the last one: five rows give 5 *
            // 240 - 20 = 1180.
            box.height = monthRows * RowPitch - 20;
            y += gaps.afterMonth;
            if (row.month == 3 || row.month == 9)
                y += gaps.afterQuarter;
            // At months 3, 6, 9 and 12 the quarter box takes the top of its first month and the
            // sum of the three heights plus quarterExtra. The rows must come in month order so
            // that the two earlier boxes are already filled.
            if (row.month % 3 == 0) {
                const int q = row.month / 3;
                QuarterBox& quarter = grid.quarters[q];
                quarter.half = half;
                quarter.top = grid.months[row.month - 2].top;
                quarter.height = grid.months[row.month - 2].height
                    + grid.months[row.month - 1].height + box.height + gaps.quarterExtra;
            }
        }
    }
    // cell can only exceed CellCount on a broken row list, since the inner loop stops there.
    grid.usedCells = std::min(cell, CellCount);
    // Without a July row, the whole grid counts as the left half.
    if (grid.CellMonth[0] == 0)
        grid.CellMonth[0] = grid.usedCells;
    grid.highlightedMonth = currentWeekMonth;
}

YearGrid emptyGrid(int year, int viewMode, quint32 saturday, quint32 sunday)
{
    // The grid has only names, numerals, headers and fixed labels. Every cell is hidden and every
    // box white until layOut and Nahrej_qvartal run.
    YearGrid grid;
    grid.year = year;
    grid.viewMode = viewMode;
    for (int m = 1; m <= 12; ++m)
        grid.months[m].name = monthNameCaps(m);
    for (int q = 1; q <= 4; ++q)
        grid.quarters[q].numeral = QString::number(q) + u'.';
    addHeaders(grid, saturday, sunday);
    addFixedLabels(grid);
    return grid;
}

void fillMonthTexts(YearGrid& grid, const YearFigures& figures)
{
    // Copies the preformatted texts of months 1..12 and quarters 1..4, and the status figures.
    // Both the working-week fund and the shift year are passed here.
    for (int m = 1; m <= 12; ++m) {
        const MonthFigures& f = figures.months[m];
        MonthBox& box = grid.months[m];
        box.Label10 = f.daysText;
        box.Label11 = f.hoursText;
        box.Label21 = f.hoursWithHolidaysText;
        box.Label15 = f.vacationText;
        box.Label16 = f.vacationHoursText;
    }
    for (int q = 1; q <= 4; ++q) {
        const QuarterFigures& f = figures.quarters[q];
        QuarterBox& box = grid.quarters[q];
        box.Label12 = f.daysText;
        box.Label13 = f.hoursText;
        box.Label23 = f.hoursWithHolidaysText;
    }
    grid.status = figures.status;
}

// Days named by texts that the rule might accept; the rule itself decides.
DayMarks regularCandidates(const std::array<QString, 13>& regularDates, int year)
{
    DayMarks marks;
    for (int m = 1; m <= 12; ++m) {
        // Each text is read as day then month: "15.3." splits into "15", "3" and an empty part,
        // giving 15 March of the shown year. The month comes from the text, not from the slot m.
        // Texts with fewer than two parts, and invalid dates such as "31.2.", are skipped.
        const QStringList parts = trimmedField(regularDates[m]).split(u'.');
        if (parts.size() < 2)
            continue;
        const QDate date(year, parts[1].toInt(), parts[0].toInt());
        if (date.isValid() && isRegularAppointmentDay(regularDates, date.day(), date.month()))
            marks.set(std::size_t(date.dayOfYear() - 1));
    }
    return marks;
}

DayMarks irregularMarks(const QStringList& setDates, int year)
{
    DayMarks marks;
    for (const QString& stored : setDates) {
        const QString text = trimmedField(stored);
        // Only texts ending in a dot count, and the key is the text without that dot. A negative
        // index from dayIndexOfKey means the key names no day of this year.
        if (!text.endsWith(u'.'))
            continue;
        const int index = dayIndexOfKey(QStringView(text).chopped(1), year);
        if (index < 0)
            continue;
        // The date is rebuilt from the index so that isIrregularDay gets a day and a month.
        const QDate date = QDate(year, 1, 1).addDays(index);
        if (isIrregularDay(setDates, date.day(), date.month()))
            marks.set(std::size_t(index));
    }
    return marks;
}

} // namespace

TwipRect MonthBox::nameRect() const
{
    // The name box is as tall as the month box but no taller than MonthNameHeight: a month 1180
    // high gives 1100.
    return { GridGeometry::MonthNameX[half], top, GridGeometry::MonthNameWidth,
        std::min(GridGeometry::MonthNameHeight, height) };
}

TwipRect QuarterBox::numeralRect() const
{
    // The numeral box sits 120 below the quarter's top, in its days column, and is 600 high.
    return { GridGeometry::QuarterDaysX[half], top + 120, GridGeometry::BoxWidth, 600 };
}

int YearGrid::cellAt(int x, int y) const
{
    // Rows are 240 apart and cells 330 apart, so a coarse search is cheap and exact.
    for (int i = 1; i <= usedCells; ++i) {
        const GridCell& c = Lb1[std::size_t(i)];
        if (!c.hidden && x >= c.x && x < c.x + CellWidth && y >= c.y && y < c.y + CellHeight)
            return i;
    }
    return 0;
}

QDate YearGrid::dateOf(int index) const
{
    if (index < 1 || index > CellCount)
        return {};
    const GridCell& c = Lb1[std::size_t(index)];
    const int month = CellMonth[std::size_t(index)];
    // Only shown day columns (position 0..6 in the row) with a month and a number give a date.
    // Index 12, for example, is column 0 of the second row.
    if (c.hidden || month == 0 || c.text.isEmpty() || (index - 1) % CellsPerRow >= 7)
        return {};
    return QDate(year, month, c.text.toInt());
}

void Nahrej_qvartal(YearGrid& grid, int month, quint32 highlightColor)
{
    // Month 5 gives quarter (5 - 1) / 3 + 1 = 2. A month outside 1..12 gives quarter 0, so every
    // box turns white and highlightedMonth becomes 0.
    const int quarter = month >= 1 && month <= 12 ? (month - 1) / 3 + 1 : 0;
    for (int m = 1; m <= 12; ++m)
        grid.months[m].back = m == month ? highlightColor : White;
    for (int q = 1; q <= 4; ++q)
        grid.quarters[q].back = q == quarter ? highlightColor : White;
    grid.highlightedMonth = quarter ? month : 0;
}

QString monthNameCaps(int month)
{
    static const char16_t* const names[] = { u"LEDEN", u"ÚNOR", u"BŘEZEN", u"DUBEN", u"KVĚTEN",
        u"ČERVEN", u"ČERVENEC", u"SRPEN", u"ZÁŘÍ", u"ŘÍJEN", u"LISTOPAD", u"PROSINEC" };
    // Months outside 1..12 give an empty string.
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

void NastavUkazateleBarev_Vymazat(Legend& legend)
{
    // Items 5 and 6 are left as they are.
    for (int i = 1; i <= 4; ++i) {
        legend.strip[i].visible = false;
        legend.print[i].visible = false;
        legend.symbols[i].visible = false;
    }
}

namespace {

// The legends as the window is designed, before a view fills them.
Legend designedLegend()
{
    Legend legend;
    static const char16_t* const shortNames[] = { u"1.", u"2.", u"3.", u"4.", u"Vol.", u"Dov." };
    static const char16_t* const longNames[] = { u"První směna", u"Druhá směna ", u"Třetí směna ",
        u"Čtvrtá směna ", u"Volný den", u"Plánovaná dovolená" };
    for (int i = 1; i <= 6; ++i) {
        legend.strip[i].caption = QString::fromUtf16(shortNames[i - 1]);
        legend.print[i].caption = legend.strip[i].caption;
        legend.symbols[i].caption = QString::fromUtf16(longNames[i - 1]);
        legend.strip[i].visible = legend.print[i].visible = legend.symbols[i].visible = true;
    }
    // Only items 5 and 6 get designed positions; items 1..4 keep 0 until a view places them.
    legend.strip[5].squareX = 3500;
    legend.strip[5].captionX = 3855;
    legend.strip[6].squareX = 4440;
    legend.strip[6].captionX = 4815;
    legend.print[5].squareX = 3960;
    legend.print[5].captionX = 4335;
    legend.print[6].squareX = 4830;
    legend.print[6].captionX = 5265;
    return legend;
}

} // namespace

Legend NastavUkazateleBarev_Pracovni(const WorkingWeekGridInputs& in)
{
    Legend legend = designedLegend();
    NastavUkazateleBarev_Vymazat(legend);
    // With irregular sets shown, items 1 and 3 of all three legends take the two sets' colours and
    // names. Their squares sit at 200 and 1800, with captions 350 to the right. Items 2 and 4 of
    // the strip and print legends stay hidden.
    if (in.display.ZobrazitNep) {
        const int items[2] = { 1, 3 };
        const int squares[2] = { 200, 1800 };
        for (int set = 0; set < 2; ++set) {
            const int i = items[set];
            for (auto* items : { &legend.strip, &legend.print, &legend.symbols }) {
                LegendItem& item = (*items)[i];
                item.visible = true;
                item.color = in.irregularColors[set];
                item.caption = in.irregularSetNames[set];
                item.squareX = squares[set];
                item.captionX = squares[set] + 350;
            }
        }
    }
    for (auto* items : { &legend.strip, &legend.print }) {
        LegendItem& item = (*items)[5];
        // Item 5 of the strip and print legends shows regular appointments when those are shown,
        // else state holidays. Item 6 shows vacation.
        item.color = in.display.UkazatPravidelneTerminy ? in.colors.BarvaPravTermin
                                                        : in.colors.BarvaStSvatek;
        item.caption = in.display.UkazatPravidelneTerminy ? QStringLiteral("Pr. ter")
                                                          : QStringLiteral("St.sv");
        (*items)[6].color = in.colors.BarvaDovolena;
        (*items)[6].caption = QStringLiteral("Dov.");
    }
    // The symbol legend lists regular appointments, holidays and vacation as items 4, 5 and 6
    // whatever the switches.
    legend.symbols[4].visible = true;
    legend.symbols[4].color = in.colors.BarvaPravTermin;
    legend.symbols[4].caption = QStringLiteral("Pravidelné termíny ");
    legend.symbols[5].color = in.colors.BarvaStSvatek;
    legend.symbols[5].caption = QStringLiteral("Státní svátek");
    legend.symbols[6].color = in.colors.BarvaDovolena;
    legend.symbols[6].caption = QStringLiteral("Plánovaná dovolená");
    return legend;
}

Legend NastavUkazateleBarev_Nepretrzite(const std::array<qint16, 57>& shiftCycle,
    const std::array<quint32, 6>& shiftColors, const std::array<QString, 6>& shiftNames,
    quint32 barvaDovolena)
{
    Legend legend = designedLegend();
    NastavUkazateleBarev_Vymazat(legend);
    // The cycle is read from day 1 to its first 0 or day 56, and each kind 1..5 met there makes
    // its item visible in all three legends. Item 5 is visible in any case, since clearing hides
    // only items 1..4.
    for (int d = 1; d <= 56 && shiftCycle[std::size_t(d)] != 0; ++d) {
        const int kind = shiftCycle[std::size_t(d)];
        if (kind < 1 || kind > 5)
            continue; // a damaged record: no such item
        legend.strip[kind].visible = legend.print[kind].visible = legend.symbols[kind].visible
            = true;
    }
    for (int k = 1; k <= 5; ++k) {
        const QString name = shiftNames[std::size_t(k)];
        // Short captions are the first three letters and a dot: "Noční" gives "Noč.".
        const QString shortName = name.left(3) + u'.';
        legend.strip[k].color = legend.print[k].color = legend.symbols[k].color
            = shiftColors[std::size_t(k)];
        legend.strip[k].caption = legend.print[k].caption = shortName;
        legend.symbols[k].caption = name;
    }
    legend.strip[6].color = legend.print[6].color = legend.symbols[6].color = barvaDovolena;
    // Visible items 4 down to 1 are placed right to left from 2600, 800 apart, in the strip and
    // print legends. With items 1, 2 and 3 visible, item 3 sits at 2600, 2 at 1800 and 1 at 1000,
    // each caption 350 right of its square.
    int x = 2600;
    for (int k = 4; k >= 1; --k) {
        if (!legend.strip[k].visible)
            continue;
        for (auto* items : { &legend.strip, &legend.print }) {
            (*items)[k].squareX = x;
            (*items)[k].captionX = x + 350;
        }
        x -= 800;
    }
    return legend;
}

YearGrid buildWorkingWeekGrid(const WorkingWeekGridInputs& in)
{
    // Saturday and Sunday colour the headers here and, through look, the weekend cells.
    YearGrid grid = emptyGrid(in.year, 0, in.colors.BarvaSobota, in.colors.BarvaNedele);
    grid.caption = QStringLiteral("Lomvida pro rok: ") + QString::number(in.year);
    grid.holidays = in.holidays;

    FundInputs fundIn;
    fundIn.year = in.year;
    fundIn.holidays = in.holidays;
    fundIn.vacationDays = in.vacationDays;
    fundIn.vacationInForce = in.vacationInForce;
    fundIn.workHours = in.workHours;
    fundIn.countWorkedDaysOnly = in.countWorkedDaysOnly;
    fundIn.stSvatky = in.display.StSvatky;
    fundIn.pocitatDovolenou = in.display.PocitatDovolenou;
    fundIn.zobrazeniDekady = in.display.ZobrazeniDekady;
    fundIn.locale = regionalLocale();
    const WorkingWeekFund fund = ComputeWorkingWeekFund(fundIn);

    // All marks are indexed by day of the year - 1. A source that is switched off gives empty
    // marks, so its test stays false.
    const DayMarks holidays = holidayMarks(in.holidays, in.year);
    const DayMarks vacation
        = in.vacationInForce ? dayKeyMarks(in.vacationDays, in.year) : DayMarks {};
    const DayMarks set1
        = in.display.ZobrazitNep ? irregularMarks(in.irregularDates[0], in.year) : DayMarks {};
    const DayMarks set2
        = in.display.ZobrazitNep ? irregularMarks(in.irregularDates[1], in.year) : DayMarks {};
    const DayMarks regular = in.showRegularDate && in.display.UkazatPravidelneTerminy
        ? regularCandidates(in.regularDates, in.year)
        : DayMarks {};

    // Each later rule overrides the earlier ones.
    auto look = [&](int dayIndex, int weekday, const RowFigures& row) {
        const std::size_t i = std::size_t(dayIndex);
        const bool weekend = weekday >= 6;
        // day serves only the decade test: days 11..20 on workdays get the decade colour.
        const int day = row.firstDay + (weekday - row.firstColumn);
        quint32 back = weekday == 6 ? in.colors.BarvaSobota
            : weekday == 7          ? in.colors.BarvaNedele
                                    : White;
        if (!weekend && in.display.Dekada && day >= 11 && day <= 20)
            back = DecadeOrange;
        if (!weekend && vacation.test(i))
            back = in.colors.BarvaDovolena;
        // Example: a Tuesday that is both vacation and a holiday ends with the holiday colour. A
        // Saturday in vacation takes the vacation colour only with vacationOnFreeDays.
        if (holidays.test(i))
            back = in.colors.BarvaStSvatek;
        if (weekend && vacation.test(i) && in.vacationOnFreeDays)
            back = in.colors.BarvaDovolena;
        if (set1.test(i))
            back = in.irregularColors[0];
        if (set2.test(i))
            back = in.irregularColors[1];
        if (regular.test(i))
            back = in.colors.BarvaPravTermin;
        return back;
    };
    grid.today = in.today;
    grid.vacationDays = vacation;
    grid.regularDays = regular;
    grid.irregularDays = { set1, set2 };
    layOut(grid, fund.rows, WorkingWeekGaps, in.today, in.display.DnesniDen,
        in.display.BarevnyTyden, in.display.Dekada, in.colors.BarvaAktTyden, look);
    // This call must follow layOut, which sets highlightedMonth to the month of today's week. A
    // zero there leaves all boxes white.
    Nahrej_qvartal(grid, grid.highlightedMonth, in.colors.BarvaAktTyden);
    fillMonthTexts(grid, fund);
    grid.legend = NastavUkazateleBarev_Pracovni(in);
    return grid;
}

YearGrid buildShiftGrid(const ShiftGridInputs& in)
{
    // The shift figures decide every day cell's colour, so Saturday and Sunday reach only the "So"
    // and "Ne" headers.
    YearGrid grid = emptyGrid(in.year, 1, in.colors.BarvaSobota, in.colors.BarvaNedele);
    grid.caption
        = QStringLiteral("Kalendář nepřetržitého provozu pro rok: ") + QString::number(in.year);
    grid.holidays = in.holidays;
    grid.shiftCycle = in.shiftCycle;
    grid.cycleLength = cycleLengthOf(in.shiftCycle);
    grid.yearCycleStartIndex = in.yearCycleStartIndex;

    ShiftInputs shiftIn;
    shiftIn.year = in.year;
    shiftIn.shiftCycle = in.shiftCycle;
    shiftIn.cycleLength = grid.cycleLength;
    shiftIn.yearCycleStartIndex = in.yearCycleStartIndex;
    shiftIn.shiftColors = in.shiftColors;
    shiftIn.shiftHours = in.shiftHours;
    shiftIn.workHours = in.workHours;
    shiftIn.weekendHoursDiffer = in.weekendHoursDiffer;
    shiftIn.showHolidays = in.showHolidays;
    shiftIn.countWorkedDaysOnly = in.countWorkedDaysOnly;
    shiftIn.vacationInForce = in.vacationInForce;
    shiftIn.vacationDays = in.vacationDays;
    shiftIn.holidays = in.holidays;
    shiftIn.holidayColor = in.colors.BarvaStSvatek;
    shiftIn.vacationColor = in.colors.BarvaDovolena;
    shiftIn.zobrazeniDekady = in.display.ZobrazeniDekady;
    shiftIn.pocitatDovolenou = in.display.PocitatDovolenou;
    shiftIn.locale = regionalLocale();
    shiftIn.changes = in.changes;
    const ShiftYear shift = ComputeShiftYear(shiftIn);

    auto look = [&](int dayIndex, int, const RowFigures&) {
        const std::size_t i = std::size_t(dayIndex);
        // Days past the computed colours are white.
        return i < shift.dayColors.size() ? shift.dayColors[i] : White;
    };
    grid.today = in.today;
    // Only vacation is recorded for readers here; the regular and irregular marks stay empty in
    // this view.
    if (in.vacationInForce)
        grid.vacationDays = dayKeyMarks(in.vacationDays, in.year);
    layOut(grid, shift.rows, ShiftGaps, in.today, in.display.DnesniDen, in.display.BarevnyTyden,
        in.display.Dekada, in.colors.BarvaAktTyden, look);
    Nahrej_qvartal(grid, grid.highlightedMonth, in.colors.BarvaAktTyden);
    fillMonthTexts(grid, shift);
    // Changed days are marked after layOut, since dateOf needs the filled cells and CellMonth to
    // map each cell to its day of the year.
    if (shift.changedDays.any()) {
        grid.changes = in.changes;
        for (int i = 1; i <= grid.usedCells; ++i) {
            const QDate date = grid.dateOf(i);
            if (date.isValid() && shift.changedDays.test(std::size_t(date.dayOfYear() - 1)))
                grid.Lb1[std::size_t(i)].changed = true;
        }
    }
    grid.legend = NastavUkazateleBarev_Nepretrzite(
        in.shiftCycle, in.shiftColors, in.shiftNames, in.colors.BarvaDovolena);
    return grid;
}
