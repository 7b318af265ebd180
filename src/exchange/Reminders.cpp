/*
 * Turns a user's reminder settings and calendar data into dated notifications, and stores those
 * settings. Settings round-trip through a flat key/value map: stored writes every key, and
 * fromStored reads them back, keeping defaults for missing or unreadable values.
 * storeReminderSettings sets or clears since on the way in. plannedReminders builds shift,
 * appointment and vacation reminders for a range of days, each with a stable event key that the
 * scheduler uses to send it only once. reminderSummary, catchUpSummary and lateSummary word them
 * in Czech relative to today.
 */
#include "exchange/Reminders.h"

#include "core/ShiftChangeBook.h"
#include "store/Database.h"

#include <QLocale>

#include <algorithm>

namespace {
// A switch reads as on only for exactly this text; an empty or any other stored value reads as
// off.
const QString onText = QStringLiteral("1");

QString timeText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QString keyDate(QDate date)
{
    // ISO dates keep event keys independent of locale, which matters because the keys are compared
    // with those stored as sent.
    return date.toString(Qt::ISODate);
}

// "pátek 26.3.2027": the weekday in Czech whatever the desktop's language.
QString dayText(QDate date)
{
    return QLocale(QLocale::Czech).dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
        + date.toString(QStringLiteral("d.M.yyyy"));
}

QString withUser(const QString& user, const QString& text)
{
    // An empty user name leaves the text without a prefix.
    return user.isEmpty() ? text : user + QStringLiteral(": ") + text;
}
}

QHash<QString, QString> ReminderSettings::stored() const
{
    return {
        { QStringLiteral("reminders.shifts"), shifts ? onText : QString() },
        { QStringLiteral("reminders.shifts.lead"), QString::number(shiftLeadMinutes) },
        { QStringLiteral("reminders.shifts.evening"), timeText(shiftEvening) },
        { QStringLiteral("reminders.irregular"), irregular ? onText : QString() },
        { QStringLiteral("reminders.irregular.time"), timeText(irregularAt) },
        { QStringLiteral("reminders.regular"), regular ? onText : QString() },
        { QStringLiteral("reminders.regular.time"), timeText(regularAt) },
        { QStringLiteral("reminders.vacation"), vacation ? onText : QString() },
        { QStringLiteral("reminders.vacation.time"), timeText(vacationAt) },
        { QStringLiteral("reminders.since"),
            since.isValid() ? QString::number(since.toSecsSinceEpoch()) : QString() },
    };
}

ReminderSettings ReminderSettings::fromStored(const QHash<QString, QString>& values)
{
    ReminderSettings s;
    // A time that shiftTimeOf cannot read keeps the default of the fresh ReminderSettings.
    const auto time = [&](const char* key, QTime fallback) {
        return shiftTimeOf(values.value(QLatin1String(key))).value_or(fallback);
    };
    s.shifts = values.value(QStringLiteral("reminders.shifts")) == onText;
    const std::optional<int> lead
        = alarmMinutesOf(values.value(QStringLiteral("reminders.shifts.lead")));
    // A lead that alarmMinutesOf rejects, or one above MaxReminderLeadMinutes (1440), keeps the
    // default of 120 minutes.
    if (lead && *lead <= MaxReminderLeadMinutes)
        s.shiftLeadMinutes = *lead;
    s.shiftEvening = time("reminders.shifts.evening", s.shiftEvening);
    s.irregular = values.value(QStringLiteral("reminders.irregular")) == onText;
    s.irregularAt = time("reminders.irregular.time", s.irregularAt);
    s.regular = values.value(QStringLiteral("reminders.regular")) == onText;
    s.regularAt = time("reminders.regular.time", s.regularAt);
    s.vacation = values.value(QStringLiteral("reminders.vacation")) == onText;
    s.vacationAt = time("reminders.vacation.time", s.vacationAt);
    bool ok = false;
    // An empty or non-numeric value leaves since invalid, which the scheduler takes as no lower
    // bound.
    const qint64 since = values.value(QStringLiteral("reminders.since")).toLongLong(&ok);
    if (ok)
        s.since = QDateTime::fromSecsSinceEpoch(since);
    return s;
}

