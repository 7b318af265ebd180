/*
 * Counts the Monday-to-Friday working days of one year and turns them into day and hour texts for
 * each grid row, month, quarter and the status bar. One pass over the rows from yearRows tallies
 * holidays, vacation days, counted days and decade sums. A second pass rolls the months into
 * quarters and the year, and the status texts follow from those totals.
 */
#include "rules/WorkingWeekFund.h"

#include "rules/DayMarks.h"
#include "rules/Numbers.h"

float DailyHours(const QString& workHours)
{
    return leadingNumber(workHours);
}

WorkingWeekFund ComputeWorkingWeekFund(const FundInputs& in)
{
    WorkingWeekFund fund;
    fund.year = in.year;
    fund.dailyHours = DailyHours(in.workHours);
    fund.rows = yearRows(in.year, in.zobrazeniDekady);
    // The last day's number: no following year is needed, so the last int year counts too.
    fund.daysInYear = QDate(in.year, 12, 31).dayOfYear();

    const DayMarks holidays = holidayMarks(in.holidays, in.year);
    const DayMarks vacation
        = in.vacationInForce ? dayKeyMarks(in.vacationDays, in.year) : DayMarks {};
    const QLocale locale = withoutGrouping(in.locale);
    // The hour texts multiply day counts by this value, which is read by leadingDecimal rather
    // than taken from the float that DailyHours returns; for example, 20 days at 7.5 give 150.
    const double daily = leadingDecimal(in.workHours);
    auto hours = [&](int days) { return hourText(days * daily, locale); };

    int dayIndex = 0; // day of year - 1
    int decadeCount = 0;
    // Rows come in calendar order with no gaps, so dayIndex runs through the whole year without a
    // reset. weekday starts at the row's column, and columns 6 and 7 are the weekend, which counts
    // nothing.
    for (RowFigures& row : fund.rows) {
        MonthFigures& month = fund.months[row.month];
        const int monthEnd = QDate(in.year, row.month, 1).daysInMonth();
        for (int day = row.firstDay, weekday = row.firstColumn; day <= row.lastDay;
             ++day, ++weekday, ++dayIndex) {
            if (weekday <= 5) {
                const bool holiday = holidays.test(dayIndex);
                const bool onVacation = vacation.test(dayIndex);
                // A weekday holiday is never a counted day, whether or not it is also a vacation
                // day; it adds to the month's holidays only with stSvatky.
                if (holiday) {
                    if (in.stSvatky)
                        ++month.holidays;
                } else {
                    if (onVacation)
                        ++month.vacationDays;
                    if (!onVacation || !in.countWorkedDaysOnly) {
                        ++row.days;
                        ++decadeCount;
                    }
                }
            }
            // decadeCount runs on across rows and is stored in the row that holds day 10, day 20
            // or the month's last day, then starts again from zero.
            if (day == 10 || day == 20 || day == monthEnd) {
                row.decadeDays = decadeCount;
                decadeCount = 0;
            }
        }
        month.days += row.days;
    }

    for (int m = 1; m <= 12; ++m) {
        MonthFigures& month = fund.months[m];
        // (m + 2) / 3 maps months 1..3 to quarter 1; for May, 7 / 3 = 2.
        QuarterFigures& quarter = fund.quarters[(m + 2) / 3];
        quarter.days += month.days;
        quarter.holidays += month.holidays;
        fund.yearWorkDays += month.days;
        fund.yearHolidays += month.holidays;

        month.daysText = QString::number(month.days);
        month.hoursText = hours(month.days);
        if (in.stSvatky && month.holidays > 0) {
            month.daysText = countWithStar(month.days, " + ", month.holidays);
            month.hoursWithHolidaysText = hours(month.days + month.holidays) + u'*';
        }
        if (in.pocitatDovolenou && month.vacationDays > 0) {
            month.vacationText = QStringLiteral("dov:") + QString::number(month.vacationDays);
            month.vacationHoursText = hours(month.vacationDays);
        }
    }
    for (int q = 1; q <= 4; ++q) {
        QuarterFigures& quarter = fund.quarters[q];
        quarter.daysText = in.stSvatky ? countWithStar(quarter.days, " + ", quarter.holidays)
                                       : QString::number(quarter.days);
        quarter.hoursText = hours(quarter.days);
        if (in.stSvatky)
            quarter.hoursWithHolidaysText = hours(quarter.days + quarter.holidays) + u'*';
    }

    // Holidays and uncounted vacation days fall into the free days. yearHolidays stays 0 without
    // stSvatky, so yearHours then covers the work days only.
    fund.freeDays = fund.daysInYear - fund.yearWorkDays;
    fund.status.dailyHours = hourText(daily, locale);
    fund.status.yearHours = hours(fund.yearWorkDays + fund.yearHolidays);
    fund.status.workDays = in.stSvatky ? countWithStar(fund.yearWorkDays, " + ", fund.yearHolidays)
                                       : QString::number(fund.yearWorkDays);
    fund.status.freeDays = in.stSvatky ? countWithStar(fund.freeDays, " - ", fund.yearHolidays)
                                       : QString::number(fund.freeDays);
    return fund;
}
