/*
 * Gathers a loaded session's record, view mode, holiday rules, year, day changes between from and
 * to and shift times into one EventSource, and renders it as iCalendar text. A record with no
 * cycle (CycleLength at most zero) gets the shift kind removed from the requested kinds before
 * anything is built.
 */
#include "exchange/UserCalendar.h"

#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "core/ShiftTimesBook.h"
#include "exchange/IcsFile.h"

EventSource userEventSource(const Session& session, QDate from, QDate to)
{
    EventSource source { session.store.record, session.ViewMode, session.holidayRules(),
        session.currentYear(), shiftChangesBetween(session, from, to), {}, {} };
    source.times = shiftTimesOf(session.database, session.userKey());
    source.hours = shiftHourTexts(session.store.record);
    return source;
}

QByteArray userCalendarIcs(
    const Session& session, QDate from, QDate to, EventKinds kinds, const QDateTime& stamp)
{
    if (session.store.CycleLength <= 0)
        kinds &= ~EventKinds(EventKind::Shift);
    const std::vector<CalendarEvent> events
        = buildCalendarEvents(userEventSource(session, from, to), from, to, kinds);
    return icsCalendar(
        events, session.currentUserName(), stamp, icsTimeZone(session.CzechHolidaysShown));
}
