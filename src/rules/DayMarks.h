#pragma once

#include "rules/Holidays.h"

#include <QStringList>

#include <bitset>

// Days of one year picked out by "d.m" keys, index = day of year - 1. Looking a day up
// by text means only the exact key form matches; a key is therefore read back only when
// it is written exactly as dayMonthKey would write it.
using DayMarks = std::bitset<366>;

// Day of year - 1 named by an exact "d.m" key in year, or -1.
int dayIndexOfKey(QStringView key, int year);

DayMarks dayKeyMarks(const QStringList& keys, int year);
// The days off among the table's holidays.
DayMarks holidayMarks(const HolidayTable& table, int year);
