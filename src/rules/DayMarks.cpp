/*
 * Turns "d.m" keys into bits of a 366-day set for one year, at index day of year - 1. The year
 * matters for the index: 1.3 gives 59 in 2024 but 58 in 2023.
 */
#include "rules/DayMarks.h"

#include <QDate>

namespace {

// Digits without a leading zero, at most two; -1 otherwise.
int readKeyNumber(QStringView digits)
{
    // A leading zero, an empty part or three or more digits refuses the key, so "01.5" and "1.05"
    // never match.
    if (digits.isEmpty() || digits.size() > 2 || digits.front() == u'0')
        return -1;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

int dayIndexOfKey(QStringView key, int year)
{
    const qsizetype point = key.indexOf(u'.');
    if (point < 0)
        return -1;
    // Everything after the first point is the month, so "1.5.2007" gives "5.2007", which is too
    // long and is refused.
    const int day = readKeyNumber(key.left(point));
    const int month = readKeyNumber(key.mid(point + 1));
    if (day < 1 || month < 1 || month > 12)
        return -1;
    const QDate date(year, month, day);
    // 29.2 is valid only in leap years; 30.2 is never valid.
    return date.isValid() ? date.dayOfYear() - 1 : -1;
}

DayMarks dayKeyMarks(const QStringList& keys, int year)
{
    DayMarks marks;
    for (const QString& key : keys) {
        const int index = dayIndexOfKey(key, year);
        if (index >= 0)
            marks.set(std::size_t(index));
    }
    return marks;
}

DayMarks holidayMarks(const HolidayTable& table, int year)
{
    DayMarks marks;
    for (std::size_t slot = 0; slot < table.dates.size(); ++slot) {
        // Holidays kept as working days are skipped. Slots with an empty date give -1 and mark
        // nothing.
        if (table.workingDay[slot])
            continue;
        const int index = dayIndexOfKey(table.dates[slot], year);
        if (index >= 0)
            marks.set(std::size_t(index));
    }
    return marks;
}
