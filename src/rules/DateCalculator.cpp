#include "rules/DateCalculator.h"

#include "rules/Holidays.h"
#include "rules/Numbers.h"
#include "rules/ShiftCycle.h"

#include <algorithm>

namespace {
// No date after this one is shown or stored: years have four digits.
const QDate lastDate(9999, 12, 31);

QDate withinCalendar(QDate date)
{
    return date.isValid() && date <= lastDate && date.year() >= 1 ? date : QDate();
}
}

QDate AddCalendarDays(QDate date, int n)
{
    return withinCalendar(date.addDays(n));
}

QDate AddWorkingDays(QDate date, int n, HolidayRules rules)
{
    if (!withinCalendar(date).isValid())
        return {};
    // At most five working days in every seven: a count that cannot be reached before the
    // last date is refused at once instead of walking millions of days.
    const qint64 daysLeft = date.daysTo(lastDate);
    if (n > 0 && qint64(n) > daysLeft / 7 * 5 + 5)
        return {};
    QDate day = date;
    HolidayTable holidays;
    int tableYear = 0;
    bool haveTable = false;
    while (n > 0) {
        if (day >= lastDate)
            return {};
        day = day.addDays(1);
        if (day.dayOfWeek() > 5)
            continue;
        // Each day is judged by its own year's Easter and, by law, its own year's set.
        if (!haveTable || tableYear != day.year()) {
            holidays = holidaysForYear(rules, day.year());
            tableYear = day.year();
            haveTable = true;
        }
        if (!holidays.isDayOff(day.day(), day.month()))
            --n;
    }
    return day;
}

QDate AddShiftWorkingDays(QDate date, int n, const std::array<qint16, 57>& shiftCycle,
    int cycleLength, int startCycleDay, const ShiftChanges& changes)
{
    if (n <= 0)
        return date;
    const int length = std::clamp(cycleLength, 0, 56);
    // A cycle of free days only would never reach the nth working day.
    int workingPerCycle = 0;
    for (int d = 1; d <= length; ++d)
        workingPerCycle += shiftCycle[std::size_t(d)] < 5 ? 1 : 0;
    if (length == 0 || !withinCalendar(date).isValid())
        return {};
    QDate day = date;
    qint64 left = n;
    const auto laterChange = changes.upperBound(date);
    if (laterChange == changes.cend()) {
        if (workingPerCycle == 0)
            return {};
        // No changes ahead: whole cycles at once, each moves the date by the cycle's length
        // and counts all its working days; only the last cycle is walked day by day.
        const qint64 wholeCycles = (qint64(n) - 1) / workingPerCycle;
        if (wholeCycles * length > date.daysTo(lastDate))
            return {};
        day = date.addDays(wholeCycles * length);
        left -= wholeCycles * workingPerCycle;
    } else if (workingPerCycle == 0) {
        // Only working changes can end a walk through a cycle of free days.
        qint64 workingChanges = 0;
        for (auto it = laterChange; it != changes.cend(); ++it)
            workingChanges += it->kind < 5 ? 1 : 0;
        if (workingChanges < left)
            return {};
    }
    // Day by day, each day by the kind worked on it.
    int cycleDay = wrapCycleDay(startCycleDay, length);
    while (left > 0) {
        if (day >= lastDate)
            return {};
        day = day.addDays(1);
        cycleDay = cycleDay == length ? 1 : cycleDay + 1;
        if (workedKind(changes, day, shiftCycle[cycleDay]) < 5)
            --left;
    }
    return day;
}

int readDayCount(const QString& text)
{
    return roundHalfEven(leadingNumber(text));
}

QString longDayText(QDate date, const QLocale& locale)
{
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral("   -  ")
        + QString::number(date.day()) + u'.'
        + locale.standaloneMonthName(date.month(), QLocale::LongFormat) + u' '
        + QString::number(date.year());
}

QString dayOfYearText(QDate date)
{
    return QStringLiteral("Pořadí dne v roce  ") + QString::number(date.dayOfYear())
        + QStringLiteral(",  číslo týdne ") + QString::number(date.weekNumber());
}

QString sumDateText(QDate date, const QLocale& locale)
{
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + u'.'
        + locale.standaloneMonthName(date.month(), QLocale::LongFormat) + QStringLiteral("  ")
        + QString::number(date.year());
}
