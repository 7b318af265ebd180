#include "rules/Holidays.h"

#include "rules/Numbers.h"

namespace {

struct FixedHoliday {
    int slot;
    const char* date;
    const char* name;
};

// Czech public holidays as they stood in 2002. Slot 0 is Easter Monday.
constexpr FixedHoliday czechHolidays[] = {
    { 0, "", "Velikonoční pondělí" },
    { 1, "1.1", "Den obnovy samostatného českého státu, Nový rok" },
    { 2, "1.5", "Svátek práce" },
    { 3, "8.5", "Den osvobození od fašismu - 1945 " },
    { 4, "5.7", "Den slovanských věrozvěstů Cyrila a Metoděje " },
    { 5, "6.7", "Den upálení mistra Jana Husa - 1415 " },
    { 6, "28.9", "Den české státnosti" },
    { 7, "28.10", "Den vzniku samostatného Československého státu - 1918 " },
    { 8, "17.11", "Den boje studentů za svobodu a demokracii - 1989" },
    { 9, "24.12", "Štědrý den" },
    { 10, "25.12", "První svátek vánoční" },
    { 11, "26.12", "Druhý svátek vánoční" },
};

// Slovak public holidays as they stood in 2002. Slot 0 is Easter Monday, slot 14 Good Friday.
constexpr FixedHoliday slovakHolidays[] = {
    { 0, "", "Veľkonočný pondelok" },
    { 1, "1.1", "Deň vzniku Slovenskej republiky" },
    { 2, "6.1", "Zjavenie Pána (Traja králi a vianočný sviatok pravoslávnych kresťanov)" },
    { 3, "1.5", "Sviatok práce" },
    { 4, "8.5", "Deň víťazstva nad fašizmom" },
    { 5, "5.7", "Sviatok svätého Cyrila a svätého Metoda" },
    { 6, "29.8", "Výročie Slovenského Národného Povstania" },
    { 7, "1.9", "Deň ústavy Slovenskej republiky" },
    { 8, "15.9", "Sedembolestná Panna Mária" },
    { 9, "1.11", "Sviatok všetkých svätých" },
    { 10, "17.11", "Deň boja za slobodu a demokraciu" },
    { 11, "24.12", "Štedrý deň" },
    { 12, "25.12", "Prvý sviatok vianočný" },
    { 13, "26.12", "Druhý sviatok vianočný" },
    { 14, "", "Veľký piatok" },
};

template <std::size_t N> HolidayTable makeTable(const FixedHoliday (&rows)[N], bool czech)
{
    HolidayTable table;
    table.czech = czech;
    for (const FixedHoliday& row : rows) {
        table.dates[row.slot] = QString::fromUtf8(row.date);
        table.names[row.slot] = QString::fromUtf8(row.name);
    }
    return table;
}

} // namespace

int HolidayTable::FindHoliday(const QString& dayMonth) const
{
    if (dayMonth.isEmpty())
        return -1;
    for (int slot = 0; slot < int(dates.size()); ++slot) {
        if (dates[slot] == dayMonth)
            return slot;
    }
    return -1;
}

int HolidayTable::find(int day, int month) const
{
    // Compared as text so that only the exact "d.m" form matches, as FindHoliday does.
    char16_t buffer[32];
    int length = 0;
    auto put = [&](int value) {
        char16_t digits[12];
        int n = 0;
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

HolidayTable StatniSvatky_CR()
{
    return makeTable(czechHolidays, true);
}

HolidayTable StatniSvatky_SR()
{
    return makeTable(slovakHolidays, false);
}

std::optional<QDate> easterSunday(int year)
{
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
    if (day == 26)
        day = 19;
    else if (d == 28 && e == 6 && a > 10)
        day = 18;
    return QDate(year, 4, day);
}

void VypVelikonoc(HolidayTable& table, int year)
{
    const std::optional<QDate> sunday = easterSunday(year);
    if (!sunday) {
        table.easterMondayText.clear();
        table.goodFridayText.clear();
        table.dates[0].clear();
        if (!table.czech)
            table.dates[14].clear();
        return;
    }
    const QDate monday = sunday->addDays(1);
    const QDate friday = monday.addDays(-3);
    table.easterMondayText = dayMonthKey(monday.day(), monday.month());
    table.goodFridayText = dayMonthKey(friday.day(), friday.month());
    table.dates[0] = table.easterMondayText;
    if (!table.czech)
        table.dates[14] = table.goodFridayText;
}

void VypVelikonoc(HolidayTable& table, const QString& yearText)
{
    VypVelikonoc(table, roundHalfEven(leadingNumber(yearText)));
}

HolidayTable holidaysForYear(bool czech, int year)
{
    HolidayTable table = czech ? StatniSvatky_CR() : StatniSvatky_SR();
    VypVelikonoc(table, year);
    return table;
}
