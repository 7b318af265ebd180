#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// What the status bar shows of the regular appointments of one calendar.
struct AppointmentDisplay {
    QStringList entries; // padded 10-character texts as stored
    int selected = -1;
    bool comboVisible = false;
    QString panelText;
    bool terEnabled = false, notTerEnabled = false;
    quint32 comboBack = 0xFFFFFF, comboText = 0x000000;
    bool armReminder = false; // store newLastReminder, save the record, start Timer5
    QString newLastReminder; // "d.m." when armReminder
};

// regularDates: month 1..12 (index 0 unused), the raw stored texts of the shown calendar.
// Texts that cannot be read as a date count as no appointment.
AppointmentDisplay UkazPravidelneTerminy(const std::array<QString, 13>& regularDates,
    bool showRegularDate, bool remindRegularDate, const QString& lastReminderDate, QDate today);

// Text of the reminder message box for the selected entry.
QString reminderText(const QString& entry);

// A day whose day and month equal one of the twelve regular appointments.
bool isRegularAppointmentDay(const std::array<QString, 13>& regularDates, int day, int month);

// A day whose "d.m." text equals a trimmed text of the set (the 20 texts of one set).
bool isIrregularDay(const QStringList& setDates, int day, int month);
