// Writes one setting again and again through the settings store, alternating two long
// values, until it is killed or has made COUNT writes; every write saves the whole file. It
// reports on standard output, unbuffered, so that a test can time its kills from what the
// helper really does: "begin N" before write N and "done N" after it.
// Usage: lomvida_settingsloop FILE [COUNT]
#include "platform/SettingsStore.h"

#include "Report.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FILE [COUNT]\n", argv[0]);
        return 2;
    }
    const unsigned long count = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 0;
    FileSettingsStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", store.problem().toLocal8Bit().constData());
        return 1;
    }
    // Two values of different lengths: a torn file is neither, nor a cut one.
    const QString values[2] = { QString(20000, u'a'), QString(30000, u'b') };
    // Begin with the value that is not in the file, so that the first write changes it.
    const unsigned long first = store.read(QStringLiteral("Oblibeny")) == values[0] ? 1 : 0;
    for (unsigned long n = 1; count == 0 || n <= count; ++n) {
        const QString& value = values[(first + n - 1) % 2];
        report("begin", n);
        // A failed save is silent in the store; the test finds it in the file.
        store.write(QStringLiteral("Oblibeny"), value);
        report("done", n);
    }
    return 0;
}
