/*
 * Ties a shift cycle of up to 56 days to the calendar: each public function takes an anchor cycle
 * day, adds or subtracts the days since a year's 1 January, and wraps the sum into 1..length with
 * wrapCycleDay. Lengths passed in are clamped to 0..56 to fit the 57-slot cycle arrays, and a zero
 * length gives 0 or nullopt before any remainder is taken.
 */
#include "rules/ShiftCycle.h"

#include <algorithm>

namespace {

// A stored year text, or nullopt for anything that is no year of the calendar.
std::optional<int> readYear(const QString& text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        return std::nullopt;
    return year;
}

long long daysFromNewYear(int year, QDate date)
{
    return QDate(year, 1, 1).daysTo(date);
}

int safeLength(int cycleLength)
{
    return std::clamp(cycleLength, 0, 56);
}

} // namespace

int cycleLengthOf(const std::array<qint16, 57>& shiftCycle)
{
    // Trailing zero slots do not count, and slot 0 is never read, so the length is the last slot
    // that has a kind.
    for (int day = 56; day >= 1; --day) {
        if (shiftCycle[day] != 0)
            return day;
    }
    return 0;
}

int wrapCycleDay(long long x, int cycleLength)
{
    // The C++ remainder keeps the sign of x, hence the correction: with length 7, x = 0 gives 7
    // and x = 8 gives 1.
    const long long r = (x - 1) % cycleLength;
    return int((r < 0 ? r + cycleLength : r) + 1);
}

AnchorMove MoveCycleAnchor(
    int cycleStartIndex, const QString& cycleYear, int cycleLength, const QString& shownYear)
{
    int index = cycleStartIndex;
    const int length = safeLength(cycleLength);
    const std::optional<int> from = readYear(cycleYear);
    const std::optional<int> to = readYear(shownYear);
    if (index != 0 && length != 0 && from && to)
        index = wrapCycleDay(index + QDate(*from, 1, 1).daysTo(QDate(*to, 1, 1)), length);
    return { index, shownYear, index };
}

std::optional<int> PocitejRoky(
    int cycleStartIndex, const QString& cycleYear, int cycleLength, int shownYear)
{
    const int length = safeLength(cycleLength);
    if (length == 0)
        return std::nullopt;
    const std::optional<int> from = readYear(cycleYear);
    // A cycleYear that is no year counts as zero days, so the index is only wrapped.
    const long long days = from ? QDate(*from, 1, 1).daysTo(QDate(shownYear, 1, 1)) : 0;
    return wrapCycleDay(cycleStartIndex + days, length);
}

int VypoctiDnesniDen(const std::array<qint16, 57>& shiftCycle, int cycleStartIndex,
    const QString& cycleYear, QDate today)
{
    const int length = cycleLengthOf(shiftCycle);
    if (cycleStartIndex == 0 || length == 0)
        return 0;
    const std::optional<int> year = readYear(cycleYear);
    const long long t = year ? daysFromNewYear(*year, today) : 0;
    return wrapCycleDay(cycleStartIndex + t, length);
}

int VypoctiHodnotuTrvale(int todayCycleDay, int cycleLength, const QString& cycleYear, QDate today)
{
    const int length = safeLength(cycleLength);
    if (todayCycleDay == 0 || length == 0)
        return 0;
    const std::optional<int> year = readYear(cycleYear);
    const long long t = year ? daysFromNewYear(*year, today) : 0;
    // This inverts VypoctiDnesniDen: with length 7, today's day 5 and 10 days since 1 January, 5 -
    // 10 wraps to 2, and 2 + 10 wraps back to 5.
    return wrapCycleDay(todayCycleDay - t, length);
}

int cycleDayOf(QDate date, int yearCycleStartIndex, int cycleLength)
{
    const int length = safeLength(cycleLength);
    if (length == 0 || !date.isValid())
        return 0;
    // In 64 bits: any index of the year's start gives a cycle day.
    return wrapCycleDay(static_cast<long long>(yearCycleStartIndex) + date.dayOfYear() - 1, length);
}

int shiftKindOf(
    const std::array<qint16, 57>& shiftCycle, QDate date, int yearCycleStartIndex, int cycleLength)
{
    const int day = cycleDayOf(date, yearCycleStartIndex, cycleLength);
    const int kind = day == 0 ? 0 : shiftCycle[day];
    return kind >= 0 && kind <= 5 ? kind : 0;
}
