#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The public holidays in force for one year: fixed dates plus that year's Easter.
// Slot 0 is Easter Monday; in the Slovak table slot 14 is Good Friday.
struct HolidayTable {
    std::array<QString, 15> dates; // "d.m", empty = unused slot
    std::array<QString, 15> names;
    QString easterMondayText, goodFridayText; // "d.m", empty outside 1900..2099
    bool czech = true;

    // Slot whose date text equals dayMonth exactly, or -1. Empty slots never match.
    int FindHoliday(const QString& dayMonth) const;
    // Same lookup for a day and month, without building a text.
    int find(int day, int month) const;
};

// Fixed parts of the two tables (slot 0 and the Slovak slot 14 are left to VypVelikonoc).
HolidayTable StatniSvatky_CR();
HolidayTable StatniSvatky_SR();

// Easter Sunday by Gauss's rule for 1900..2099; nullopt outside that range.
std::optional<QDate> easterSunday(int year);

// Puts the year's Easter Monday (and for the Slovak table Good Friday) into the table.
// Outside 1900..2099 those slots and both texts are emptied.
void VypVelikonoc(HolidayTable& table, int year);
// Year given as text; its decimal value rounded to a whole number. Non-years give no Easter.
void VypVelikonoc(HolidayTable& table, const QString& yearText);

// The whole table of one year.
HolidayTable holidaysForYear(bool czech, int year);
