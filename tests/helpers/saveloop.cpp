// Saves one user again and again, alternating two records, until it is killed or has made
// COUNT saves. It reports on standard output, unbuffered, so that a test can time its kills
// from what the helper really does: "begin N" before save N and "done N" after it.
// Usage: lomvida_saveloop DATA_FOLDER NAME [COUNT]
#include "core/UserStore.h"
#include "platform/Files.h"

#include "Report.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {
UserRecord alternateRecord(bool second)
{
    // Two records that differ in every field, so a torn file cannot pass for either.
    UserRecord r;
    ApplyNewUserDefaults(r, 2024);
    if (second) {
        r.LastViewMode = 1;
        for (std::size_t d = 1; d <= 56; ++d)
            r.ShiftCycle[d] = qint16(d % 5 + 1);
        r.CycleStartIndex = 7;
        for (auto& date : r.RegularDates)
            date.set(QStringLiteral("28.2.2025"));
        for (auto& hours : r.ShiftHours)
            hours.set(QStringLiteral("11.25"));
        r.WorkHours.set(QStringLiteral("6.5"));
        r.CzechHolidays = 0;
        r.CycleYear.set(QStringLiteral("2025"));
        for (auto& date : r.VacationDates)
            date.set(QStringLiteral("31.12."));
        for (auto& name : r.ShiftNames)
            name.set(QStringLiteral("Směna dlouhá XY"));
        for (auto& date : r.IrregularDates)
            date.set(QStringLiteral("29.2."));
        r.VacationYear = 2025;
    }
    r.Initialized = -1;
    return r;
}

}

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER NAME [COUNT]\n", argv[0]);
        return 2;
    }
    const unsigned long count = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 0;
    UserStore store(QString::fromLocal8Bit(argv[1]));
    store.UserFilePath = store.pathFor(QString::fromLocal8Bit(argv[2]));
    const UserRecord records[2] = { alternateRecord(false), alternateRecord(true) };
    // Begin with the record that is not on the disk, so that the first save changes the file.
    bool readOk = false;
    const QByteArray onDisk = Files::read(store.UserFilePath, &readOk, UserRecord::Size);
    const unsigned long first = readOk && onDisk == encodeUserRecord(records[0]) ? 1 : 0;
    for (unsigned long n = 1; count == 0 || n <= count; ++n) {
        store.record = records[(first + n - 1) % 2];
        report("begin", n);
        if (!store.SaveUser()) {
            std::fprintf(stderr, "save %lu failed\n", n);
            return 1;
        }
        report("done", n);
    }
    return 0;
}
