/*
 * Builds the plain month-overview model that the table widget and its screen-reader texts read.
 * buildMonthOverview opens a second, read-only Session beside the main one and walks its user
 * list, skipping hidden file names. For each readable user it builds that user's year grid from
 * the same drawing inputs as the calendar, and monthRowFromGrid cuts the month out of that grid.
 * finishMonthOverview must run after every row is in, because it counts the working users per day
 * from the finished rows and sets the header colours and holiday names. The text helpers give a
 * cell's spoken name and the table heading.
 */
#include "ui/main/MonthOverview.h"

#include "core/Session.h"
#include "rules/ShiftCycle.h"
#include "ui/main/DrawingInputs.h"
#include "ui/main/YearGridAccessible.h"

#include <QFileInfo>

namespace {

// Indexed by month - 1; monthHeading rejects months outside 1..12 before indexing.
const char16_t* const MonthNames[] = { u"leden", u"únor", u"březen", u"duben", u"květen", u"červen",
    u"červenec", u"srpen", u"září", u"říjen", u"listopad", u"prosinec" };

// Cells of the month's days in the grid, by day (index 0 unused).
std::array<int, 32> cellsOfMonth(const YearGrid& grid, int month)
{
    // Zero-initialised, so a day whose cell is not found keeps 0, the grid's unused index.
    std::array<int, 32> cells {};
    // Grid cells are 1-based up to usedCells. A cell is taken only when its CellMonth tag and its
    // own computed date both name this month, so a cell whose tag and date disagree is left out.
    for (int i = 1; i <= grid.usedCells; ++i) {
        if (grid.CellMonth[std::size_t(i)] != month)
            continue;
        const QDate date = grid.dateOf(i);
        if (date.isValid() && date.month() == month)
            cells[std::size_t(date.day())] = i;
    }
    return cells;
}

// Takes the kind planned by the cycle, then lets workedKind apply the user's recorded changes.
// Kinds 1..5 get the strip caption as the cell text and the symbol caption as the spoken name.
// Vacation replaces only the text, so the kind stays. Only kinds 1..4 off vacation count as
// working; for example, kind 3 on vacation shows "Dov." and works stays false.
void fillShiftDay(MonthDay& day, const YearGrid& grid)
{
    const int planned = shiftKindOf(
        grid.shiftCycle, day.date, grid.yearCycleStartIndex, cycleLengthOf(grid.shiftCycle));
    day.kind = workedKind(grid.changes, day.date, planned);
    if (day.kind >= 1 && day.kind <= 5) {
        day.text = grid.legend.strip[std::size_t(day.kind)].caption;
        day.name = grid.legend.symbols[std::size_t(day.kind)].caption.trimmed();
    }
    if (day.vacation)
        day.text = QStringLiteral("Dov.");
    day.works = day.kind >= 1 && day.kind <= 4 && !day.vacation;
}

// Precedence is vacation, then public holiday, then weekend, so a Saturday that is a holiday
// becomes Holiday. dayOfWeek() >= 6 is Saturday or Sunday in QDate's numbering. On vacation the
// name stays empty here, and monthRowFromGrid later sets it to "dovolená".
void fillWorkingWeekDay(MonthDay& day)
{
    if (day.vacation) {
        day.weekKind = WeekDayKind::Vacation;
        day.text = QStringLiteral("Dov.");
    } else if (day.holiday) {
        day.weekKind = WeekDayKind::Holiday;
        day.name = QStringLiteral("státní svátek");
    } else if (day.date.dayOfWeek() >= 6) {
        day.weekKind = WeekDayKind::Weekend;
        day.name = QStringLiteral("volný den");
    } else {
        day.weekKind = WeekDayKind::WorkingDay;
        day.name = QStringLiteral("pracovní den");
    }
    day.works = day.weekKind == WeekDayKind::WorkingDay;
}

} // namespace

int MonthOverview::todayColumn() const
{
    // 0-based column: today being 24 December of the overview's year and month gives 23; any other
    // month gives -1.
    return today.year() == year && today.month() == month ? today.day() - 1 : -1;
}

MonthRow monthRowFromGrid(const YearGrid& grid, int month)
{
    MonthRow row;
    // View mode 1 is the shift view; buildMonthOverview picks it only for users with a shift
    // cycle.
    row.shifts = grid.viewMode == 1;
    const std::array<int, 32> cells = cellsOfMonth(grid, month);
    const int dayCount = QDate(grid.year, month, 1).daysInMonth();
    row.days.reserve(std::size_t(dayCount));
    for (int d = 1; d <= dayCount; ++d) {
        MonthDay day;
        day.date = QDate(grid.year, month, d);
        // The background and the change mark are taken straight from the user's own grid cell, so
        // the table shows the same colour and mark as that calendar.
        const GridCell& cell = grid.Lb1[std::size_t(cells[std::size_t(d)])];
        day.back = cell.back;
        day.changed = cell.changed;
        // The vacation bitset is indexed by 0-based day of the year; for example, 1 February is
        // bit 31.
        day.vacation = grid.vacationDays.test(std::size_t(day.date.dayOfYear() - 1));
        day.holiday = grid.holidays.isDayOff(d, month);
        if (row.shifts)
            fillShiftDay(day, grid);
        else
            fillWorkingWeekDay(day);
        // Vacation is appended to any name already set, as in "První směna, dovolená", or becomes
        // the whole name on a working-week day.
        if (day.vacation)
            day.name = day.name.isEmpty() ? QStringLiteral("dovolená")
                                          : day.name + QStringLiteral(", dovolená");
        if (day.changed)
            day.name += QStringLiteral(", změna");
        row.days.push_back(std::move(day));
    }
    // The month boxes are indexed 1..12. Their day and hour labels are copied as text, trimmed,
    // and are not recomputed.
    const MonthBox& box = grid.months[std::size_t(month)];
    row.shiftDays = box.Label10.trimmed();
    row.hours = box.Label11.trimmed();
    row.palette = grid.legend.strip;
    // Palette names 1..6 are filled; index 0 is left empty, and 6 is the vacation entry.
    for (std::size_t k = 1; k <= 6; ++k)
        row.paletteNames[k] = grid.legend.symbols[k].caption.trimmed();
    return row;
}