ReminderSettings reminderSettingsOf(const Database& database, const QString& user)
{
    return ReminderSettings::fromStored(database.userSettings(user, QStringLiteral("reminders.")));
}

QString storeReminderSettings(
    Database& database, const QString& user, ReminderSettings settings, const QDateTime& now)
{
    // Example: all off before and shifts switched on at 10:00, so since becomes 10:00. If some
    // switch was already on with a valid since, that earlier since is kept when more switches are
    // turned on.
    const ReminderSettings before = reminderSettingsOf(database, user);
    // Switched on now: what was due before is history, not something to catch up on.
    if (settings.anyOn() && (!before.anyOn() || !before.since.isValid()))
        settings.since = now;
    // Switching everything off clears since, so the next switch-on starts from its own moment.
    if (!settings.anyOn())
        settings.since = {};
    // On failure the database's error text is returned; success is the empty string.
    if (!database.setUserSettings(user, settings.stored()))
        return database.lastError();
    return {};
}

std::vector<Reminder> plannedReminders(
    const ReminderSource& source, const ReminderSettings& settings, QDate from, QDate to)
{
    std::vector<Reminder> reminders;
    // An invalid or reversed range gives no reminders.
    if (!from.isValid() || !to.isValid() || to < from)
        return reminders;
    const UserRecord& r = source.record;
    const QString& user = source.userName;

    // Vacation from well before `from`, so that a period already running does not look
    // as if it began on `from`.
    EventSource events { r, source.mode, source.holidayRules, source.currentYear, source.changes, {}, {} };
    const std::vector<CalendarEvent> vacations
        = buildCalendarEvents(events, from.addDays(-62), to.addDays(1), EventKind::Vacation);
    // A shift on any day inside a vacation event gets no reminder, even when the plan or a day
    // change says it is worked.
    const auto onVacation = [&](QDate day) {
        return std::any_of(vacations.cbegin(), vacations.cend(),
            [&](const CalendarEvent& e) { return e.start <= day && day <= e.last; });
    };

    if (settings.shifts) {
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            // workedKind lets the day's change override the planned kind. Only kinds 1 to 4 are
            // reminded; any other value is skipped.
            const int kind = workedKind(source.changes, day, plannedShiftKind(r, day));
            if (kind < 1 || kind > 4 || onVacation(day))
                continue;
            const QString name = shiftSummary(r, kind);
            Reminder reminder;
            // The kind is part of the key, so a day whose shift kind changes after its reminder
            // was sent gets a new key and is reminded again.
            reminder.event = QStringLiteral("shift:%1:%2").arg(keyDate(day)).arg(kind);
            reminder.day = day;
            const auto change = source.changes.constFind(day);
            // The change note appears only for a day with a change, and its text follows a colon
            // only when the note is not blank.
            const QString changeNote = change == source.changes.cend()
                ? QString()
                : QStringLiteral("\nZměna směny%1")
                      .arg(change->note.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral(": ") + change->note.trimmed());
            // Example: shift on 26 March from 22:00 with the default 120-minute lead, so it
            // happens at 26.3. 22:00 and is due at 20:00. If it ends the next morning, the end
            // reads 06:00 (27.3.).
            if (const auto span = shiftSpan(source.times, source.hours, day, kind)) {
                reminder.happens = QDateTime(span->startDate, span->start);
                reminder.due = reminder.happens.addSecs(-60 * settings.shiftLeadMinutes);
                reminder.what = name;
                reminder.after = QStringLiteral(" od ") + timeText(span->start);
                const QString end = span->endDate == span->startDate
                    ? timeText(span->end)
                    : timeText(span->end) + QStringLiteral(" (")
                        + span->endDate.toString(QStringLiteral("d.M.")) + QLatin1Char(')');
                reminder.body = withUser(user,
                    QStringLiteral("%1 od %2 do %3").arg(name, timeText(span->start), end)
                        + changeNote);
            } else {
                // Without a start time, the shift is taken to begin at midnight and is due the
                // evening before at shiftEvening; lateness is then measured against that midnight.
                reminder.happens = QDateTime(day, QTime(0, 0));
                reminder.due = QDateTime(day.addDays(-1), settings.shiftEvening);
                reminder.what = name;
                reminder.body = withUser(user, name + changeNote);
            }
            reminders.push_back(reminder);
        }
    }

    EventKinds kinds;
    if (settings.irregular)
        kinds |= EventKind::IrregularAppointment;
    if (settings.regular)
        kinds |= EventKind::Appointment;
    if (kinds) {
        for (const CalendarEvent& e : buildCalendarEvents(events, from, to, kinds)) {
            const QDate day = e.start;
            // Irregular appointments get two reminders with one key base, which includes the set's
            // variant. The on-the-day one happens at the next midnight, so it only counts as late
            // once the day is over.
            if (e.kind == EventKind::IrregularAppointment) {
                const QString base
                    = QStringLiteral("irregular:%1:%2:").arg(e.variant, keyDate(day));
                reminders.push_back({ base + QStringLiteral("day-before"),
                    QDateTime(day.addDays(-1), settings.irregularAt), QDateTime(day, QTime(0, 0)),
                    day, e.summary, {}, withUser(user, e.summary) });
                reminders.push_back({ base + QStringLiteral("day"),
                    QDateTime(day, settings.irregularAt), QDateTime(day.addDays(1), QTime(0, 0)),
                    day, e.summary, {}, withUser(user, e.summary) });
            } else {
                // This key holds only the date, so all regular appointments of one day share it;
                // once one is marked sent, the rest of that day are skipped.
                reminders.push_back({ QStringLiteral("regular:%1:day-before").arg(keyDate(day)),
                    QDateTime(day.addDays(-1), settings.regularAt), QDateTime(day, QTime(0, 0)),
                    day, e.summary, {}, withUser(user, e.summary) });
            }
        }
    }

    if (settings.vacation) {
        for (const CalendarEvent& e : vacations) {
            // vacations reach back 62 days, but only periods starting inside from..to are
            // reminded.
            if (e.start < from || e.start > to)
                continue;
            reminders.push_back({ QStringLiteral("vacation:%1:day-before").arg(keyDate(e.start)),
                QDateTime(e.start.addDays(-1), settings.vacationAt),
                QDateTime(e.start, QTime(0, 0)), e.start, e.summary, {},
                withUser(user,
                    QStringLiteral("Dovolená od %1 do %2")
                        .arg(e.start.toString(QStringLiteral("d.M.yyyy")),
                            e.last.toString(QStringLiteral("d.M.yyyy")))) });
        }
    }

    // stable_sort keeps equal due times in append order: shifts, then appointments, then
    // vacations. The scheduler relies on the due order.
    std::stable_sort(reminders.begin(), reminders.end(),
        [](const Reminder& a, const Reminder& b) { return a.due < b.due; });
    return reminders;
}

