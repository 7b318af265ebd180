#pragma once

#include "exchange/CalendarEvents.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The events as one iCalendar (RFC 5545) text in UTF-8, built and written by libical:
// VEVENTs, each with a UID made of the day, the kind and the user, so a calendar that imports
// a newer export of the same data updates its events instead of doubling them. stamp is the
// DTSTAMP of every event (the export time). An all-day event has DATE values; a timed one
// DATE-TIME values with the TZID timeZone (the IANA name, "Europe/Prague"), the zone's
// VTIMEZONE from libical's zone data (the system's tzdata on Debian) under that name, one
// open-ended definition from 1970 on, the same bytes in every calendar written, and a VALARM
// (DISPLAY) before its start when it has an alarm. The times stay
// the wall-clock times given; one that the clocks skip in spring becomes the first time after
// the jump.
//
// libical is a module opened at the first calendar written: when it cannot be opened, the
// reason goes to standard error and the calendar is empty.
QByteArray icsCalendar(const std::vector<CalendarEvent>& events, const QString& userName,
    const QDateTime& stamp, const QString& timeZone = QStringLiteral("Europe/Prague"));
// A calendar of one event as a CalDAV resource stores it (RFC 4791 4.1): without METHOD,
// stamped now. Empty when libical cannot be opened.
QByteArray icsResourceBody(const QByteArray& calendarText, const QDateTime& now);

// The zone of a user's timed events: Europe/Prague, Europe/Bratislava for the Slovak holidays.
QString icsTimeZone(bool czechHolidays);

// The UID of an event of that user.
QString icsUid(const CalendarEvent& event, const QString& userName);
// The CATEGORIES text of a kind.
QString icsCategory(EventKind kind);
