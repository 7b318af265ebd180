#pragma once

#include "exchange/CalendarEvents.h"
#include "rules/ShiftTimes.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>

#include <vector>

class Database;

// What a user wants to be reminded of, stored per user in the database under "reminders.*".
struct ReminderSettings {
    bool shifts = false; // the next working shift
    int shiftLeadMinutes = 120; // before a shift with a start time
    QTime shiftEvening { 20, 0 }; // the evening before a shift without a start time
    bool irregular = false; // both irregular sets, the day before and on the day
    QTime irregularAt { 8, 0 };
    bool regular = false; // regular appointments, the day before
    QTime regularAt { 18, 0 };
    bool vacation = false; // the first day of a vacation period, the day before
    QTime vacationAt { 18, 0 };
    // When the reminders were last switched on: nothing due before is sent (no flood of
    // old events at the first start).
    QDateTime since;

    bool anyOn() const { return shifts || irregular || regular || vacation; }
    bool operator==(const ReminderSettings&) const = default;

    // The stored form: every key, "" for a switch that is off.
    QHash<QString, QString> stored() const;
    static ReminderSettings fromStored(const QHash<QString, QString>& values);
};

// The longest lead time the window accepts: a day.
inline constexpr int MaxReminderLeadMinutes = 24 * 60;

ReminderSettings reminderSettingsOf(const Database& database, const QString& user);
// Stores them in one step (switching one on sets `since` to now when none was on); the
// Czech reason when nothing was stored, else empty.
QString storeReminderSettings(
    Database& database, const QString& user, ReminderSettings settings, const QDateTime& now);

// One notification due at a moment, for an event with a stable key.
struct Reminder {
    QString event; // "shift:2027-03-26:3", "irregular:1:2027-04-02:day-before", ...
    QDateTime due;
    QDateTime happens; // when the event itself begins; a reminder after it is no use
    QDate day; // the event's day; the notification opens it in the main window
    QString what; // "Noční", "Lékař", "Pravidelný termín", "Dovolená"
    QString after; // after the day in the summary: " od 22:00"
    QString body;
};

// "Noční – zítra, pátek 26.3.2027 od 22:00": "dnes" and "zítra" as seen on `today`, so a
// reminder sent late still reads right.
QString reminderSummary(const Reminder& reminder, QDate today);

// What a user's reminders are built from.
struct ReminderSource {
    const UserRecord& record;
    QString userName;
    int mode = 0; // the calendar whose vacation and appointments count
    HolidayRules holidayRules;
    int currentYear = 0;
    ShiftChanges changes;
    ShiftTimes times;
    ShiftHourTexts hours;
};

// The reminders of the events on the days from..to (both included), sorted by due time.
std::vector<Reminder> plannedReminders(
    const ReminderSource& source, const ReminderSettings& settings, QDate from, QDate to);

// The one notification that stands for several missed ones.
struct ReminderSummary {
    QString summary;
    QString body;
};
ReminderSummary catchUpSummary(const std::vector<Reminder>& missed, QDate today);
// The text of a reminder sent after its time.
QString lateSummary(const QString& summary);
