/*
 * Converts a user's 1900-byte record between file bytes and the UserRecord struct, and fills in
 * the defaults a record starts with. Compile-time checks require each offset in RecordOffset to
 * equal the previous field's offset plus its size. The walk template visits every field in file
 * order, with a Reader that copies bytes into the struct or a Writer that copies them back, so
 * decoding and encoding share one field list.
 */
#include "core/UserRecord.h"

#include "rules/ShiftCycle.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <type_traits>

// The offsets follow from the field sizes: no gaps, no padding, 1900 bytes in all.
namespace {
namespace O = RecordOffset;
using R = UserRecord;
// Arrays of texts are walked with a stride of sizeof(T), so a FixedText must take exactly N bytes
// or every later element would shift.
static_assert(sizeof(FixedText<10>) == 10 && sizeof(FixedText<5>) == 5);
static_assert(O::Initialized == 0);
static_assert(O::LastViewMode == O::Initialized + sizeof(R::Initialized));
// Example: ShiftCycle starts at 4 and holds 57 int16 values (114 bytes), so CycleStartIndex must
// sit at 118.
static_assert(O::ShiftCycle == O::LastViewMode + sizeof(R::LastViewMode));
static_assert(O::CycleStartIndex == O::ShiftCycle + sizeof(R::ShiftCycle));
static_assert(O::RegularDates == O::CycleStartIndex + sizeof(R::CycleStartIndex));
static_assert(O::ShiftColors == O::RegularDates + sizeof(R::RegularDates));
static_assert(O::WeekendHoursDiffer == O::ShiftColors + sizeof(R::ShiftColors));
static_assert(O::ShiftHours == O::WeekendHoursDiffer + sizeof(R::WeekendHoursDiffer));
static_assert(O::WorkHours == O::ShiftHours + sizeof(R::ShiftHours));
static_assert(O::CzechHolidays == O::WorkHours + sizeof(R::WorkHours));
static_assert(O::CycleYear == O::CzechHolidays + sizeof(R::CzechHolidays));
static_assert(O::VacationDates == O::CycleYear + sizeof(R::CycleYear));
static_assert(O::VacationOnFreeDays == O::VacationDates + sizeof(R::VacationDates));
static_assert(O::ShowVacationOnPanel == O::VacationOnFreeDays + sizeof(R::VacationOnFreeDays));
static_assert(O::CountWorkedDaysOnly == O::ShowVacationOnPanel + sizeof(R::ShowVacationOnPanel));
static_assert(O::SharedVacation == O::CountWorkedDaysOnly + sizeof(R::CountWorkedDaysOnly));
static_assert(O::ShowRegularDate == O::SharedVacation + sizeof(R::SharedVacation));
static_assert(O::RemindRegularDate == O::ShowRegularDate + sizeof(R::ShowRegularDate));
static_assert(
    O::ShowHolidaysInShiftCalendar == O::RemindRegularDate + sizeof(R::RemindRegularDate));
static_assert(
    O::VacationYear == O::ShowHolidaysInShiftCalendar + sizeof(R::ShowHolidaysInShiftCalendar));
static_assert(O::ShiftNames == O::VacationYear + sizeof(R::VacationYear));
static_assert(O::LastReminderDates == O::ShiftNames + sizeof(R::ShiftNames));
static_assert(O::IrregularSetNames == O::LastReminderDates + sizeof(R::LastReminderDates));
static_assert(O::IrregularDates == O::IrregularSetNames + sizeof(R::IrregularSetNames));
static_assert(O::IrregularColors == O::IrregularDates + sizeof(R::IrregularDates));
static_assert(O::Reserved == O::IrregularColors + sizeof(R::IrregularColors));
static_assert(O::End == O::Reserved + sizeof(R::Reserved));
// The last offset must equal the record size, so the writes cover exactly the 1900-byte buffer.
static_assert(O::End == UserRecord::Size);

// Reads or writes every field at its offset; decode and encode share this one walk.
class Reader {
public:
    explicit Reader(const char* bytes)
        : bytes_(bytes)
    {
    }
    // Offsets count from the start of the constructor's buffer, which must hold at least
    // UserRecord::Size bytes.
    template <typename T> void field(int offset, T& value) { read(bytes_ + offset, value); }

private:
    static void read(const char* at, int16_t& v) { v = qFromLittleEndian<qint16>(at); }
    static void read(const char* at, int32_t& v) { v = qFromLittleEndian<qint32>(at); }
    template <int N> static void read(const char* at, FixedText<N>& t)
    {
        std::memcpy(t.raw.data(), at, N);
    }
    // This overload is more specialized than the element-wise one below, so Reserved is copied as
    // one block.
    template <size_t N> static void read(const char* at, std::array<char, N>& raw)
    {
        std::memcpy(raw.data(), at, N);
    }
    // Numbers and texts recurse per element; for example, ShiftColors[3] is read from 380 + 3 * 4
    // = 392.
    template <typename T, size_t N> static void read(const char* at, std::array<T, N>& items)
    {
        for (size_t i = 0; i < N; ++i)
            read(at + i * sizeof(T), items[i]);
    }
    const char* bytes_;
};

class Writer {
public:
    explicit Writer(char* bytes)
        : bytes_(bytes)
    {
    }
    // Writer mirrors Reader overload for overload; a field type that either set lacks fails to
    // compile instead of being skipped.
    template <typename T> void field(int offset, const T& value) { write(bytes_ + offset, value); }

private:
    static void write(char* at, int16_t v) { qToLittleEndian<qint16>(v, at); }
    static void write(char* at, int32_t v) { qToLittleEndian<qint32>(v, at); }
    template <int N> static void write(char* at, const FixedText<N>& t)
    {
        std::memcpy(at, t.raw.data(), N);
    }
    template <size_t N> static void write(char* at, const std::array<char, N>& raw)
    {
        std::memcpy(at, raw.data(), N);
    }
    template <typename T, size_t N> static void write(char* at, const std::array<T, N>& items)
    {
        for (size_t i = 0; i < N; ++i)
            write(at + i * sizeof(T), items[i]);
    }
    char* bytes_;
};

// Record is UserRecord when decoding and const UserRecord when encoding; a new member needs a line
// here, an offset and an offset check.
template <typename Io, typename Record> void walk(Io& io, Record& r)
{
    io.field(O::Initialized, r.Initialized);
    io.field(O::LastViewMode, r.LastViewMode);
    io.field(O::ShiftCycle, r.ShiftCycle);
    io.field(O::CycleStartIndex, r.CycleStartIndex);
    io.field(O::RegularDates, r.RegularDates);
    io.field(O::ShiftColors, r.ShiftColors);
    io.field(O::WeekendHoursDiffer, r.WeekendHoursDiffer);
    io.field(O::ShiftHours, r.ShiftHours);
    io.field(O::WorkHours, r.WorkHours);
    io.field(O::CzechHolidays, r.CzechHolidays);
    io.field(O::CycleYear, r.CycleYear);
    io.field(O::VacationDates, r.VacationDates);
    io.field(O::VacationOnFreeDays, r.VacationOnFreeDays);
    io.field(O::ShowVacationOnPanel, r.ShowVacationOnPanel);
    io.field(O::CountWorkedDaysOnly, r.CountWorkedDaysOnly);
    io.field(O::SharedVacation, r.SharedVacation);
    io.field(O::ShowRegularDate, r.ShowRegularDate);
    io.field(O::RemindRegularDate, r.RemindRegularDate);
    io.field(O::ShowHolidaysInShiftCalendar, r.ShowHolidaysInShiftCalendar);
    io.field(O::VacationYear, r.VacationYear);
    io.field(O::ShiftNames, r.ShiftNames);
    io.field(O::LastReminderDates, r.LastReminderDates);
    io.field(O::IrregularSetNames, r.IrregularSetNames);
    io.field(O::IrregularDates, r.IrregularDates);
    io.field(O::IrregularColors, r.IrregularColors);
    io.field(O::Reserved, r.Reserved);
}
}

