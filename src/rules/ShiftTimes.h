#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

// When each working shift starts, as the user enters it; a shift without a start stays a
// whole day in the other calendars.
struct ShiftTimes {
    std::array<std::optional<QTime>, 4> start; // shift kinds 1..4
    std::optional<int> alarmMinutes; // the alarm this many minutes before a start; none: no alarm
    bool operator==(const ShiftTimes&) const = default;
    bool anyStart() const;
};

// Alarm lead times the user can enter, in minutes (up to a week).
inline constexpr int MaxAlarmMinutes = 7 * 24 * 60;

// A time of day written "HH:MM" or "H:MM" on the 24-hour clock; nullopt for anything else.
std::optional<QTime> shiftTimeOf(const QString& text);
// The time as "HH:MM".
QString shiftTimeText(QTime time);
// A lead time in whole minutes 0..MaxAlarmMinutes; nullopt for anything else.
std::optional<int> alarmMinutesOf(const QString& text);

// A shift on the wall clock, without any time zone: it may end on the next day.
struct ShiftSpan {
    QDate startDate;
    QTime start;
    QDate endDate;
    QTime end;
    bool operator==(const ShiftSpan&) const = default;
};

// The hours of a shift as the record keeps them: texts 1..4 for weekdays, 5..8 for Saturday
// and Sunday (used only when weekendHoursDiffer).
struct ShiftHourTexts {
    std::array<QString, 9> hours;
    bool weekendHoursDiffer = false;
};

// The hours of a shift of kind 1..4 on date; 0 when its text is not a number from 1 to 24.
double shiftDayHours(const ShiftHourTexts& hours, QDate date, int kind);

// The span of a shift of kind 1..4 worked on date: its start plus its day's hours, rounded to
// the minute. nullopt for a free day, a shift without a start, or hours not from 1 to 24.
std::optional<ShiftSpan> shiftSpan(
    const ShiftTimes& times, const ShiftHourTexts& hours, QDate date, int kind);