QString reminderSummary(const Reminder& reminder, QDate today)
{
    QString when;
    // Example with today 25 March: a day of 25 March reads "dnes", 26 March "zítra", and 28 March
    // only the weekday and date.
    if (reminder.day == today)
        when = QStringLiteral("dnes, ");
    else if (reminder.day == today.addDays(1))
        when = QStringLiteral("zítra, ");
    return reminder.what + QStringLiteral(" – ") + when + dayText(reminder.day) + reminder.after;
}

ReminderSummary catchUpSummary(const std::vector<Reminder>& missed, QDate today)
{
    // Enough lines to read on a notification; the rest as a count.
    constexpr int shown = 8;
    QStringList lines;
    for (std::size_t i = 0; i < missed.size() && i < shown; ++i)
        lines.append(reminderSummary(missed[i], today));
    // Example: 11 missed gives 8 lines plus a ninth that counts the other 3, while the title
    // counts all 11.
    if (missed.size() > shown)
        lines.append(QStringLiteral("… a další (%1)").arg(missed.size() - shown));
    return { QStringLiteral("Zmeškané připomínky: %1").arg(missed.size()),
        lines.join(QLatin1Char('\n')) };
}

QString lateSummary(const QString& summary)
{
    return QStringLiteral("Opožděně: ") + summary;
}
