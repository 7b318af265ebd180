/*
 * One table of SettingKey rows drives how the program's settings are read and written. Each row
 * gives group, key name, kind, default, range and, where it has one, an accessor pointing into a
 * ProgramSettings. read fills a ProgramSettings from a SettingsStore, using the row's default for
 * a missing or unreadable value. storedForm turns a member back into its stored text, and both
 * write and SettingsChanges::apply use it. Rows without an accessor, such as Poradi and the window
 * keys, are read and written only on demand through readNumber, readFlag, writeNumber and
 * writeBool. Nastav keys are stored under their bare names, and the others as group/name.
 */
#include "core/ProgramSettings.h"

#include "platform/SettingsStore.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The group whose keys storeKey writes without a prefix.
constexpr QLatin1String Nastav("Nastav");
constexpr QLatin1String Lomvida("Lomvida");
// Poradi's range, so that a stored position fits 16 bits.
constexpr qint64 Int16Min = std::numeric_limits<qint16>::min();
constexpr qint64 Int16Max = std::numeric_limits<qint16>::max();

// A flag row: range 0..1 and the accessor in the first slot. #member gives the key text, while
// path may reach deeper, as display.StSvatky does.
#define LOMVIDA_FLAG(group, member, path, fallback)                                                \
    SettingKey                                                                                     \
    {                                                                                              \
        group, QLatin1String(#member), SettingKind::Flag, fallback, 0, 1,                          \
            [](ProgramSettings& s) { return &s.path; }, nullptr, nullptr                           \
    }
// A colour row: always in Nastav, range 0..0xFFFFFF, accessor in the second slot pointing into
// colors.
#define LOMVIDA_COLOR(member, fallback)                                                            \
    SettingKey                                                                                     \
    {                                                                                              \
        Nastav, QLatin1String(#member), SettingKind::Color, fallback, 0, 0xFFFFFF, nullptr,        \
            [](ProgramSettings& s) { return &s.colors.member; }, nullptr                           \
    }

// One row per key; the member is named as the key. The Nastav rows are the program's
// twenty keys in their order; keys we add go into the group Lomvida.
const std::array settingsTable {
    LOMVIDA_FLAG(Nastav, Start, Start, 0),
    LOMVIDA_FLAG(Nastav, StartOblibeneho, StartOblibeneho, 0),
    LOMVIDA_FLAG(Nastav, StSvatky, display.StSvatky, 0),
    SettingKey { Nastav, QLatin1String("Oblibeny"), SettingKind::Text, 0, 0, 0, nullptr, nullptr,
        [](ProgramSettings& s) { return &s.Oblibeny; } },
    LOMVIDA_FLAG(Nastav, AutoStart, AutoStart, 0),
    LOMVIDA_FLAG(Nastav, DnesniDen, display.DnesniDen, 1),
    LOMVIDA_FLAG(Nastav, BarevnyTyden, display.BarevnyTyden, 1),
    LOMVIDA_FLAG(Nastav, Dekada, display.Dekada, 0),
    LOMVIDA_FLAG(Nastav, Novinky, Novinky, 1),
    LOMVIDA_FLAG(Nastav, ZobrazeniDekady, display.ZobrazeniDekady, 1),
    LOMVIDA_FLAG(Nastav, PocitatDovolenou, display.PocitatDovolenou, 1),
    LOMVIDA_FLAG(Nastav, ZobrazitNep, display.ZobrazitNep, 0),
    LOMVIDA_FLAG(Nastav, UkazatPravidelneTerminy, display.UkazatPravidelneTerminy, 0),
    LOMVIDA_COLOR(BarvaSobota, 0x00FF00),
    LOMVIDA_COLOR(BarvaNedele, 0x00FF00),
    LOMVIDA_COLOR(BarvaStSvatek, 0x0000FF),
    LOMVIDA_COLOR(BarvaAktTyden, 0xFFFF80),
    LOMVIDA_COLOR(BarvaDovolena, 0xC0C000),
    LOMVIDA_COLOR(BarvaPravTermin, 0xFF00FF),
    // Read apart, later in the start-up, and written at shut-down: a 16-bit list position.
    SettingKey { Nastav, QLatin1String("Poradi"), SettingKind::Number, 0, Int16Min, Int16Max },
    // On unless a user unticked it: the 2002 sets are wrong for later years.
    LOMVIDA_FLAG(Lomvida, SvatkyPodleZakona, display.SvatkyPodleZakona, 1),
    // Closing the window keeps the program in the tray, so that reminders keep coming.
    LOMVIDA_FLAG(Lomvida, BehNaPozadi, BehNaPozadi, 0),
    // The main window's size, state and zoom, read apart when it is built and written when
    // it closes. A width or height of 0 is no size.
    SettingKey { Lomvida, QLatin1String("SirkaOkna"), SettingKind::Number, 0, 0, 20000 },
    SettingKey { Lomvida, QLatin1String("VyskaOkna"), SettingKind::Number, 0, 0, 20000 },
    SettingKey { Lomvida, QLatin1String("Maximalizovano"), SettingKind::Flag, 0, 0, 1 },
    SettingKey { Lomvida, QLatin1String("Zvetseni"), SettingKind::Number, 100, 50, 300 },
};

#undef LOMVIDA_FLAG
#undef LOMVIDA_COLOR

// The program writes "True"/"False"; other spellings a hand-edited store may hold
// (any case, or a number as a Boolean is in the record) are read the same way.
std::optional<bool> parseFlag(const QString& stored)
{
    // Trimmed and compared without case: " TRUE " reads true, "-1" true, "0" false, and "yes"
    // nullopt, so read falls back to the default.
    const QString text = stored.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number != 0;
}

// Decimal digits within the row's range; anything else is not a value of this key.
std::optional<qint64> parseNumber(const SettingKey& key, const QString& stored)
{
    bool isNumber = false;
    // Out of range counts as unreadable: Zvetseni "400" exceeds 300, and a colour of 16777216
    // exceeds 0xFFFFFF.
    const qint64 value = stored.trimmed().toLongLong(&isNumber);
    if (!isNumber || value < key.minimum || value > key.maximum)
        return std::nullopt;
    return value;
}

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A known name of another kind gives nullptr too, so writeColor(store, "Start") writes nothing.
const SettingKey* findOfKind(QAnyStringView name, SettingKind kind)
{
    const SettingKey* key = ProgramSettings::find(name);
    return key && key->kind == kind ? key : nullptr;
}

} // namespace

QString SettingKey::storeKey() const
{
    // "Start" is stored as "Start", and "BehNaPozadi" as "Lomvida/BehNaPozadi".
    if (group == Nastav)
        return name;
    return group + QLatin1Char('/') + name;
}

std::span<const SettingKey> ProgramSettings::table()
{
    return settingsTable;
}

const SettingKey* ProgramSettings::find(QAnyStringView name)
{
    // Matches the key name alone, not the group, so the first row with that name wins.
    for (const SettingKey& key : settingsTable) {
        if (QAnyStringView::equal(name, key.name))
            return &key;
    }
    return nullptr;
}

ProgramSettings ProgramSettings::read(const SettingsStore& store)
{
    ProgramSettings s;
    for (const SettingKey& key : settingsTable) {
        if (!key.inMemory())
            continue;
        const std::optional<QString> stored = store.read(key.storeKey());
        switch (key.kind) {
        // A missing or unreadable flag or colour takes the row's default; a missing text becomes
        // empty.
        case SettingKind::Flag:
            *key.flag(s) = (stored ? parseFlag(*stored) : std::nullopt).value_or(key.defaultValue);
            break;
        case SettingKind::Color:
            *key.color(s) = quint32(
                (stored ? parseNumber(key, *stored) : std::nullopt).value_or(key.defaultValue));
            break;
        case SettingKind::Text:
            *key.text(s) = stored.value_or(QString());
            break;
        // Number rows have no member, so read leaves them to readNumber.
        case SettingKind::Number:
            break;
        }
    }
    return s;
}

std::optional<QString> ProgramSettings::storedForm(QAnyStringView name) const
{
    const SettingKey* key = find(name);
    if (!key || !key->inMemory())
        return std::nullopt;
    // The accessors take a mutable value; reading through them changes nothing.
    auto& self = const_cast<ProgramSettings&>(*this);
    switch (key->kind) {
    case SettingKind::Flag:
        return flagText(*key->flag(self));
    case SettingKind::Color:
        // Colours are stored as decimal: 0xFFFF80 becomes "16777088".
        return QString::number(*key->color(self));
    case SettingKind::Text:
        return *key->text(self);
    case SettingKind::Number:
        break;
    }
    return std::nullopt;
}

void ProgramSettings::write(SettingsStore& store) const
{
    // Rows without a stored form make write return false, so the keys kept outside memory are left
    // untouched in the store.
    for (const SettingKey& key : settingsTable)
        write(store, key.name);
}

bool ProgramSettings::write(SettingsStore& store, QAnyStringView name) const
{
    const std::optional<QString> text = storedForm(name);
    if (!text)
        return false;
    // find cannot fail here, because storedForm already found the row.
    store.write(find(name)->storeKey(), *text);
    return true;
}

bool* ProgramSettings::flag(QAnyStringView name)
{
    const SettingKey* key = findOfKind(name, SettingKind::Flag);
    return key ? key->flag(*this) : nullptr;
}

quint32* ProgramSettings::color(QAnyStringView name)
{
    const SettingKey* key = findOfKind(name, SettingKind::Color);
    return key ? key->color(*this) : nullptr;
}

std::optional<qint64> ProgramSettings::readNumber(const SettingsStore& store, QAnyStringView name)
{
    const SettingKey* key = findOfKind(name, SettingKind::Number);
    const std::optional<QString> stored = key ? store.read(key->storeKey()) : std::nullopt;
    return stored ? parseNumber(*key, *stored) : std::nullopt;
}

std::optional<bool> ProgramSettings::readFlag(const SettingsStore& store, QAnyStringView name)
{
    const SettingKey* key = findOfKind(name, SettingKind::Flag);
    const std::optional<QString> stored = key ? store.read(key->storeKey()) : std::nullopt;
    return stored ? parseFlag(*stored) : std::nullopt;
}

bool ProgramSettings::writeNumber(SettingsStore& store, QAnyStringView name, qint64 value)
{
    const SettingKey* key = findOfKind(name, SettingKind::Number);
    // Never write a value we cannot read back.
    if (key)
        store.write(key->storeKey(),
            QString::number(std::clamp<qint64>(value, key->minimum, key->maximum)));
    return key;
}

int ProgramSettings::readPoradi(const SettingsStore& store)
{
    // A missing or out-of-range Poradi reads as its default, 0. The Poradi row is in the table, so
    // find never returns null here.
    return int(readNumber(store, u"Poradi").value_or(find(u"Poradi")->defaultValue));
}

void ProgramSettings::writePoradi(SettingsStore& store, int position)
{
    writeNumber(store, u"Poradi", position);
}

bool ProgramSettings::writeBool(SettingsStore& store, QAnyStringView name, bool value)
{
    const SettingKey* key = findOfKind(name, SettingKind::Flag);
    if (key)
        store.write(key->storeKey(), flagText(value));
    return key;
}

bool ProgramSettings::writeColor(SettingsStore& store, QAnyStringView name, quint32 color)
{
    const SettingKey* key = findOfKind(name, SettingKind::Color);
    // Unlike writeNumber, a colour above the row's maximum is refused rather than clamped.
    if (!key || color > key->maximum)
        return false;
    store.write(key->storeKey(), QString::number(color));
    return true;
}

bool ProgramSettings::writeText(SettingsStore& store, QAnyStringView name, const QString& value)
{
    const SettingKey* key = findOfKind(name, SettingKind::Text);
    if (key)
        store.write(key->storeKey(), value);
    return key;
}

// current is replaced before any signal, so receivers already see the new values. A key is
// reported when its stored text differs, and only rows that have a member are compared.
void SettingsChanges::apply(ProgramSettings& current, const ProgramSettings& next)
{
    const ProgramSettings before = current;
    current = next;
    for (const SettingKey& key : settingsTable) {
        if (key.inMemory() && before.storedForm(key.name) != next.storedForm(key.name))
            emit changed(key.name);
    }
}
