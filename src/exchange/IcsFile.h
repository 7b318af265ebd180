#pragma once

#include "exchange/CalendarEvents.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The events as one iCalendar (RFC 5545) text in UTF-8, built and written by libical:
// all-day VEVENTs, each with a UID made of the day, the kind and the user, so a calendar
// that imports a newer export of the same data updates its events instead of doubling them.
// stamp is the DTSTAMP of every event (the export time).
QByteArray icsCalendar(
    const std::vector<CalendarEvent>& events, const QString& userName, const QDateTime& stamp);

// The UID of an event of that user.
QString icsUid(const CalendarEvent& event, const QString& userName);
// The CATEGORIES text of a kind.
QString icsCategory(EventKind kind);
