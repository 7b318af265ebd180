/*
 * Turns one user's stored record into a sorted list of calendar events for a date range.
 * buildCalendarEvents first works out which day-months carry regular and irregular appointments,
 * testing each day-month once. It then walks the range day by day, recomputing the cycle anchor
 * and holiday table only when the year changes. Vacation comes afterwards from a set of dates
 * merged into runs, and a final stable sort orders everything.
 */
#include "exchange/CalendarEvents.h"

#include "core/ShiftTimesBook.h"

#include "rules/Appointments.h"
#include "rules/Holidays.h"
#include "rules/ShiftCycle.h"
#include "rules/Vacation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace {
// Day and month of a leap year, so 29 February has its place.
constexpr int dayMonthKey(int month, int day)
{
    // Gives each day-month its own slot below 13 * 32: 29 February is 2 * 32 + 29 = 93, 31
    // December is 12 * 32 + 31 = 415.
    return month * 32 + day;
}

// Which days of the year (by day and month) a test marks, tried once per day-month.
template <typename Test> std::array<bool, 13 * 32> markedDayMonths(Test marks)
{
    std::array<bool, 13 * 32> marked {};
    // 2000 is a leap year, so the test runs exactly once for each of the 366 day-months; slots no
    // real date reaches stay false.
    for (QDate d(2000, 1, 1); d.year() == 2000; d = d.addDays(1))
        marked[std::size_t(dayMonthKey(d.month(), d.day()))] = marks(d.day(), d.month());
    return marked;
}

std::array<QString, 13> regularDates(const UserRecord& r, int mode)
{
    std::array<QString, 13> dates;
    for (int m = 1; m <= 12; ++m)
        dates[std::size_t(m)] = r.RegularDates[std::size_t(m * 2 + mode)].text();
    return dates;
}

QStringList irregularDates(const UserRecord& r, int set)
{
    QStringList dates;
    // Twenty slots per set, interleaved the same way: slot 5 of set 1 is entry 11.
    for (int slot = 1; slot <= 20; ++slot)
        dates.append(r.IrregularDates[std::size_t(slot * 2 + set)].text());
    return dates;
}

QString irregularSummary(const UserRecord& r, int set)
{
    const QString name = r.IrregularSetNames[std::size_t(set)].text().trimmed();
    // Sets are numbered from one for the user: set 0 without a name becomes Nepravidelný termín
    // #1.
    return name.isEmpty() ? QStringLiteral("Nepravidelný termín #%1").arg(set + 1) : name;
}

}

QString shiftSummary(const UserRecord& record, int kind)
{
    const QString name = record.ShiftNames[std::size_t(kind)].text().trimmed();
    return name.isEmpty() ? QStringLiteral("%1. směna").arg(kind) : name;
}

