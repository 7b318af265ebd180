/*
 * Builds one year's day colours, day kinds and worked-day and hour figures from the shift cycle,
 * shift changes, holidays and vacation. A single pass walks the rows in order, with running state
 * that crosses rows: the cycle day, the day's index in the year, the decade count, the month's
 * shift counts and the quarter sums. Row counts flow into the month at its last row, months into
 * quarters after months 3, 6, 9 and 12, and year totals into the status texts.
 */
#include "rules/ShiftYear.h"

#include "rules/DayMarks.h"
#include "rules/Numbers.h"
#include "rules/ShiftCycle.h"

#include <algorithm>
#include <limits>

// Days are counted by shift kind rather than by comparing cell colours; the two agree
// whenever the five shift colours, the holiday colour and the vacation colour differ.
ShiftYear ComputeShiftYear(const ShiftInputs& in)
{
    ShiftYear year;
    year.year = in.year;
    year.rows = yearRows(in.year, in.zobrazeniDekady);
    // A year whose following year does not exist (-1, the last int year) has no days here.
    year.daysInYear = in.year == std::numeric_limits<int>::max()
        ? 0
        : QDate(in.year, 1, 1).daysTo(QDate(in.year + 1, 1, 1));
    // Every day starts white with kind 0, which is exactly what an empty cycle or a year without
    // days returns.
    year.dayColors.assign(std::size_t(std::max(year.daysInYear, 0)), 0xFFFFFF);
    year.dayKinds.assign(std::size_t(std::max(year.daysInYear, 0)), 0);

    const int length = std::clamp(in.cycleLength, 0, 56);
    // Outside the years the date type knows (year 0 and the one before it) there are no days to
    // colour.
    if (length == 0 || year.daysInYear <= 0)
        return year;

    // Slot 0 stays 0; slots 1..8 are the weekday and weekend hours of kinds 1..4, and h[1] also
    // values each holiday and vacation day.
    std::array<double, 9> h {};
    for (int k = 1; k <= 8; ++k)
        h[k] = leadingDecimal(in.shiftHours[k]);
    const DayMarks holidays = in.showHolidays ? holidayMarks(in.holidays, in.year) : DayMarks {};
    const DayMarks vacation
        = in.vacationInForce ? dayKeyMarks(in.vacationDays, in.year) : DayMarks {};
    const QLocale locale = withoutGrouping(in.locale);
    auto hours = [&](double value) { return hourText(value, locale); };

    // The anchor may lie outside 1..length, so it is wrapped once; after that cycleDay only steps
    // forward.
    int cycleDay = wrapCycleDay(in.yearCycleStartIndex, length);
    int dayIndex = 0;
    int decadeCount = 0;
    std::array<int, 9> monthShifts {}; // M(1..8)
    double quarterHours = 0, yearHours = 0;
    int quarterDays = 0, quarterHolidays = 0, yearDays = 0, yearHolidays = 0;

    for (std::size_t r = 0; r < year.rows.size(); ++r) {
        RowFigures& row = year.rows[r];
        MonthFigures& month = year.months[row.month];
        std::array<int, 9> rowShifts {}; // C(1..8)
        const int monthEnd = QDate(in.year, row.month, 1).daysInMonth();
        for (int day = row.firstDay, weekday = row.firstColumn; day <= row.lastDay;
             ++day, ++weekday, ++dayIndex) {
            int kind = in.shiftCycle[cycleDay];
            if (kind < 0 || kind > 5)
                kind = 0;
            // The cycle steps on every day before any change is applied, so a change never moves
            // the days that follow.
            cycleDay = cycleDay == length ? 1 : cycleDay + 1;
            // A changed day counts exactly like a planned day of its changed kind.
            if (!in.changes.isEmpty()) {
                const auto change = in.changes.constFind(QDate(in.year, row.month, day));
                // A change to a kind outside 1..5 is ignored, and the planned kind stays.
                if (change != in.changes.cend() && change->kind >= 1 && change->kind <= 5) {
                    kind = change->kind;
                    year.changedDays.set(std::size_t(dayIndex));
                }
            }
            const bool weekend = weekday > 5;
            const bool holiday = holidays.test(dayIndex);
            const bool onVacation = vacation.test(dayIndex);

            quint32 color = in.shiftColors[kind];
            bool shiftShows = true; // the cell still carries its shift colour
            // With countWorkedDaysOnly, vacation hides the shift before shifts are counted, so the
            // day drops out of the worked days, and a free day (kind 5) is not counted as
            // vacation; without it, the day is recoloured only after counting and still counts as
            // worked.
            if (onVacation && in.countWorkedDaysOnly) {
                if (kind != 5)
                    ++month.vacationDays;
                color = in.vacationColor;
                shiftShows = false;
            }
            // Because it is set after the vacation colour above, the holiday colour wins under
            // countWorkedDaysOnly; otherwise the later vacation colour covers it.
            if (holiday) {
                color = in.holidayColor;
                shiftShows = false;
            }
            if (shiftShows && kind >= 1 && kind <= 4)
                ++rowShifts[std::size_t(in.weekendHoursDiffer && weekend ? kind + 4 : kind)];
            if (onVacation && !in.countWorkedDaysOnly) {
                color = in.vacationColor;
                shiftShows = false;
            }
            // The decade counts every cell that shows neither a free day nor vacation,
            // so a holiday counts there although the row's "D" leaves it out.
            const bool vacationShows = onVacation && !(holiday && in.countWorkedDaysOnly);
            if (!vacationShows && !(shiftShows && kind == 5))
                ++decadeCount;
            // Only a weekday holiday that is not covered by visible vacation earns a star.
            if (!weekend && holiday && !vacationShows)
                ++month.holidays;

            year.dayKinds[std::size_t(dayIndex)] = kind;
            year.dayColors[std::size_t(dayIndex)] = color;
            // A decade closes on the 10th, the 20th and the month's last day, and its count goes
            // to the row holding that day.
            if (day == 10 || day == 20 || day == monthEnd) {
                row.decadeDays = decadeCount;
                decadeCount = 0;
            }
        }

        for (int j = 1; j <= 8; ++j) {
            row.days += rowShifts[j];
            monthShifts[j] += rowShifts[j];
        }
        month.days += row.days;
        yearDays += row.days;

        // A month can span several rows, so its totals are written only after its last row.
        const bool monthEnds = r + 1 == year.rows.size() || year.rows[r + 1].month != row.month;
        if (!monthEnds)
            continue;
        double monthHours = 0;
        for (int j = 1; j <= 8; ++j)
            monthHours += monthShifts[j] * h[j];
        monthShifts.fill(0);
        quarterHours += monthHours;
        yearHours += monthHours;
        month.daysText = QString::number(month.days);
        month.hoursText = hours(monthHours);
        if (month.holidays > 0) {
            month.daysText = countWithStar(month.days, " + ", month.holidays);
            // Each holiday is valued at kind 1's hours: 20 days, 2 holidays and "7.5" give 165,
            // shown as "165*".
            month.hoursWithHolidaysText = hours((month.days + month.holidays) * h[1]) + u'*';
        }
        quarterHolidays += month.holidays;
        if (in.pocitatDovolenou && month.vacationDays > 0) {
            month.vacationText = QStringLiteral("dov:") + QString::number(month.vacationDays);
            month.vacationHoursText = hours(month.vacationDays * h[1]);
        }
        quarterDays += month.days;

        if (row.month % 3 != 0)
            continue;
        // Quarters close after months 3, 6, 9 and 12 and are stored under indexes 1..4.
        QuarterFigures& quarter = year.quarters[row.month / 3];
        quarter.days = quarterDays;
        quarter.holidays = quarterHolidays;
        quarter.hoursText = hours(quarterHours);
        if (in.showHolidays) {
            quarter.daysText = countWithStar(quarterDays, " + ", quarterHolidays);
            quarter.hoursWithHolidaysText = hours(quarterHours + quarterHolidays * h[1]) + u'*';
            yearHolidays += quarterHolidays;
        } else {
            quarter.daysText = QString::number(quarterDays);
        }
        quarterDays = quarterHolidays = 0;
        quarterHours = 0;
    }

    // Free days are all the others: 365 days with 230 worked gives 135, shown as "135 - 9*" when 9
    // holidays are starred.
    const int freeDays = year.daysInYear - yearDays;
    year.status.workDays = in.showHolidays ? countWithStar(yearDays, " + ", yearHolidays)
                                           : QString::number(yearDays);
    year.status.freeDays = in.showHolidays ? countWithStar(freeDays, " - ", yearHolidays)
                                           : QString::number(freeDays);
    year.status.yearHours = hours(yearHours);
    const QString first = in.shiftHours[1].trimmed();
    // The shift's own text is shown only when texts 1, 2 and 3 match after trimming and weekend
    // hours do not differ; otherwise workHours is formatted.
    const bool uniform = !in.weekendHoursDiffer && in.shiftHours[2].trimmed() == first
        && in.shiftHours[3].trimmed() == first;
    year.status.dailyHours = uniform ? first : hours(leadingDecimal(in.workHours));
    return year;
}
