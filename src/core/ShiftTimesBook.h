#pragma once

#include "core/UserRecord.h"
#include "rules/ShiftTimes.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <set>

class Database;

// A user's shift times as the database keeps them, under the user's file: "times.1" ..
// "times.4" ("HH:MM") and "times.alarm" (minutes).

// What is stored; no times and no alarm when nothing is (or a value cannot be read).
ShiftTimes shiftTimesOf(const Database& database, const QString& user);
// The values storeShiftTimes stores (empty values remove their keys), to store them together
// with other settings of the user in one step.
QHash<QString, QString> shiftTimesValues(const ShiftTimes& times);
// Stores the times in one step; the Czech reason when nothing was stored, else empty.
QString storeShiftTimes(Database& database, const QString& user, const ShiftTimes& times);

// The record's shift hours as the spans take them (the continuous-operation calendar's
// weekend switch).
ShiftHourTexts shiftHourTexts(const UserRecord& record);

// The end of a shift of kind 1..4 as the times window shows it beside the start: "14:00",
// "06:00 (další den)", both weekday and weekend ends when the weekend hours differ; empty
// without a start, a note when the hours are no number from 1 to 24.
QString shiftEndText(const ShiftTimes& times, const ShiftHourTexts& hours, int kind);

// The days between the years on which the continuous-operation calendar shows vacation:
// its own vacation list (calendar 1) of the current and the next year, while
// ShowVacationOnPanel(1) is on. Such a day carries no shift in the other calendars, whichever
// calendar was shown last.
std::set<QDate> shiftCalendarVacation(
    const UserRecord& record, int currentYear, int firstYear, int lastYear);
// The vacation days of one calendar (0 working-week, 1 continuous-operation) of the years the
// record plans (the current and the next one) between firstYear and lastYear.
std::set<QDate> plannedVacationDays(
    const UserRecord& record, int mode, int currentYear, int firstYear, int lastYear);