UserRecord decodeUserRecord(QByteArrayView bytes)
{
    // Missing bytes read as zero; bytes past the record are ignored.
    QByteArray full
        = bytes.first(std::min<qsizetype>(bytes.size(), UserRecord::Size)).toByteArray();
    // Example: 100 input bytes get 1800 zero bytes appended, so every field read stays inside the
    // buffer.
    full.append(QByteArray(UserRecord::Size - full.size(), '\0'));
    UserRecord record;
    Reader reader(full.constData());
    walk(reader, record);
    return record;
}

QByteArray encodeUserRecord(const UserRecord& record)
{
    // The buffer starts as zeros, and the writes then cover every byte.
    QByteArray bytes(UserRecord::Size, '\0');
    Writer writer(bytes.data());
    walk(writer, record);
    return bytes;
}

QString defaultShiftName(int kind)
{
    // Index 0 is empty so each kind maps straight to its name; kind 5 is the free day.
    static const QString names[6] = { QString(), QStringLiteral("První směna"),
        QStringLiteral("Druhá směna"), QStringLiteral("Třetí směna"),
        QStringLiteral("Čtvrtá směna"), QStringLiteral("Volný den") };
    return kind >= 1 && kind <= 5 ? names[kind] : QString();
}

void ApplyDefaultPalette(UserRecord& r)
{
    // Only kinds 1..5 are set; the entries at index 0 keep what they held.
    for (int k = 1; k <= 5; ++k) {
        r.ShiftColors[size_t(k)] = int32_t(DefaultShiftColors[size_t(k)]);
        r.ShiftNames[size_t(k)].set(defaultShiftName(k));
    }
    r.IrregularColors = { 0xFF80FF, 0x80C0FF };
    r.IrregularSetNames[0].set(QStringLiteral("Příklad #1"));
    r.IrregularSetNames[1].set(QStringLiteral("Příklad #2"));
}

