#include "rules/Vacation.h"

#include "rules/Numbers.h"

#include <algorithm>

namespace {

struct DayMonth {
    int day;
    int month;
};

// Day part before the first point; every later character but points makes the month part,
// so "1.5.2" has the month part "52".
DayMonth readDayMonth(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    QString dayPart = point < 0 ? text : text.left(point);
    QString monthPart;
    if (point >= 0) {
        for (QChar c : QStringView(text).mid(point + 1)) {
            if (c != u'.')
                monthPart += c;
        }
    }
    // The month is what its leading digits form: "1. 5." has none and no month, as its
    // text could never match the day it seems to name.
    const bool monthDigits = !monthPart.isEmpty() && monthPart.front().isDigit();
    return { roundHalfEven(leadingNumber(dayPart)),
        monthDigits ? roundHalfEven(leadingNumber(monthPart)) : 0 };
}

int daysInMonthOf(int month, int year)
{
    return QDate(year, month, 1).daysInMonth();
}

} // namespace

bool IsValidDayMonth(const QString& text, QDate today)
{
    const DayMonth dm = readDayMonth(text);
    if (dm.month < 1 || dm.month > 12 || dm.day < 1)
        return false;
    // February follows today's year; the year shown or edited plays no part.
    const int yearForFebruary = today.isValid() ? today.year() : 2000;
    const int last
        = dm.month == 2 ? daysInMonthOf(2, yearForFebruary) : daysInMonthOf(dm.month, 2001);
    return dm.day <= last;
}

QDate dayMonthDate(const QString& text, int year)
{
    const DayMonth dm = readDayMonth(trimmedField(text));
    return QDate(year, dm.month, dm.day);
}

QStringList BuildVacationDayList(
    const QStringList& slotTexts, int firstSlot, int lastSlot, int year)
{
    QStringList days;
    // Only slots that exist are read; in 64 bits, so that no slot number overflows.
    const long long last = std::min<long long>(lastSlot, slotTexts.size() - 1);
    long long k = firstSlot;
    if (k < 0)
        k += (-k + 1) / 2 * 2; // the first slot from 0 that pairs the same way
    for (; k <= last; k += 2) {
        const QString from = trimmedField(slotTexts.value(qsizetype(k)));
        const QString to = trimmedField(slotTexts.value(qsizetype(k + 1)));
        if (from.isEmpty() || to.isEmpty())
            continue;
        const QDate first = dayMonthDate(from, year);
        const QDate last = dayMonthDate(to, year);
        if (!first.isValid() || !last.isValid() || last < first)
            continue;
        for (QDate d = first; d <= last; d = d.addDays(1))
            days.append(dayMonthKey(d.day(), d.month()));
    }
    return days;
}

VacationButtons vacationButtons(bool showVacationOnPanel, int vacationDayCount)
{
    if (showVacationOnPanel)
        return { false, true };
    if (vacationDayCount == 0)
        return { false, false };
    return { true, false };
}

QStringList rolledVacationSlots(const QStringList& slotTexts)
{
    QStringList rolled(81);
    rolled[0] = slotTexts.value(0);
    for (int k = 1; k <= 40; ++k)
        rolled[k] = slotTexts.value(k + 40);
    return rolled;
}

std::optional<int> vacationFirstSlot(int shownYear, int currentYear)
{
    if (shownYear == currentYear)
        return 1;
    if (shownYear == static_cast<long long>(currentYear) + 1)
        return 41;
    return std::nullopt;
}
