#include "core/ProgramSettings.h"

#include "platform/SettingsStore.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {
// The program writes "True"/"False"; other spellings a hand-edited store may hold
// (any case, or a number as a Boolean is in the record) are read the same way.
bool readBool(const SettingsStore& store, const QString& key, bool fallback)
{
    const std::optional<QString> stored = store.read(key);
    if (!stored)
        return fallback;
    const QString text = stored->trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber ? number != 0 : fallback;
}

uint32_t readColor(const SettingsStore& store, const QString& key, uint32_t fallback)
{
    const std::optional<QString> stored = store.read(key);
    if (!stored)
        return fallback;
    bool isNumber = false;
    const qlonglong value = stored->trimmed().toLongLong(&isNumber);
    // A colour is 24 bits, 0xBBGGRR.
    if (!isNumber || value < 0 || value > 0xFFFFFF)
        return fallback;
    return uint32_t(value);
}

QString readText(const SettingsStore& store, const QString& key)
{
    return store.read(key).value_or(QString());
}
}

ProgramSettings ProgramSettings::read(const SettingsStore& store)
{
    const ProgramSettings d;
    ProgramSettings s;
    s.Start = readBool(store, QStringLiteral("Start"), d.Start);
    s.StartOblibeneho = readBool(store, QStringLiteral("StartOblibeneho"), d.StartOblibeneho);
    s.StSvatky = readBool(store, QStringLiteral("StSvatky"), d.StSvatky);
    s.Oblibeny = readText(store, QStringLiteral("Oblibeny"));
    s.AutoStart = readBool(store, QStringLiteral("AutoStart"), d.AutoStart);
    s.DnesniDen = readBool(store, QStringLiteral("DnesniDen"), d.DnesniDen);
    s.BarevnyTyden = readBool(store, QStringLiteral("BarevnyTyden"), d.BarevnyTyden);
    s.Dekada = readBool(store, QStringLiteral("Dekada"), d.Dekada);
    s.Novinky = readBool(store, QStringLiteral("Novinky"), d.Novinky);
    s.ZobrazeniDekady = readBool(store, QStringLiteral("ZobrazeniDekady"), d.ZobrazeniDekady);
    s.PocitatDovolenou = readBool(store, QStringLiteral("PocitatDovolenou"), d.PocitatDovolenou);
    s.ZobrazitNep = readBool(store, QStringLiteral("ZobrazitNep"), d.ZobrazitNep);
    s.UkazatPravidelneTerminy
        = readBool(store, QStringLiteral("UkazatPravidelneTerminy"), d.UkazatPravidelneTerminy);
    s.BarvaSobota = readColor(store, QStringLiteral("BarvaSobota"), d.BarvaSobota);
    s.BarvaNedele = readColor(store, QStringLiteral("BarvaNedele"), d.BarvaNedele);
    s.BarvaStSvatek = readColor(store, QStringLiteral("BarvaStSvatek"), d.BarvaStSvatek);
    s.BarvaAktTyden = readColor(store, QStringLiteral("BarvaAktTyden"), d.BarvaAktTyden);
    s.BarvaDovolena = readColor(store, QStringLiteral("BarvaDovolena"), d.BarvaDovolena);
    s.BarvaPravTermin = readColor(store, QStringLiteral("BarvaPravTermin"), d.BarvaPravTermin);
    return s;
}

int ProgramSettings::readPoradi(const SettingsStore& store)
{
    const std::optional<QString> stored = store.read(QStringLiteral("Poradi"));
    if (!stored)
        return 0;
    bool isNumber = false;
    const int value = stored->trimmed().toInt(&isNumber);
    if (!isNumber || value < std::numeric_limits<int16_t>::min()
        || value > std::numeric_limits<int16_t>::max())
        return 0;
    return value;
}

void ProgramSettings::writePoradi(SettingsStore& store, int position)
{
    // A 16-bit value; a list that long does not happen, but never write a value we cannot read.
    const int value = std::clamp<int>(
        position, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    store.write(QStringLiteral("Poradi"), QString::number(value));
}

void ProgramSettings::writeBool(SettingsStore& store, const QString& key, bool value)
{
    store.write(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void ProgramSettings::writeColor(SettingsStore& store, const QString& key, uint32_t color)
{
    store.write(key, QString::number(color));
}

void ProgramSettings::writeText(SettingsStore& store, const QString& key, const QString& value)
{
    store.write(key, value);
}
