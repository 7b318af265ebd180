#pragma once

#include "exchange/CalendarEvents.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

class Session;

// The calendar of the user a session has loaded, as every export builds it (the menu,
// --ics, the kept-current file): the record in memory, the calendar shown, the holiday set in
// force, the day changes and the shift times of the database.
EventSource userEventSource(const Session& session, QDate from, QDate to);

// The iCalendar text of that user between from and to (both included): the chosen kinds (no
// shifts without a cycle), timed shifts in the zone of the user's holiday set.
QByteArray userCalendarIcs(
    const Session& session, QDate from, QDate to, EventKinds kinds, const QDateTime& stamp);
