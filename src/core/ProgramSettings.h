#pragma once

#include "rules/DisplaySettings.h"

#include <QAnyStringView>
#include <QObject>
#include <QString>

#include <optional>
#include <span>

class SettingsStore;
struct ProgramSettings;

// How a key is stored: Booleans as "True"/"False", colours (0xBBGGRR) and numbers as
// decimal digits, texts as they are.
enum class SettingKind { Flag, Color, Text, Number };

// One row of the settings table: where a key is stored, how, its default and valid range,
// and the member that holds it in memory.
struct SettingKey {
    QLatin1String group; // "Nastav", or "Lomvida" for keys we added
    QLatin1String name;
    SettingKind kind;
    qint64 defaultValue = 0; // Flag 0/1, Color, Number; a Text defaults to empty
    qint64 minimum = 0, maximum = 0; // Color and Number
    // The member in memory; none for a key read apart (Poradi).
    bool* (*flag)(ProgramSettings&) = nullptr;
    quint32* (*color)(ProgramSettings&) = nullptr;
    QString* (*text)(ProgramSettings&) = nullptr;

    // The key as the store takes it: the name alone in "Nastav", else "group/name".
    QString storeKey() const;
    bool inMemory() const { return flag || color || text; }
};

// The program settings held in memory; read once at start from the table, in its order.
// A missing or malformed value gives the default.
struct ProgramSettings {
    bool Start = false;
    bool StartOblibeneho = false;
    QString Oblibeny;
    bool AutoStart = false;
    bool Novinky = true;
    bool BehNaPozadi = false; // "Po zavření okna běžet na pozadí"
    DisplaySwitches display;
    DayColors colors;

    bool operator==(const ProgramSettings&) const = default;

    // Every key, in the order it is read at start.
    static std::span<const SettingKey> table();
    static const SettingKey* find(QAnyStringView name);

    static ProgramSettings read(const SettingsStore& store);
    // Every key held in memory, in its stored form.
    void write(SettingsStore& store) const;
    // One key of this value, in its stored form; false for a key not in memory.
    bool write(SettingsStore& store, QAnyStringView name) const;
    // The value of a key in its stored form (what write stores), or nothing.
    std::optional<QString> storedForm(QAnyStringView name) const;

    // A Boolean or colour member by key name, for bindings such as check boxes;
    // null for another kind or an unknown name.
    bool* flag(QAnyStringView name);
    quint32* color(QAnyStringView name);

    // Keys read apart, not held in memory: the stored value if it is one of the row's
    // kind and range, else nothing.
    static std::optional<qint64> readNumber(const SettingsStore& store, QAnyStringView name);
    static std::optional<bool> readFlag(const SettingsStore& store, QAnyStringView name);
    // A number key, clamped to its range; false (nothing written) for another key.
    static bool writeNumber(SettingsStore& store, QAnyStringView name, qint64 value);

    static int readPoradi(const SettingsStore& store);
    static void writePoradi(SettingsStore& store, int position);
    // A single key in its stored form; false (nothing written) for a key not of that kind.
    static bool writeBool(SettingsStore& store, QAnyStringView name, bool value);
    static bool writeColor(SettingsStore& store, QAnyStringView name, quint32 color);
    static bool writeText(SettingsStore& store, QAnyStringView name, const QString& value);
};

// Tells the windows that a setting in memory changed, so they react at once.
class SettingsChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Puts `next` in force in `current` and announces every key whose value differs.
    void apply(ProgramSettings& current, const ProgramSettings& next);

signals:
    void changed(const QString& key);
};
