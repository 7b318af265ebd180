#include "rules/DateCalculator.h"

#include "rules/Holidays.h"
#include "rules/Numbers.h"
#include "rules/ShiftCycle.h"

#include <algorithm>

QDate AddCalendarDays(QDate date, int n)
{
    return date.addDays(n);
}

QDate AddWorkingDays(QDate date, int n, bool czechHolidays)
{
    QDate day = date;
    HolidayTable holidays;
    int tableYear = 0;
    bool haveTable = false;
    while (n > 0 && day.isValid()) {
        day = day.addDays(1);
        if (day.dayOfWeek() > 5)
            continue;
        // Each day is judged by its own year's Easter.
        if (!haveTable || tableYear != day.year()) {
            holidays = holidaysForYear(czechHolidays, day.year());
            tableYear = day.year();
            haveTable = true;
        }
        if (holidays.find(day.day(), day.month()) < 0)
            --n;
    }
    return day;
}

QDate AddShiftWorkingDays(
    QDate date, int n, const std::array<qint16, 57>& shiftCycle, int cycleLength, int startCycleDay)
{
    if (n <= 0)
        return date;
    const int length = std::clamp(cycleLength, 0, 56);
    const auto working = [&](int cycleDay) { return shiftCycle[cycleDay] < 5; };
    // A cycle of free days only would never reach the nth working day.
    bool anyWorking = false;
    for (int d = 1; d <= length; ++d)
        anyWorking = anyWorking || working(d);
    if (!anyWorking)
        return {};
    QDate day = date;
    int cycleDay = wrapCycleDay(startCycleDay, length);
    while (n > 0) {
        day = day.addDays(1);
        cycleDay = cycleDay == length ? 1 : cycleDay + 1;
        if (working(cycleDay))
            --n;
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