std::vector<CalendarEvent> buildCalendarEvents(
    const EventSource& source, QDate from, QDate to, EventKinds kinds)
{
    std::vector<CalendarEvent> events;
    // An invalid or reversed range yields an empty list rather than an error.
    if (!from.isValid() || !to.isValid() || to < from)
        return events;
    const UserRecord& r = source.record;

    std::array<qint16, 57> cycle {};
    for (std::size_t d = 0; d < cycle.size(); ++d)
        cycle[d] = r.ShiftCycle[d];
    const int cycleLength = cycleLengthOf(cycle);
    // Appointment tests depend only on day and month, so they are evaluated once here and looked
    // up by slot in every year of the range.
    const auto regular = markedDayMonths([&, dates = regularDates(r, source.mode)](int d, int m) {
        return isRegularAppointmentDay(dates, d, m);
    });
    std::array<std::array<bool, 13 * 32>, 2> irregular;
    for (int set = 0; set < 2; ++set) {
        irregular[std::size_t(set)] = markedDayMonths(
            [dates = irregularDates(r, set)](int d, int m) { return isIrregularDay(dates, d, m); });
    }

    // The days the shift calendar shows as vacation carry no shift.
    const std::set<QDate> shiftVacation = kinds & EventKind::Shift
        ? shiftCalendarVacation(r, source.currentYear, from.year(), to.year())
        : std::set<QDate> {};
    int year = 0;
    std::optional<int> yearCycleStart;
    HolidayTable holidays;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // The cycle anchor and holidays change only with the year; an empty anchor leaves that
        // whole year without shift events.
        if (day.year() != year) {
            year = day.year();
            yearCycleStart = PocitejRoky(r.CycleStartIndex, r.CycleYear.text(), cycleLength, year);
            holidays = holidaysForYear(source.holidayRules, year);
        }
        const auto add = [&](EventKind kind, const QString& summary, const QString& variant = {},
                             const QString& description = {}) {
            events.emplace_back(kind, day, day, summary, variant, description);
        };
        if (kinds & EventKind::Shift && yearCycleStart && !shiftVacation.count(day)) {
            int kind = shiftKindOf(cycle, day, *yearCycleStart, cycleLength);
            QString note;
            // A recorded change for the day replaces the cycle's kind and brings its trimmed note
            // as the description.
            if (const auto change = source.changes.constFind(day);
                change != source.changes.cend()) {
                kind = change->kind;
                note = change->note.trimmed();
            }
            // Only kinds 1 to 4 are shifts; any other value, from the cycle or from a change, adds
            // nothing.
            if (kind >= 1 && kind <= 4) {
                add(EventKind::Shift, shiftSummary(r, kind), {}, note);
                if (const std::optional<ShiftSpan> span
                    = shiftSpan(source.times, source.hours, day, kind)) {
                    // The span's end date may lie after the day, so last is moved to it and the
                    // event becomes timed.
                    CalendarEvent& shift = events.back();
                    shift.last = span->endDate;
                    shift.startTime = span->start;
                    shift.endTime = span->end;
                    shift.alarmMinutes = source.times.alarmMinutes;
                }
            }
        }
        const std::size_t key = std::size_t(dayMonthKey(day.month(), day.day()));
        if (kinds & EventKind::Appointment && regular[key])
            add(EventKind::Appointment, QStringLiteral("Pravidelný termín"));
        // The two sets are checked independently, so one day can give two events told apart by
        // variant 1 or 2.
        for (int set = 0; set < 2; ++set) {
            if (kinds & EventKind::IrregularAppointment && irregular[std::size_t(set)][key])
                add(EventKind::IrregularAppointment, irregularSummary(r, set),
                    QString::number(set + 1));
        }
        if (kinds & EventKind::Holiday) {
            const int slot = holidays.find(day.day(), day.month());
            if (slot >= 0)
                add(EventKind::Holiday, holidays.shownName(slot).trimmed());
        }
    }

    if (kinds & EventKind::Vacation) {
        // Consecutive days are one event, also across New Year.
        // A shift worker's vacation is the shift calendar's, whichever calendar was shown last.
        const int vacationMode = cycleLength > 0 ? 1 : source.mode;
        // A user with a cycle always reads vacation from mode 1, otherwise from the source's mode.
        const std::set<QDate> days
            = plannedVacationDays(r, vacationMode, source.currentYear, from.year(), to.year());
        std::optional<CalendarEvent> run;
        // Dates arrive in order and outside ones are skipped; 30 Dec, 31 Dec, 1 Jan and 3 Jan give
        // one event 30 Dec to 1 Jan and another on 3 Jan.
        for (const QDate& day : days) {
            if (day < from || day > to)
                continue;
            if (run && run->last.addDays(1) == day) {
                run->last = day;
                continue;
            }
            if (run)
                events.push_back(*run);
            run = CalendarEvent(EventKind::Vacation, day, day, QStringLiteral("Dovolená"));
        }
        if (run)
            events.push_back(*run);
    }

    // Vacation runs were appended after all daily events, so sorting puts them in place; ties on a
    // day go by kind value, and stability keeps set 1 before set 2.
    std::stable_sort(
        events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
            return a.start != b.start ? a.start < b.start : int(a.kind) < int(b.kind);
        });
    return events;
}
