/*
 * Holds the public holiday law of both countries as a compile-time table. Each row has a fixed
 * slot per country. tableOfYear() applies the rows in force in a given law year in table order, so
 * a later row overwrites an earlier one for the same day. The dates of moving feasts are filled in
 * afterwards from Easter by VypVelikonoc(). Days are looked up by their exact "d.m" text.
 */
#include "rules/Holidays.h"

#include "rules/Numbers.h"

#include <algorithm>

namespace {

enum Country : unsigned char { CZ, SK };

// A fixed date or a moving feast.
struct HolidayDay {
    // A fixed day has the feast None, and a moving feast has day and month 0, so equality tells
    // the two kinds apart.
    int day = 0, month = 0;
    MovingFeast feast = MovingFeast::None;
    constexpr HolidayDay(int day, int month)
        : day(day)
        , month(month)
    {
    }
    constexpr HolidayDay(MovingFeast feast)
        : feast(feast)
    {
    }
    constexpr bool operator==(const HolidayDay&) const = default;
};

constexpr MovingFeast EasterMonday = MovingFeast::EasterMonday;
constexpr MovingFeast GoodFriday = MovingFeast::GoodFriday;
constexpr int Open = 0; // no first or last year
constexpr bool DayOff = true, WorkingDay = false;

struct HolidayRow {
    Country country;
    HolidayDay when;
    const char* name;
    int firstYear, lastYear; // both included
    bool dayOff;
    constexpr bool inForce(int year) const
    {
        // Both bounds are inclusive: a 2026..2026 row is in force only in 2026.
        return (firstYear == Open || firstYear <= year) && (lastYear == Open || year <= lastYear);
    }
};

// The public holidays of both countries. The rows with open years are the sets as they
// stood in 2002; each further row is a change of law for the years it names and replaces,
// in those years, an earlier row of the same day. A holiday keeps the slot of its first row.
// Last checked against the laws in force in 2026.
constexpr HolidayRow holidayLaw[] = {
    { CZ, EasterMonday, "Velikonoční pondělí", Open, Open, DayOff },
    { CZ, { 1, 1 }, "Den obnovy samostatného českého státu, Nový rok", Open, Open, DayOff },
    { CZ, { 1, 5 }, "Svátek práce", Open, Open, DayOff },
    { CZ, { 8, 5 }, "Den osvobození od fašismu - 1945 ", Open, Open, DayOff },
    { CZ, { 5, 7 }, "Den slovanských věrozvěstů Cyrila a Metoděje ", Open, Open, DayOff },
    { CZ, { 6, 7 }, "Den upálení mistra Jana Husa - 1415 ", Open, Open, DayOff },
    { CZ, { 28, 9 }, "Den české státnosti", Open, Open, DayOff },
    { CZ, { 28, 10 }, "Den vzniku samostatného Československého státu - 1918 ", Open, Open,
        DayOff },
    { CZ, { 17, 11 }, "Den boje studentů za svobodu a demokracii - 1989", Open, Open, DayOff },
    { CZ, { 24, 12 }, "Štědrý den", Open, Open, DayOff },
    { CZ, { 25, 12 }, "První svátek vánoční", Open, Open, DayOff },
    { CZ, { 26, 12 }, "Druhý svátek vánoční", Open, Open, DayOff },

    { SK, EasterMonday, "Veľkonočný pondelok", Open, Open, DayOff },
    { SK, { 1, 1 }, "Deň vzniku Slovenskej republiky", Open, Open, DayOff },
    { SK, { 6, 1 }, "Zjavenie Pána (Traja králi a vianočný sviatok pravoslávnych kresťanov)", Open,
        Open, DayOff },
    { SK, { 1, 5 }, "Sviatok práce", Open, Open, DayOff },
    { SK, { 8, 5 }, "Deň víťazstva nad fašizmom", Open, Open, DayOff },
    { SK, { 5, 7 }, "Sviatok svätého Cyrila a svätého Metoda", Open, Open, DayOff },
    { SK, { 29, 8 }, "Výročie Slovenského Národného Povstania", Open, Open, DayOff },
    { SK, { 1, 9 }, "Deň ústavy Slovenskej republiky", Open, Open, DayOff },
    { SK, { 15, 9 }, "Sedembolestná Panna Mária", Open, Open, DayOff },
    { SK, { 1, 11 }, "Sviatok všetkých svätých", Open, Open, DayOff },
    { SK, { 17, 11 }, "Deň boja za slobodu a demokraciu", Open, Open, DayOff },
    { SK, { 24, 12 }, "Štedrý deň", Open, Open, DayOff },
    { SK, { 25, 12 }, "Prvý sviatok vianočný", Open, Open, DayOff },
    { SK, { 26, 12 }, "Druhý sviatok vianočný", Open, Open, DayOff },
    { SK, GoodFriday, "Veľký piatok", Open, Open, DayOff },

    // Changes after 2002.
    { CZ, GoodFriday, "Velký pátek", 2016, Open, DayOff },
    { SK, { 1, 9 }, "Deň ústavy Slovenskej republiky", 2024, Open, WorkingDay },
    { SK, { 17, 11 }, "Deň boja za slobodu a demokraciu", 2025, Open, WorkingDay },
    { SK, { 8, 5 }, "Deň víťazstva nad fašizmom", 2026, 2026, WorkingDay },
    { SK, { 15, 9 }, "Sedembolestná Panna Mária", 2026, 2026, WorkingDay },
    { SK, { 28, 10 }, "Deň vzniku samostatného česko-slovenského štátu", 2021, Open, WorkingDay },
    { SK, { 30, 10 }, "100. výročie prijatia Deklarácie slovenského národa", 2018, 2018, DayOff },

    // 1993 to 2001, before the 2002 sets. A day with no holiday in a year is written as an
    // empty name, which takes the day out of the table for those years.
    // Czech 28.9 and 17.11 are holidays from law 245/2000 Sb. on; 1.1 was "Nový rok" before.
    { CZ, { 1, 1 }, "Nový rok", OldestHolidayLawYear, 1999, DayOff },
    { CZ, { 28, 9 }, "", OldestHolidayLawYear, 1999, DayOff },
    { CZ, { 17, 11 }, "", OldestHolidayLawYear, 1999, DayOff },
    // Slovak 8.5 is a day off from 1997, 17.11 from 2001 (law 241/1993 Z.z. as amended).
    { SK, { 8, 5 }, "", OldestHolidayLawYear, 1996, DayOff },
    { SK, { 17, 11 }, "", OldestHolidayLawYear, 2000, DayOff },
};

constexpr int RowCount = int(std::size(holidayLaw));
constexpr int SlotCount = HolidaySlotCount;

// A holiday's slot: the place of its day among the distinct days of its country, in the
// order of their first rows; -1 for a day the country never had.
constexpr int slotOf(Country country, HolidayDay when)
{
    // Slots count the distinct days of a country in the order of their first rows. For SK, Easter
    // Monday is 0, 1.1 is 1, and so on up to Good Friday at 14; 28.10 is then 15 and 30.10 is 16.
    // Later Czech rows for 1.1, 28.9 and 17.11 reuse their earlier slots.
    int slot = 0;
    for (int r = 0; r < RowCount; ++r) {
        const HolidayRow& row = holidayLaw[r];
        if (row.country != country)
            continue;
        if (row.when == when)
            return slot;
        // seen is true when an earlier row of the same country already gave this day a slot.
        bool seen = false;
        for (int earlier = 0; earlier < r; ++earlier)
            seen = seen
                || (holidayLaw[earlier].country == country && holidayLaw[earlier].when == row.when);
        if (!seen)
            ++slot;
    }
    return -1;
}

// rowSlots is computed at compile time, so tableOfYear never has to search for a slot.
constexpr std::array<int, RowCount> rowSlots = [] {
    std::array<int, RowCount> result {};
    for (int r = 0; r < RowCount; ++r)
        result[std::size_t(r)] = slotOf(holidayLaw[r].country, holidayLaw[r].when);
    return result;
}();

// The build fails if a country has more distinct days than the table has slots.
static_assert(std::all_of(rowSlots.begin(), rowSlots.end(),
                  [](int slot) { return slot >= 0 && slot < SlotCount; }),
    "every holiday of a country needs one of the table's slots");
static_assert(
    slotOf(CZ, EasterMonday) == 0 && slotOf(SK, EasterMonday) == 0 && slotOf(SK, GoodFriday) == 14,
    "Easter Monday keeps slot 0 and the Slovak Good Friday slot 14");

// Year whose law the 2002 sets are.
constexpr int SetsOf2002 = 2002;

// Rows apply in table order. For SK in 2024, the open 1.9 row sets a day off, and the 2024 row
// then marks it as a working day. For CZ in 1999, 1.1 is renamed "Nový rok". Slots that no row in
// force touches keep the table's default values.
HolidayTable tableOfYear(HolidayRules rules, int lawYear)
{
    HolidayTable table;
    table.czech = rules.czech;
    table.byLaw = rules.byLaw;
    const Country country = rules.czech ? CZ : SK;
    for (int row = 0; row < RowCount; ++row) {
        const HolidayRow& r = holidayLaw[row];
        if (r.country != country || !r.inForce(lawYear))
            continue;
        const std::size_t slot = std::size_t(rowSlots[std::size_t(row)]);
        // An empty name clears the slot, so lookups by date miss that day in those years.
        if (*r.name == '\0') {
            table.names[slot].clear();
            table.workingDay[slot] = false;
            table.feasts[slot] = MovingFeast::None;
            table.dates[slot].clear();
            continue;
        }
        table.names[slot] = QString::fromUtf8(r.name);
        table.workingDay[slot] = !r.dayOff;
        table.feasts[slot] = r.when.feast;
        // Moving feasts get an empty date until VypVelikonoc fills it in.
        table.dates[slot]
            = r.when.feast == MovingFeast::None ? dayMonthKey(r.when.day, r.when.month) : QString();
    }
    return table;
}

} // namespace

