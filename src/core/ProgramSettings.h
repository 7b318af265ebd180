#pragma once

#include <QString>
#include <cstdint>

class SettingsStore;

// The program settings held in memory; read once at start.
// Booleans are stored as "True"/"False", colours and Poradi as decimal text.
// A missing or malformed value gives the default.
struct ProgramSettings {
    bool Start = false;
    bool StartOblibeneho = false;
    bool StSvatky = false;
    QString Oblibeny;
    bool AutoStart = false;
    bool DnesniDen = true;
    bool BarevnyTyden = true;
    bool Dekada = false;
    bool Novinky = true;
    bool ZobrazeniDekady = true;
    bool PocitatDovolenou = true;
    bool ZobrazitNep = false;
    bool UkazatPravidelneTerminy = false;
    uint32_t BarvaSobota = 0x00FF00;
    uint32_t BarvaNedele = 0x00FF00;
    uint32_t BarvaStSvatek = 0x0000FF;
    uint32_t BarvaAktTyden = 0xFFFF80;
    uint32_t BarvaDovolena = 0xC0C000;
    uint32_t BarvaPravTermin = 0xFF00FF;

    // Every key but Poradi, in the order of the table.
    static ProgramSettings read(const SettingsStore& store);
    static int readPoradi(const SettingsStore& store);
    static void writePoradi(SettingsStore& store, int position);
    static void writeBool(SettingsStore& store, const QString& key, bool value);
    static void writeColor(SettingsStore& store, const QString& key, uint32_t color);
    static void writeText(SettingsStore& store, const QString& key, const QString& value);
};
