// An old ".da2" file through the converter: the conversion rules hold for any bytes, and the
// converted record survives its own file.
#include "FuzzCheck.h"
#include "core/LegacyRecord.h"
#include "core/UserRecord.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the little-endian 16-bit word at offset; a word that does not fit whole gives 0, so offset
// 10 in an 11-byte array reads 0 even though one byte is there.
int16_t int16At(const QByteArray& bytes, int offset)
{
    if (offset + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<int16_t>(bytes.constData() + offset);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int currentYear = 2024;
    // The converter gets the unpadded bytes while the checks below read the padded copy, so they
    // pass only if the converter reads every missing byte as zero.
    const UserRecord r = convertLegacyRecord(bytes, currentYear);
    // Missing bytes read as zero.
    if (bytes.size() < LegacyOffset::End)
        bytes.append(QByteArray(LegacyOffset::End - bytes.size(), '\0'));

    CHECK(r.Initialized == int16At(bytes, LegacyOffset::SavedFlag));
    CHECK(r.LastViewMode == int16At(bytes, LegacyOffset::LastViewMode));
    CHECK(r.CzechHolidays == int16At(bytes, LegacyOffset::CzechHolidays));
    CHECK(r.CycleStartIndex == int16At(bytes, LegacyOffset::CycleStartIndex));
    // Days 1..28 copied, the old free day 4 becomes 5; nothing past day 28.
    for (int d = 1; d <= 28; ++d) {
        // Day d lies at ShiftCycle + 2*d, so the word at ShiftCycle itself, day 0, is never
        // compared here.
        const int16_t old = int16At(bytes, LegacyOffset::ShiftCycle + 2 * d);
        // Only the value 4 changes: 4 becomes 5, while 7 or -3 pass through as they are.
        CHECK(r.ShiftCycle[std::size_t(d)] == (old == 4 ? 5 : old));
    }
    for (int d = 29; d <= 56; ++d)
        CHECK(r.ShiftCycle[std::size_t(d)] == 0);
    CHECK(r.ShiftCycle[0] == 0);
    // The vacation year comes from the year passed to the converter, not from the bytes.
    CHECK(r.VacationYear == currentYear);
    CHECK(r.ShiftNames[4].text() == QString::fromUtf8("Čtvrtá směna"));
    CHECK(r.ShiftColors[5] == 0x00FF00);
    for (int k = 82; k < 162; ++k)
        CHECK(r.VacationDates[std::size_t(k)].text().isEmpty());
    for (const auto& date : r.IrregularDates)
        CHECK(date.text().isEmpty());
    CHECK(r.CycleYear.text().isEmpty());
    for (int m = 0; m <= 1; ++m) {
        CHECK(r.CountWorkedDaysOnly[std::size_t(m)] == 0);
        CHECK(r.RemindRegularDate[std::size_t(m)] == 0);
    }

    const QByteArray file = encodeUserRecord(r);
    CHECK(file.size() == UserRecord::Size);
    CHECK(encodeUserRecord(decodeUserRecord(file)) == file);
    return 0;
}
