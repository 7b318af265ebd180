#pragma once

#include "core/UserRecord.h"

#include <QByteArrayView>
#include <QString>

// The 860-byte user record of version 2.0.2 (".da2" files), read only to convert it.
namespace LegacyOffset {
constexpr int SavedFlag = 0;
constexpr int LastViewMode = 2;
constexpr int ShiftCycle = 4; // 29 Integers, days 1..28 used
constexpr int CycleStartIndex = 62;
constexpr int RegularDates = 64; // 26 Doubles, index month*2+m
constexpr int ShiftHours = 300; // 7 texts of 5, index 1..6 used
constexpr int WorkHours = 335;
constexpr int CzechHolidays = 340;
constexpr int VacationDates = 346; // 82 texts of 6, slots 1..40
constexpr int End = 860;
}

// A date value (days since 30.12.1899) as "d.m.yyyy"; empty for 0 or no valid date.
QString legacyDateText(double days);

// The record of this version for an old record; fields the old one lacks get the
// values of a converted user (fourth shift "Čtvrtá směna", VacationYear = currentYear).
// Missing bytes read as zero.
UserRecord convertLegacyRecord(QByteArrayView bytes, int currentYear);
