#include "rules/ShiftTimes.h"

#include "rules/Numbers.h"

#include <QRegularExpression>

#include <cmath>

bool ShiftTimes::anyStart() const
{
    for (const std::optional<QTime>& time : start)
        if (time)
            return true;
    return false;
}

std::optional<QTime> shiftTimeOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([01]?\\d|2[0-3]):([0-5]\\d)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return QTime(match.captured(1).toInt(), match.captured(2).toInt());
}

QString shiftTimeText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

std::optional<int> alarmMinutesOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{1,6}$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    const int minutes = trimmed.toInt();
    if (minutes > MaxAlarmMinutes)
        return std::nullopt;
    return minutes;
}

double shiftDayHours(const ShiftHourTexts& hours, QDate date, int kind)
{
    if (kind < 1 || kind > 4 || !date.isValid())
        return 0;
    const bool weekend = date.dayOfWeek() >= 6;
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
    const int endMinute = startMinute + int(std::lround(dayHours * 60));
    return ShiftSpan { date, *start, date.addDays(endMinute / (24 * 60)),
        QTime(0, 0).addSecs((endMinute % (24 * 60)) * 60) };
}
