#pragma once

#include "core/FixedText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

// The whole state of one user: one 1900-byte record, little-endian, no padding.
// Pairs indexed by calendar mode m: 0 working-week, 1 continuous-operation.
struct UserRecord {
    static constexpr int Size = 1900;

    int16_t Initialized = 0;                        // -1 once saved
    int16_t LastViewMode = 0;
    std::array<int16_t, 57> ShiftCycle{};           // 1..56 used
    int16_t CycleStartIndex = 0;
    std::array<FixedText<10>, 26> RegularDates{};   // month*2+m
    std::array<int32_t, 6> ShiftColors{};           // 1..5 used, 0xBBGGRR
    std::array<int16_t, 2> WeekendHoursDiffer{};
    std::array<FixedText<5>, 9> ShiftHours{};       // 1..8 used
    FixedText<5> WorkHours{};
    int16_t CzechHolidays = 0;
    FixedText<4> CycleYear{};
    std::array<FixedText<6>, 162> VacationDates{};  // slot*2+m, slots 1..80
    std::array<int16_t, 2> VacationOnFreeDays{};
    std::array<int16_t, 2> ShowVacationOnPanel{};
    std::array<int16_t, 2> CountWorkedDaysOnly{};
    int16_t SharedVacation = 0;
    std::array<int16_t, 2> ShowRegularDate{};
    std::array<int16_t, 2> RemindRegularDate{};
    int16_t ShowHolidaysInShiftCalendar = 0;
    int16_t VacationYear = 0;
    std::array<FixedText<15>, 6> ShiftNames{};      // 1..5 used
    std::array<FixedText<6>, 2> LastReminderDates{};
    std::array<FixedText<15>, 2> IrregularSetNames{};
    std::array<FixedText<6>, 42> IrregularDates{};  // slot*2+set, slots 1..20
    std::array<int32_t, 2> IrregularColors{};
    std::array<char, 46> Reserved{};

    bool operator==(const UserRecord&) const = default;
};

// Byte offsets of the fields in the file.
namespace RecordOffset {
constexpr int Initialized = 0;
constexpr int LastViewMode = 2;
constexpr int ShiftCycle = 4;
constexpr int CycleStartIndex = 118;
constexpr int RegularDates = 120;
constexpr int ShiftColors = 380;
constexpr int WeekendHoursDiffer = 404;
constexpr int ShiftHours = 408;
constexpr int WorkHours = 453;
constexpr int CzechHolidays = 458;
constexpr int CycleYear = 460;
constexpr int VacationDates = 464;
constexpr int VacationOnFreeDays = 1436;
constexpr int ShowVacationOnPanel = 1440;
constexpr int CountWorkedDaysOnly = 1444;
constexpr int SharedVacation = 1448;
constexpr int ShowRegularDate = 1450;
constexpr int RemindRegularDate = 1454;
constexpr int ShowHolidaysInShiftCalendar = 1458;
constexpr int VacationYear = 1460;
constexpr int ShiftNames = 1462;
constexpr int LastReminderDates = 1552;
constexpr int IrregularSetNames = 1564;
constexpr int IrregularDates = 1594;
constexpr int IrregularColors = 1846;
constexpr int Reserved = 1854;
constexpr int End = 1900;
}

// The one codec: missing bytes read as zero, extra bytes are ignored.
UserRecord decodeUserRecord(QByteArrayView bytes);
QByteArray encodeUserRecord(const UserRecord& record);

// The five shift colours (1..5, 0xBBGGRR) and names a record starts with; the palette
// reset of the settings window returns to them.
inline constexpr std::array<quint32, 6> DefaultShiftColors
    = { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
QString defaultShiftName(int kind); // 1..5, else empty

// Shift colours and names, irregular set colours and names as a fresh record has them.
void ApplyDefaultPalette(UserRecord& record);

// Defaults of a record that has never been saved (Initialized != -1), in memory only.
void ApplyNewUserDefaults(UserRecord& record, int currentYear);

// The last filled cycle day (1..56), or 0.
int CycleLengthOf(const UserRecord& record);
