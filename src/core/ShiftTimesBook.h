#pragma once

#include "core/UserRecord.h"
#include "rules/ShiftTimes.h"

#include <QString>

class Database;

// A user's shift times as the database keeps them, under the user's file: "times.1" ..
// "times.4" ("HH:MM") and "times.alarm" (minutes).

// What is stored; no times and no alarm when nothing is (or a value cannot be read).
ShiftTimes shiftTimesOf(const Database& database, const QString& user);
// Stores the times in one step; the Czech reason when nothing was stored, else empty.
QString storeShiftTimes(Database& database, const QString& user, const ShiftTimes& times);

// The record's shift hours as the spans take them (the continuous-operation calendar's
// weekend switch).
ShiftHourTexts shiftHourTexts(const UserRecord& record);
