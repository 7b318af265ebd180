/*
 * Loads and stores the start times of shift kinds 1 to 4 and an alarm offset as per-user settings
 * under keys beginning with "times.". It also derives texts and days that other views show from a
 * user's record. shiftTimesOf and shiftTimesValues mirror each other, and a missing time or alarm
 * is written as an empty string. shiftEndText runs shiftSpan on a fixed Monday and Saturday to
 * describe when a shift ends. plannedVacationDays expands the record's vacation slots into dates,
 * year by year.
 */
#include "core/ShiftTimesBook.h"

#include "rules/Vacation.h"
#include "store/Database.h"

namespace {
// Kind 2 gives "times.2", which the "times." prefix query in shiftTimesOf returns.
QString timeKey(int kind)
{
    return QStringLiteral("times.%1").arg(kind);
}
const QString alarmKey = QStringLiteral("times.alarm");
}

ShiftTimes shiftTimesOf(const Database& database, const QString& user)
{
    ShiftTimes times;
    // Without a user, the result is a default ShiftTimes and no settings are read.
    if (user.isEmpty())
        return times;
    const QHash<QString, QString> values = database.userSettings(user, QStringLiteral("times."));
    for (int kind = 1; kind <= 4; ++kind)
        times.start[std::size_t(kind - 1)] = shiftTimeOf(values.value(timeKey(kind)));
    times.alarmMinutes = alarmMinutesOf(values.value(alarmKey));
    return times;
}

QHash<QString, QString> shiftTimesValues(const ShiftTimes& times)
{
    QHash<QString, QString> values;
    for (int kind = 1; kind <= 4; ++kind) {
        const std::optional<QTime>& start = times.start[std::size_t(kind - 1)];
        values.insert(timeKey(kind), start ? shiftTimeText(*start) : QString());
    }
    values.insert(alarmKey, times.alarmMinutes ? QString::number(*times.alarmMinutes) : QString());
    return values;
}

QString storeShiftTimes(Database& database, const QString& user, const ShiftTimes& times)
{
    if (database.setUserSettings(user, shiftTimesValues(times)))
        return {};
    // An empty lastError is replaced by a fixed message, so a failure always comes back as
    // non-empty text.
    return database.lastError().isEmpty() ? QStringLiteral("Časy směn nelze uložit.")
                                          : database.lastError();
}

ShiftHourTexts shiftHourTexts(const UserRecord& record)
{
    ShiftHourTexts texts;
    // Index 0 of ShiftHours is skipped, so hours[1..8] mirror ShiftHours[1..8].
    for (std::size_t k = 1; k <= 8; ++k)
        texts.hours[k] = record.ShiftHours[k].text();
    // Only entry 1 of WeekendHoursDiffer is read.
    texts.weekendHoursDiffer = record.WeekendHoursDiffer[1] != 0;
    return texts;
}

namespace {
// A Monday and a Saturday: the ends of weekdays and of weekends.
const QDate aWeekday(2024, 1, 1);
const QDate aSaturday(2024, 1, 6);

QString endOn(const ShiftTimes& times, const ShiftHourTexts& hours, QDate date, int kind)
{
    const std::optional<ShiftSpan> span = shiftSpan(times, hours, date, kind);
    if (!span)
        return {};
    const QString end = shiftTimeText(span->end);
    // A span whose end date is later than its start date gets " (další den)" after its end time.
    return span->endDate > span->startDate ? end + QStringLiteral(" (další den)") : end;
}
}

QString shiftEndText(const ShiftTimes& times, const ShiftHourTexts& hours, int kind)
{
    if (kind < 1 || kind > 4 || !times.start[std::size_t(kind - 1)])
        return {};
    const QString weekday = endOn(times, hours, aWeekday, kind);
    // When weekend hours are the same, the weekday end stands for every day. No span at all gives
    // the whole-day text.
    if (!hours.weekendHoursDiffer)
        return weekday.isEmpty() ? QStringLiteral("celý den (hodiny směny nejsou 1 až 24)")
                                 : weekday;
    const QString weekend = endOn(times, hours, aSaturday, kind);
    // The single whole-day text is used only when both parts lack a span. If just one part is
    // missing, "celý den" stands in its place.
    if (weekday.isEmpty() && weekend.isEmpty())
        return QStringLiteral("celý den (hodiny směny nejsou 1 až 24)");
    const auto shown
        = [](const QString& end) { return end.isEmpty() ? QStringLiteral("celý den") : end; };
    return QStringLiteral("po–pá %1, so–ne %2").arg(shown(weekday), shown(weekend));
}

std::set<QDate> plannedVacationDays(
    const UserRecord& record, int mode, int currentYear, int firstYear, int lastYear)
{
    // An empty text at index 0 puts record slot k at list index k.
    QStringList slotTexts;
    slotTexts.append(QString());
    for (int k = 1; k <= 80; ++k)
        slotTexts.append(record.VacationDates[std::size_t(k * 2 + mode)].text());
    std::set<QDate> days;
    for (int year = firstYear; year <= lastYear; ++year) {
        // A year for which vacationFirstSlot returns nothing, given currentYear, is skipped.
        const std::optional<int> first = vacationFirstSlot(year, currentYear);
        if (!first)
            continue;
        // Each year uses forty slots, from *first through *first + 39.
        for (const QString& dayMonth : BuildVacationDayList(slotTexts, *first, *first + 39, year)) {
            // Each text is split at its first point into day and month. For example, "24.12"
            // becomes 24 December of that year.
            const int point = int(dayMonth.indexOf(QLatin1Char('.')));
            days.insert(QDate(year, dayMonth.mid(point + 1).toInt(), dayMonth.left(point).toInt()));
        }
    }
    return days;
}

std::set<QDate> shiftCalendarVacation(
    const UserRecord& record, int currentYear, int firstYear, int lastYear)
{
    // A zero in entry 1 of ShowVacationOnPanel gives no days. Otherwise the slots of mode 1 are
    // used.
    if (record.ShowVacationOnPanel[1] == 0)
        return {};
    return plannedVacationDays(record, 1, currentYear, firstYear, lastYear);
}
