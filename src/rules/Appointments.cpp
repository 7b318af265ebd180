/*
 * Decides what the status bar shows for a calendar's twelve regular appointments, and answers
 * whether a day holds a regular or an irregular appointment. The stored month texts are read as
 * full dates. The entries are listed in month order, and the one to select is the first
 * appointment from today's month onward. Its colours depend on whether it falls today or tomorrow,
 * and a reminder is armed at most once per "d.m." day.
 */
#include "rules/Appointments.h"

#include "rules/Numbers.h"

#include <optional>
#include <vector>

namespace {

// Colours are 0xBBGGRR, so 0x0000FF is red.
constexpr quint32 white = 0xFFFFFF;
constexpr quint32 black = 0x000000;
constexpr quint32 red = 0x0000FF;
constexpr quint32 lightRed = 0xC0C0FF;

// A stored "d.m.yyyy"; nullopt for anything else (a damaged record).
std::optional<QDate> readFullDate(const QString& stored)
{
    const QString text = trimmedField(stored);
    const QStringList parts = text.split(u'.');
    // "1.5.2007." splits into four parts and is refused.
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        // Each part must be 1 to 4 ASCII digits, so signs and spaces refuse the text.
        if (part.isEmpty() || part.size() > 4)
            return std::nullopt;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        numbers[i] = part.toInt();
    }
    // QDate refuses impossible days, such as 31.4.2007 or 29.2.2007.
    const QDate date(numbers[2], numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

AppointmentDisplay UkazPravidelneTerminy(const std::array<QString, 13>& regularDates,
    bool showRegularDate, bool remindRegularDate, const QString& lastReminderDate, QDate today)
{
    AppointmentDisplay shown;
    std::array<std::optional<QDate>, 13> dates;
    bool any = false;
    for (int month = 1; month <= 12; ++month) {
        dates[month] = readFullDate(regularDates[month]);
        any = any || dates[month].has_value();
    }

    // With the display off, the only result is whether any appointment can be read.
    if (!showRegularDate) {
        shown.terEnabled = any;
        return shown;
    }
    shown.comboVisible = true;
    shown.panelText = QStringLiteral("Nejbližší termín:");
    shown.notTerEnabled = true;
    if (!any)
        return shown;

    // The first month from today's onward that has an appointment; its entry, else entry 0.
    int target = today.month();
    int nearest = 0;
    std::vector<QDate> entryDates;
    for (int month = 1; month <= 12; ++month) {
        if (!dates[month]) {
            if (month == target)
                ++target;
            continue;
        }
        // Each entry is padded or cut to exactly 10 characters.
        shown.entries.append(regularDates[month].leftJustified(10, u' ', true));
        entryDates.push_back(*dates[month]);
        if (dates[month]->month() == target)
            nearest = int(entryDates.size()) - 1;
    }

    shown.selected = nearest;
    const QDate date = entryDates[std::size_t(nearest)];
    if (date == today) {
        const QString dayMonth = dayMonthText(date.day(), date.month());
        // Comparing with the last reminder's "d.m." keeps the reminder to once a day.
        if (remindRegularDate && trimmedField(lastReminderDate) != dayMonth) {
            shown.armReminder = true;
            shown.newLastReminder = dayMonth;
        }
        shown.comboBack = red;
        shown.comboText = white;
        return shown;
    }
    // An appointment tomorrow gets a light red background.
    shown.comboBack = date == today.addDays(1) ? lightRed : white;
    shown.comboText = black;
    // For an appointment already past, the next entry is selected, wrapping round to entry 0.
    if (date < today)
        shown.selected = nearest + 1 < int(entryDates.size()) ? nearest + 1 : 0;
    return shown;
}

QString reminderText(const QString& entry)
{
    // The entry is followed by nine spaces.
    return QStringLiteral("Upozornění. Na dnešní den je nastaven termín ") + entry
        + QString(9, u' ');
}

bool isRegularAppointmentDay(const std::array<QString, 13>& regularDates, int day, int month)
{
    for (int m = 1; m <= 12; ++m) {
        // Month texts that cannot be read are skipped.
        const std::optional<QDate> date = readFullDate(regularDates[m]);
        if (date && date->day() == day && date->month() == month)
            return true;
    }
    return false;
}

bool isIrregularDay(const QStringList& setDates, int day, int month)
{
    const QString text = dayMonthText(day, month);
    for (const QString& stored : setDates) {
        // Stored texts are trimmed and then compared with the "d.m." text built by dayMonthText.
        if (trimmedField(stored) == text)
            return true;
    }
    return false;
}