void ApplyNewUserDefaults(UserRecord& r, int currentYear)
{
    r.ShiftCycle.fill(0);
    ApplyDefaultPalette(r);
    // A new user has always been given this spelling; files made since keep it.
    r.ShiftNames[4].set(QStringLiteral("Čvrtá směna"));
    // Both calendar modes get the same flags. -1 stores true and 0 false, so reminding of regular
    // dates and counting worked days only start on.
    for (int m = 0; m <= 1; ++m) {
        r.WeekendHoursDiffer[m] = 0;
        r.ShowVacationOnPanel[m] = 0;
        r.ShowRegularDate[m] = 0;
        r.RemindRegularDate[m] = -1;
        r.VacationOnFreeDays[m] = 0;
        r.CountWorkedDaysOnly[m] = -1;
    }
    for (int i = 1; i <= 8; ++i)
        r.ShiftHours[i].set(QStringLiteral("7.5"));
    r.WorkHours.set(QStringLiteral("7.5"));
    r.CzechHolidays = -1;
    r.CycleYear.set(QStringLiteral("1955"));
    r.CycleStartIndex = 0;
    r.SharedVacation = 0;
    r.ShowHolidaysInShiftCalendar = 0;
    r.VacationYear = int16_t(currentYear);
    // RegularDates are indexed month*2+m, so 2..25 covers months 1..12 in both modes; entries 0
    // and 1 are left alone.
    for (int i = 2; i <= 25; ++i)
        r.RegularDates[i].set(QString());
}

// Lets callers that hold a record use the rule that works on the bare cycle array.
int CycleLengthOf(const UserRecord& record)
{
    return cycleLengthOf(record.ShiftCycle);
}
