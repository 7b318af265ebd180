#pragma once

#include "rules/Holidays.h"
#include "rules/ShiftChanges.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>

// Every sum gives no date (an invalid QDate) when its result would pass 31.12.9999.
QDate AddCalendarDays(QDate date, int n);

// The nth day after date that is Monday..Friday and no day off of its own year's holidays.
// n <= 0 gives date itself.
QDate AddWorkingDays(QDate date, int n, HolidayRules holidays);

// The nth day after date whose shift kind is below 5, walking the cycle from
// startCycleDay (the cycle day of date). An invalid QDate when the cycle has no
// working day at all (an empty cycle or free days only). n <= 0 gives date itself.
// Changed days count by their changed kind.
QDate AddShiftWorkingDays(QDate date, int n, const std::array<qint16, 57>& shiftCycle,
    int cycleLength, int startCycleDay, const ShiftChanges& changes = {});

// The typed day count: leading number rounded half to even.
int readDayCount(const QString& text);

// "pondělí   -  9.duben 2007"
QString longDayText(QDate date, const QLocale& locale);
// "Pořadí dne v roce  99,  číslo týdne 15"
QString dayOfYearText(QDate date);
// "2.květen  2007"; empty for an invalid date
QString sumDateText(QDate date, const QLocale& locale);
