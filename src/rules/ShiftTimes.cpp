/*
 * Parses shift start times and alarm lead times from user text, and turns a shift's start and that
 * day's hours into a span on the wall clock. shiftSpan takes the start from ShiftTimes and the
 * hours through shiftDayHours, which picks the weekend text when the record keeps separate weekend
 * hours.
 */
#include "rules/ShiftTimes.h"

#include "rules/Numbers.h"

#include <cmath>

namespace {
// A number of minDigits to maxDigits ASCII digits and nothing else. Read by hand: a
// regular expression would load its compiler at every start (the reminders read times).
std::optional<int> asciiNumber(QStringView text, qsizetype minDigits, qsizetype maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // The callers here allow at most six digits, so value cannot overflow an int.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}
}

bool ShiftTimes::anyStart() const
{
    for (const std::optional<QTime>& time : start)
        if (time)
            return true;
    return false;
}

std::optional<QTime> shiftTimeOf(const QString& text)
{
    // H:MM or HH:MM, 0:00 to 23:59.
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const std::optional<int> hours = asciiNumber(QStringView(t).left(colon), 1, 2);
    const std::optional<int> minutes
        = colon < 0 ? std::nullopt : asciiNumber(QStringView(t).mid(colon + 1), 2, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return QTime(*hours, *minutes);
}

QString shiftTimeText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

std::optional<int> alarmMinutesOf(const QString& text)
{
    const std::optional<int> minutes = asciiNumber(QString(text.trimmed()), 1, 6);
    // Six digits let values above the cap be read first, so they are rejected here instead of
    // being cut off.
    if (!minutes || *minutes > MaxAlarmMinutes)
        return std::nullopt;
    return minutes;
}

double shiftDayHours(const ShiftHourTexts& hours, QDate date, int kind)
{
    if (kind < 1 || kind > 4 || !date.isValid())
        return 0;
    const bool weekend = date.dayOfWeek() >= 6;
    // Weekend texts sit four slots after their weekday kind: kind 2 on a Saturday reads text 6.
    const int index = hours.weekendHoursDiffer && weekend ? kind + 4 : kind;
    const double value = leadingDecimal(hours.hours[std::size_t(index)]);
    return value >= 1 && value <= 24 ? value : 0;
}

std::optional<ShiftSpan> shiftSpan(
    const ShiftTimes& times, const ShiftHourTexts& hours, QDate date, int kind)
{
    if (kind < 1 || kind > 4 || !date.isValid())
        return std::nullopt;
    const std::optional<QTime>& start = times.start[std::size_t(kind - 1)];
    const double dayHours = shiftDayHours(hours, date, kind);
    if (!start || dayHours == 0)
        return std::nullopt;
    const int startMinute = start->hour() * 60 + start->minute();
    // Example: a 22:00 start (minute 1320) with 7.5 hours ends at minute 1770, one day later at
    // 05:30; since hours are at most 24, the end never falls past the next day.
    const int endMinute = startMinute + int(std::lround(dayHours * 60));
    return ShiftSpan { date, *start, date.addDays(endMinute / (24 * 60)),
        QTime(0, 0).addSecs((endMinute % (24 * 60)) * 60) };
}