void finishMonthOverview(MonthOverview& overview, const HolidayTable& holidays, quint32 saturday,
    quint32 sunday, quint32 holiday)
{
    // All three per-day vectors are reassigned, so calling this again on the same overview does
    // not add to old counts.
    const int count = overview.dayCount;
    overview.headerBack.assign(std::size_t(count), 0xFFFFFF);
    overview.holidayNames.assign(std::size_t(count), QString());
    overview.working.assign(std::size_t(count), 0);
    for (int d = 1; d <= count; ++d) {
        const std::size_t i = std::size_t(d - 1);
        const int weekday = overview.dateOf(d).dayOfWeek();
        // The holiday colour is applied after the weekend colour, so it wins. A listed holiday
        // that is not a day off still gets its name but keeps the weekend or white header.
        if (weekday == 6)
            overview.headerBack[i] = saturday;
        else if (weekday == 7)
            overview.headerBack[i] = sunday;
        const int slot = holidays.find(d, overview.month);
        if (slot >= 0) {
            overview.holidayNames[i] = holidays.shownName(slot).trimmed();
            if (holidays.isDayOff(d, overview.month))
                overview.headerBack[i] = holiday;
        }
        // Rows of unreadable users have no days, and the size check skips them, so they never add
        // to a day's count.
        for (const MonthRow& row : overview.rows)
            if (i < row.days.size() && row.days[i].works)
                ++overview.working[i];
    }
}

MonthOverview buildMonthOverview(
    const Session& main, int year, int month, const QSet<QString>& hiddenUsers)
{
    MonthOverview overview;
    overview.year = year;
    overview.month = month;
    overview.today = main.today();
    overview.dayCount = QDate(year, month, 1).daysInMonth();

    // A separate reader Session, so reading every user's file leaves the main session's shown user
    // and data as they are.
    Session reader(main.platform);
    reader.openReadOnlyBeside(main);
    const QString shownPath = main.store.UserFilePath;
    for (int p = 0; p < reader.store.UserNames.size(); ++p) {
        const QString key = QFileInfo(reader.store.filePathAt(p)).fileName();
        if (hiddenUsers.contains(key)) {
            ++overview.hiddenCount;
            continue;
        }
        // A non-empty note means this user's file could not be read. The row then carries only the
        // note, with no days or sums.
        const QString note = reader.readUserAt(p, year);
        MonthRow row;
        if (note.isEmpty()) {
            // The mode is chosen per user, so users with and without a shift cycle can sit in the
            // same overview.
            const int mode = reader.hasShiftCycle() ? 1 : 0;
            row = monthRowFromGrid(buildGrid(drawingInputs(reader, mode)), month);
        } else {
            row.note = note;
        }
        row.user = trimBlanks(reader.store.UserNames.at(p));
        row.key = key;
        row.position = p;
        // shownPosition is an index into rows, which skip hidden users, not the list position p.
        // For example, with users A, B, C, where A is hidden and B is shown, it is 0 while B's
        // position is 1.
        if (!shownPath.isEmpty() && reader.store.UserFilePath == shownPath)
            overview.shownPosition = int(overview.rows.size());
        overview.rows.push_back(std::move(row));
    }
    const DayColors& colors = main.settings.colors;
    overview.colors = colors;
    // Holidays and day colours come from the main session for every row, not from each user's own
    // settings.
    finishMonthOverview(overview, holidaysForYear(main.holidayRules(), year), colors.BarvaSobota,
        colors.BarvaNedele, colors.BarvaStSvatek);
    return overview;
}

QString czechDayDate(QDate date)
{
    // Drops the first space-separated word, the weekday, so the example becomes "24. prosince
    // 2026".
    const QString full = longCzechDate(date); // "čtvrtek 24. prosince 2026"
    return full.section(u' ', 1);
}

QString monthCellName(const MonthOverview& overview, int row, int day)
{
    // Out-of-range cells get an empty name, which is what an invalid accessible cell reports.
    if (row < 0 || row >= int(overview.rows.size()) || day < 1 || day > overview.dayCount)
        return {};
    const MonthRow& r = overview.rows[std::size_t(row)];
    QString name = r.user + QStringLiteral(", ") + czechDayDate(overview.dateOf(day));
    // An unreadable user's cell says the note instead of any day details.
    if (!r.note.isEmpty())
        return name + QStringLiteral(", ") + r.note;
    const MonthDay& d = r.days[std::size_t(day - 1)];
    if (!d.name.isEmpty())
        name += QStringLiteral(", ") + d.name;
    const QString holiday = overview.holidayNames[std::size_t(day - 1)];
    if (!holiday.isEmpty())
        name += QStringLiteral(", ") + holiday;
    // ", dnes" always comes last, after the day's meaning and the holiday name.
    if (overview.dateOf(day) == overview.today)
        name += QStringLiteral(", dnes");
    return name;
}

QString monthHeading(int year, int month)
{
    if (month < 1 || month > 12)
        return {};
    return QStringLiteral("Směny – ") + QString::fromUtf16(MonthNames[month - 1]) + u' '
        + QString::number(year);
}
