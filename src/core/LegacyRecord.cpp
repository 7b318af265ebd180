#include "core/LegacyRecord.h"

#include <QDate>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
namespace L = LegacyOffset;
static_assert(L::CycleStartIndex == L::ShiftCycle + 29 * 2);
static_assert(L::RegularDates == L::CycleStartIndex + 2);
static_assert(L::ShiftHours == L::RegularDates + 26 * 8 + 28);
static_assert(L::WorkHours == L::ShiftHours + 7 * 5);
static_assert(L::CzechHolidays == L::WorkHours + 5);
static_assert(L::VacationDates == L::CzechHolidays + 2 + 4);
static_assert(L::End == L::VacationDates + 82 * 6 + 22);

int16_t int16At(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint16>(b.constData() + offset);
}

double doubleAt(const QByteArray& b, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(b.constData() + offset);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <int N> FixedText<N> rawText(const QByteArray& b, int offset)
{
    FixedText<N> text;
    std::memcpy(text.raw.data(), b.constData() + offset, N);
    return text;
}
}

QString legacyDateText(double days)
{
    // The range of dates the old program could hold: 1.1.100 to 31.12.9999.
    if (!std::isfinite(days) || days == 0 || days < -657434.0 || days >= 2958466.0)
        return {};
    // The whole part counts the days; a fraction is only a time of day.
    const QDate date = QDate(1899, 12, 30).addDays(qint64(std::trunc(days)));
    return date.toString(QStringLiteral("d.M.yyyy"));
}

UserRecord convertLegacyRecord(QByteArrayView bytes, int currentYear)
{
    QByteArray b = bytes.first(std::min<qsizetype>(bytes.size(), L::End)).toByteArray();
    b.append(QByteArray(L::End - b.size(), '\0'));

    UserRecord r; // all zeros: whatever the old record lacks and is not named below stays zero
    r.Initialized = int16At(b, L::SavedFlag);
    r.LastViewMode = int16At(b, L::LastViewMode);
    for (int d = 1; d <= 28; ++d) {
        const int16_t kind = int16At(b, L::ShiftCycle + 2 * d);
        // The old free day was kind 4; kind 4 is now the fourth shift.
        r.ShiftCycle[d] = kind == 4 ? 5 : kind;
    }
    r.CycleStartIndex = int16At(b, L::CycleStartIndex);
    for (int month = 1; month <= 12; ++month) {
        for (int m = 0; m <= 1; ++m) {
            const int i = month * 2 + m;
            r.RegularDates[i].set(legacyDateText(doubleAt(b, L::RegularDates + 8 * i)));
        }
    }
    // Old 1..3 weekday hours, 4..6 weekend hours of three shifts; the fourth shift
    // takes the first shift's hours.
    const int hoursFrom[9] = { 0, 1, 2, 3, 1, 4, 5, 6, 4 };
    for (int i = 1; i <= 8; ++i)
        r.ShiftHours[i] = rawText<5>(b, L::ShiftHours + 5 * hoursFrom[i]);
    r.WorkHours = rawText<5>(b, L::WorkHours);
    r.CzechHolidays = int16At(b, L::CzechHolidays);
    for (int i = 2; i <= 81; ++i)
        r.VacationDates[i].set(fixedTextDecode(b.constData() + L::VacationDates + 6 * i, 6));
    for (int i = 82; i <= 161; ++i)
        r.VacationDates[i].set(QString());

    ApplyDefaultPalette(r);
    r.VacationYear = int16_t(currentYear);
    return r;
}
