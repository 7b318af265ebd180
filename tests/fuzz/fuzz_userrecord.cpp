// The user file as the program reads it: decoded, given the load-time steps, drawn by both
// grid builders; the bytes of record 1 must come back exactly when encoded again.
#include "FuzzCheck.h"
#include "core/UserRecord.h"
#include "platform/Text.h"
#include "rules/Holidays.h"
#include "rules/ShiftCycle.h"
#include "rules/Vacation.h"
#include "ui/main/YearGrid.h"

#include <QByteArray>
#include <QDate>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Takes all N raw bytes of the field, not only its text, turning each NUL into a space before
// decoding with fromCp1250.
template <int N> QString paddedText(const FixedText<N>& field)
{
    QByteArray raw(field.raw.data(), N);
    raw.replace('\0', ' ');
    return fromCp1250(raw);
}

// The slots of both modes are interleaved: slot k of mode m sits at index 2k+m, so slot 1 of mode
// 1 is index 3 and slot 80 of mode 0 is index 160; the leading empty string makes list index k
// slot k.
QStringList vacationSlots(const UserRecord& r, int mode)
{
    QStringList texts { QString() };
    for (int k = 1; k <= 80; ++k)
        texts.append(r.VacationDates[std::size_t(k * 2 + mode)].text());
    return texts;
}

