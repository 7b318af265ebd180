/*
 * Turns a date into its regional long weekday name, and a typed day-month with a year into the
 * box's text and date, or empty.
 */
#include "core/WeekdayDisplay.h"

#include "platform/Text.h"
#include "rules/Vacation.h"

QString weekdayName(QDate date)
{
    return regionalLocale().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

WeekdayDisplay dayMonthWeekday(const QString& typed, int year)
{
    const QDate date = dayMonthDate(typed, year);
    if (!date.isValid())
        return {};
    return { typed + QString::number(year) + QStringLiteral(" - ") + weekdayName(date), date };
}