int HolidayTable::FindHoliday(const QString& dayMonth) const
{
    // An empty key returns at once, so it never matches a cleared slot.
    if (dayMonth.isEmpty())
        return -1;
    for (int slot = 0; slot < int(dates.size()); ++slot) {
        if (dates[slot] == dayMonth)
            return slot;
    }
    return -1;
}

// The key is built in a stack buffer rather than a QString. Two ints take at most 11 characters
// each and the point takes 1, so 23 characters fit in 32. For example, day 9 and month 4 give
// "9.4".
int HolidayTable::find(int day, int month) const
{
    // Compared as text so that only the exact "d.m" form matches, as FindHoliday does.
    char16_t buffer[32];
    int length = 0;
    auto put = [&](int value) {
        char16_t digits[12];
        int n = 0;
        // Subtracting in unsigned arithmetic gives the magnitude even for the most negative int.
        unsigned v = value < 0 ? 0u - unsigned(value) : unsigned(value);
        do {
            digits[n++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (value < 0)
            buffer[length++] = u'-';
        while (n > 0)
            buffer[length++] = digits[--n];
    };
    put(day);
    buffer[length++] = u'.';
    put(month);
    const QStringView key(buffer, length);
    for (int slot = 0; slot < int(dates.size()); ++slot) {
        if (!dates[slot].isEmpty() && QStringView(dates[slot]) == key)
            return slot;
    }
    return -1;
}

bool HolidayTable::isDayOff(int day, int month) const
{
    const int slot = find(day, month);
    // A slot kept as a working day, such as SK 1.9 from 2024 on, is found but is not a day off.
    return slot >= 0 && !workingDay[std::size_t(slot)];
}

QString HolidayTable::shownName(int slot) const
{
    // A slot outside the table gives an empty name.
    if (slot < 0 || slot >= int(names.size()))
        return {};
    const std::size_t s = std::size_t(slot);
    return workingDay[s] ? names[s] + QStringLiteral(" (pracovní den)") : names[s];
}

HolidayTable StatniSvatky_CR()
{
    // These are the 2002 sets; the moving feasts have no date until VypVelikonoc runs.
    return tableOfYear({ true, false }, SetsOf2002);
}

HolidayTable StatniSvatky_SR()
{
    return tableOfYear({ false, false }, SetsOf2002);
}

std::optional<QDate> easterSunday(int year)
{
    // Outside 1900 to 2099 there is no date, and VypVelikonoc then clears the moving feasts.
    if (year < 1900 || year > 2099)
        return std::nullopt;
    // Gauss's rule with M = 24, N = 5.
    const int a = year % 19;
    const int b = year % 4;
    const int c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    if (d + e + 22 <= 31)
        return QDate(year, 3, d + e + 22);
    int day = d + e - 9;
    // These are the rule's two exceptions: 26 April becomes 19, and d=28, e=6 with a>10 becomes
    // 18.
    if (day == 26)
        day = 19;
    else if (d == 28 && e == 6 && a > 10)
        day = 18;
    return QDate(year, 4, day);
}

void VypVelikonoc(HolidayTable& table, int year)
{
    const std::optional<QDate> sunday = easterSunday(year);
    if (sunday) {
        const QDate monday = sunday->addDays(1);
        // Good Friday is three days before Easter Monday.
        const QDate friday = monday.addDays(-3);
        table.easterMondayText = dayMonthKey(monday.day(), monday.month());
        table.goodFridayText = dayMonthKey(friday.day(), friday.month());
    } else {
        table.easterMondayText.clear();
        table.goodFridayText.clear();
    }
    // Every slot of a feast kind takes that feast's text; fixed days keep their own date.
    for (std::size_t slot = 0; slot < table.feasts.size(); ++slot) {
        if (table.feasts[slot] == MovingFeast::EasterMonday)
            table.dates[slot] = table.easterMondayText;
        else if (table.feasts[slot] == MovingFeast::GoodFriday)
            table.dates[slot] = table.goodFridayText;
    }
}

void VypVelikonoc(HolidayTable& table, const QString& yearText)
{
    // The year is the leading number of the text, rounded half to even.
    VypVelikonoc(table, roundHalfEven(leadingNumber(yearText)));
}

HolidayTable holidaysForYear(HolidayRules rules, int year)
{
    // With byLaw on, years from OldestHolidayLawYear onward use their own law, and everything else
    // uses the 2002 sets. Easter is always computed for the real year.
    const int lawYear = rules.byLaw && year >= OldestHolidayLawYear ? year : SetsOf2002;
    HolidayTable table = tableOfYear(rules, lawYear);
    VypVelikonoc(table, year);
    return table;
}

int newestHolidayLawYear()
{
    // The result is the largest first or last year named by any row, and never less than 2002.
    int newest = SetsOf2002;
    for (const HolidayRow& row : holidayLaw)
        newest = std::max({ newest, row.firstYear, row.lastYear });
    return newest;
}

QString outsideEasterYearsMessage(bool holidaysByLaw)
{
    // The newest law year is put into the text through arg() only when holidays follow each year's
    // law.
    return QStringLiteral("  Program vypočte Velikonoce jen pro léta 1900 - 2099 ")
        + QLatin1Char('\n')
        + (holidaysByLaw
                ? QStringLiteral(
                    "Státní svátky jsou nastaveny podle zákona platného v každém roce, "
                    "známého do r.%1 ")
                      .arg(newestHolidayLawYear())
                : QStringLiteral(
                    "Státní svátky jsou nastaveny tak, jak platí v době vzniku programu r.2002 "));
}