// Mode 0 entries feed the working-week grid and mode 1 entries the shift grid; both grids get the
// same holiday table.
void drawBoth(const UserRecord& r, int year, int currentYear, int yearCycleStartIndex)
{
    const QDate today(currentYear, 5, 15);
    HolidayTable holidays = r.CzechHolidays != 0 ? StatniSvatky_CR() : StatniSvatky_SR();
    VypVelikonoc(holidays, QString::number(year));
    // When this gives no slot, neither grid gets vacation days and both keep their default
    // vacation flags.
    const std::optional<int> first = vacationFirstSlot(year, currentYear);

    WorkingWeekGridInputs week;
    week.year = year;
    week.today = today;
    week.holidays = holidays;
    if (first) {
        // Forty slots, first through first+39, are turned into days.
        week.vacationDays = BuildVacationDayList(vacationSlots(r, 0), *first, *first + 39, year);
        week.vacationInForce = r.ShowVacationOnPanel[0] != 0;
    }
    week.vacationOnFreeDays = r.VacationOnFreeDays[0] != 0;
    week.countWorkedDaysOnly = r.CountWorkedDaysOnly[0] != 0;
    week.workHours = r.WorkHours.text();
    for (int m = 1; m <= 12; ++m)
        week.regularDates[std::size_t(m)] = paddedText(r.RegularDates[std::size_t(m * 2)]);
    week.showRegularDate = r.ShowRegularDate[0] != 0;
    // The three display switches are forced on so those drawing paths run on every input.
    week.display.ZobrazitNep = true;
    week.display.UkazatPravidelneTerminy = true;
    week.display.Dekada = true;
    for (int set = 0; set < 2; ++set) {
        QStringList dates;
        for (int slot = 1; slot <= 20; ++slot)
            dates.append(r.IrregularDates[std::size_t(slot * 2 + set)].text());
        week.irregularDates[std::size_t(set)] = dates;
        week.irregularSetNames[std::size_t(set)]
            = paddedText(r.IrregularSetNames[std::size_t(set)]);
        week.irregularColors[std::size_t(set)] = quint32(r.IrregularColors[std::size_t(set)]);
    }
    buildWorkingWeekGrid(week);

    ShiftGridInputs shift;
    shift.year = year;
    shift.today = today;
    shift.holidays = holidays;
    for (std::size_t d = 0; d < shift.shiftCycle.size(); ++d)
        shift.shiftCycle[d] = r.ShiftCycle[d];
    shift.yearCycleStartIndex = yearCycleStartIndex;
    // The anchor from the load is the fallback; a start index that PocitejRoky computes for the
    // drawn year replaces it.
    if (const std::optional<int> start
        = PocitejRoky(r.CycleStartIndex, r.CycleYear.text(), cycleLengthOf(shift.shiftCycle), year))
        shift.yearCycleStartIndex = *start;
    if (first) {
        shift.vacationDays = BuildVacationDayList(vacationSlots(r, 1), *first, *first + 39, year);
        shift.vacationInForce = r.ShowVacationOnPanel[1] != 0;
    }
    for (int k = 1; k <= 5; ++k) {
        shift.shiftColors[std::size_t(k)] = quint32(r.ShiftColors[std::size_t(k)]);
        shift.shiftNames[std::size_t(k)] = r.ShiftNames[std::size_t(k)].text();
    }
    for (int k = 1; k <= 8; ++k)
        shift.shiftHours[std::size_t(k)] = r.ShiftHours[std::size_t(k)].text();
    shift.workHours = r.WorkHours.text();
    shift.weekendHoursDiffer = r.WeekendHoursDiffer[1] != 0;
    shift.showHolidays = r.ShowHolidaysInShiftCalendar != 0;
    shift.countWorkedDaysOnly = r.CountWorkedDaysOnly[1] != 0;
    buildShiftGrid(shift);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const UserRecord decoded = decodeUserRecord(bytes);

    // Record 1 comes back byte for byte; missing bytes read as zero, extra ones are ignored.
    QByteArray expected = bytes.left(UserRecord::Size);
    // A 10-byte input expects those 10 bytes followed by Size - 10 zero bytes.
    expected.append(QByteArray(UserRecord::Size - expected.size(), '\0'));
    CHECK(encodeUserRecord(decoded) == expected);

    // The load: defaults for a never-saved record, the cycle anchor moved to the shown year,
    // the vacation rolled into a new year; then both calendars.
    const int currentYear = 2024;
    UserRecord r = decoded;
    int cycleLength = CycleLengthOf(r);
    // Only a record marked -1 keeps its contents; any other value gets the new-user defaults, and
    // its cycle length then counts as 0.
    if (r.Initialized != -1) {
        ApplyNewUserDefaults(r, currentYear);
        cycleLength = 0;
    }
    const QString shownYear = QString::number(currentYear);
    int yearCycleStartIndex = r.CycleStartIndex;
    // The anchor moves only when its year differs from the shown year; otherwise the loaded index
    // is used as it is.
    if (r.CycleYear.text() != shownYear) {
        const AnchorMove moved
            = MoveCycleAnchor(r.CycleStartIndex, r.CycleYear.text(), cycleLength, shownYear);
        r.CycleStartIndex = int16_t(moved.cycleStartIndex);
        r.CycleYear.set(moved.cycleYear);
        yearCycleStartIndex = moved.yearCycleStartIndex;
    }
    // Rolls over only when the stored vacation year is exactly the previous year: slots 41..80 of
    // each mode move to 1..40 and are cleared, e.g. index 83 (slot 41, mode 1) goes to index 3.
    if (currentYear == r.VacationYear + 1) {
        for (int m = 0; m <= 1; ++m) {
            for (int slot = 41; slot <= 80; ++slot) {
                r.VacationDates[std::size_t(slot * 2 + m - 80)]
                    = r.VacationDates[std::size_t(slot * 2 + m)];
                r.VacationDates[std::size_t(slot * 2 + m)].set(QString());
            }
        }
        r.VacationYear = int16_t(currentYear);
    }
    // The current year, and one of 1899..2101 (outside the years with Easter too) picked by
    // the input's last byte.
    const int otherYear = size > 0 ? 1899 + data[size - 1] % 203 : currentYear + 1;
    // Each year builds fresh inputs from the same loaded record, which drawBoth takes read-only.
    for (int year : { currentYear, otherYear })
        drawBoth(r, year, currentYear, yearCycleStartIndex);

    // What the program saves it reads back unchanged.
    r.Initialized = -1;
    const QByteArray saved = encodeUserRecord(r);
    CHECK(saved.size() == UserRecord::Size);
    // The record saved after the load steps must also round-trip through decode and encode.
    CHECK(encodeUserRecord(decodeUserRecord(saved)) == saved);
    return 0;
}
