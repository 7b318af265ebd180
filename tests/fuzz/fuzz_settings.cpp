// The settings file through our plain-text reader: whatever it reads, writing it and
// reading it again gives the same texts, and the program settings take their values or
// defaults from it.
#include "FuzzCheck.h"
#include "core/ProgramSettings.h"
#include "platform/PlainSettings.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A settings store over an in-memory map: key K is the map entry "Nastav/K", and an absent entry
// reads as no value, which leaves the program settings to their defaults.
class MapStore final : public SettingsStore {
public:
    explicit MapStore(QSettings::SettingsMap map)
        : map_(std::move(map))
    {
    }
    std::optional<QString> read(const QString& key) const override
    {
        const auto it = map_.constFind(QStringLiteral("Nastav/") + key);
        if (it == map_.constEnd())
            return std::nullopt;
        return it->toString();
    }
    void write(const QString& key, const QString& value) override
    {
        map_.insert(QStringLiteral("Nastav/") + key, value);
    }

private:
    QSettings::SettingsMap map_;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSettings::SettingsMap read = PlainSettings::parse(bytes);
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        CHECK(it.value().typeId() == QMetaType::QString);
    const QSettings::SettingsMap again = PlainSettings::parse(PlainSettings::serialize(read));
    // Before the check fails, each key whose value changed is printed with both values as hex
    // UTF-8, so invisible characters show; a key lost in the round trip compares against an empty
    // QVariant and is listed too.
    if (again != read) {
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            if (again.value(it.key()) != it.value())
                std::fprintf(stderr, "key %s: %s became %s\n", qPrintable(it.key()),
                    it.value().toString().toUtf8().toHex().constData(),
                    again.value(it.key()).toString().toUtf8().toHex().constData());
        }
        // Keys that appear only after the round trip show up only in this count.
        std::fprintf(stderr, "%d keys became %d\n", int(read.size()), int(again.size()));
    }
    CHECK(again == read);

    MapStore store(read);
    // Nothing these calls produce is checked; they only have to run through whatever the parsed
    // map holds.
    ProgramSettings::read(store);
    ProgramSettings::readPoradi(store);
    return 0;
}
