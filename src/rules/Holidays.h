#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// Which public holidays are in force: the Czech or the Slovak set, either as both stood
// in 2002 for every year, or as the law of each year has them.
struct HolidayRules {
    bool czech = true;
    bool byLaw = false;
    bool operator==(const HolidayRules&) const = default;
};

enum class MovingFeast : unsigned char { None, EasterMonday, GoodFriday };

// The public holidays in force for one year: fixed dates plus that year's Easter.
// In the 2002 sets slot 0 is Easter Monday and the Slovak slot 14 Good Friday; slots 15
// and up hold only days that the law added later.
constexpr int HolidaySlotCount = 17;
struct HolidayTable {
    std::array<QString, HolidaySlotCount> dates; // "d.m", empty = unused slot
    std::array<QString, HolidaySlotCount> names;
    // A state holiday that is not a day off: named, but drawn and counted as a working day.
    std::array<bool, HolidaySlotCount> workingDay {};
    std::array<MovingFeast, HolidaySlotCount> feasts {}; // slots that VypVelikonoc fills
    QString easterMondayText, goodFridayText; // "d.m", empty outside 1900..2099
    bool czech = true;
    bool byLaw = false;

    HolidayRules rules() const { return { czech, byLaw }; }
    // Slot whose date text equals dayMonth exactly, or -1. Empty slots never match.
    int FindHoliday(const QString& dayMonth) const;
    // Same lookup for a day and month, without building a text.
    int find(int day, int month) const;
    // A public holiday that is a day off (not drawn or counted as a working day).
    bool isDayOff(int day, int month) const;
    // The slot's name as the day panel shows it: " (pracovní den)" follows the name of a
    // state holiday that is no longer a day off.
    QString shownName(int slot) const;
};

// The 2002 sets without Easter (slot 0 and the Slovak slot 14 are left to VypVelikonoc).
HolidayTable StatniSvatky_CR();
HolidayTable StatniSvatky_SR();

// Easter Sunday by Gauss's rule for 1900..2099; nullopt outside that range.
std::optional<QDate> easterSunday(int year);

// Puts the year's Easter Monday and Good Friday into the slots of those feasts; only the
// moving feasts change, so a table by law must be built for the year (holidaysForYear).
// Outside 1900..2099 those slots and both texts are emptied.
void VypVelikonoc(HolidayTable& table, int year);
// Year given as text; its decimal value rounded to a whole number. Non-years give no Easter.
void VypVelikonoc(HolidayTable& table, const QString& yearText);

// The whole table of one year: the holidays of that year's set with that year's Easter.
// Every view, figure, calculator, printout and export takes its holidays from here.
// By law, the table follows each year's law from 1993, when both countries began;
// earlier years keep the 2002 sets.
HolidayTable holidaysForYear(HolidayRules rules, int year);

// The first year whose own law the table knows.
constexpr int OldestHolidayLawYear = 1993;
// The last year in which the law of the holiday table changes; later years keep that state.
int newestHolidayLawYear();
// What the user is told for a year outside 1900..2099, whose Easter is not computed.
QString outsideEasterYearsMessage(bool holidaysByLaw);
