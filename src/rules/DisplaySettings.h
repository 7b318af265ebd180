#pragma once

#include <QtGlobal>

// The program settings that change how a calendar is drawn, as plain values that rules,
// views and the settings window pass around. Members keep the names of their settings keys.

// The six day colours, 0xBBGGRR. The index order is the order of the settings window.
struct DayColors {
    enum Index { Saturday, Sunday, Holiday, CurrentWeek, Vacation, RegularAppointment, Count };

    quint32 BarvaSobota = 0x00FF00;
    quint32 BarvaNedele = 0x00FF00;
    quint32 BarvaStSvatek = 0x0000FF;
    quint32 BarvaAktTyden = 0xFFFF80;
    quint32 BarvaDovolena = 0xC0C000;
    quint32 BarvaPravTermin = 0xFF00FF;

    quint32& operator[](int index)
    {
        switch (index) {
        case Saturday:
            return BarvaSobota;
        case Sunday:
            return BarvaNedele;
        case Holiday:
            return BarvaStSvatek;
        case CurrentWeek:
            return BarvaAktTyden;
        case Vacation:
            return BarvaDovolena;
        default:
            return BarvaPravTermin;
        }
    }
    quint32 operator[](int index) const { return const_cast<DayColors&>(*this)[index]; }
    bool operator==(const DayColors&) const = default;
};

// The check boxes that change a drawing.
struct DisplaySwitches {
    bool StSvatky = false; // the fund counts paid public holidays
    bool DnesniDen = true; // today framed and bold
    bool BarevnyTyden = true; // current week, month and quarter highlighted
    bool Dekada = false; // decades highlighted
    bool ZobrazeniDekady = true; // decades counted within one month
    bool PocitatDovolenou = true; // vacation days and hours counted
    bool ZobrazitNep = false; // irregular appointments shown
    bool UkazatPravidelneTerminy = false; // regular appointments shown
    bool SvatkyPodleZakona = true; // holidays of each year's law, not the 2002 sets
    bool operator==(const DisplaySwitches&) const = default;
};
