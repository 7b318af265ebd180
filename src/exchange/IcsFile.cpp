/*
 * Turns event kinds into the Czech CATEGORIES text and into the ASCII token that goes inside UIDs,
 * and builds each event's UID from its day, that token, its variant and the percent-encoded user
 * name. Calendar and CalDAV resource bodies are built by the libical module through icalModule.
 * When openModule gives nullptr, both give an empty byte array, so callers must read empty output
 * as failure.
 */
#include "exchange/IcsFile.h"

#include "modules/ical/IcalModule.h"
#include "platform/Installation.h"

#include <QUrl>

namespace {
// Unlike icsCategory, the token is plain ASCII, so it needs no encoding inside a UID. A value
// outside the switch gets "event".
const char* uidCategory(EventKind kind)
{
    switch (kind) {
    case EventKind::Shift:
        return "shift";
    case EventKind::Vacation:
        return "vacation";
    case EventKind::Appointment:
        return "appointment";
    case EventKind::IrregularAppointment:
        return "irregular";
    case EventKind::Holiday:
        return "holiday";
    }
    return "event";
}

// The libical part, opened at the first calendar written; nullptr when it cannot be.
const IcalModule* icalModule()
{
    return openModule<IcalModule>("ical");
}
}

// A value outside the switch gets an empty text.
QString icsCategory(EventKind kind)
{
    switch (kind) {
    case EventKind::Shift:
        return QStringLiteral("Směna");
    case EventKind::Vacation:
        return QStringLiteral("Dovolená");
    case EventKind::Appointment:
        return QStringLiteral("Pravidelný termín");
    case EventKind::IrregularAppointment:
        return QStringLiteral("Nepravidelný termín");
    case EventKind::Holiday:
        return QStringLiteral("Státní svátek");
    }
    return {};
}

QString icsUid(const CalendarEvent& event, const QString& userName)
{
    // The user's name may hold anything; encoded it keeps the UID one plain token.
    const QString user = QString::fromLatin1(QUrl::toPercentEncoding(userName.trimmed()));
    // Example: a shift on 3 March 2025 with an empty variant for user "a b" gives
    // "20250303-shift-a%20b@" followed by the application id. The variant is appended right after
    // the kind token, with no separator.
    return event.start.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-')
        + QLatin1String(uidCategory(event.kind)) + event.variant + QLatin1Char('-') + user
        + QLatin1Char('@') + Installation::applicationId;
}

QString icsTimeZone(bool czechHolidays)
{
    // False is the only way to get Europe/Bratislava.
    return czechHolidays ? QStringLiteral("Europe/Prague") : QStringLiteral("Europe/Bratislava");
}

QByteArray icsCalendar(const std::vector<CalendarEvent>& events, const QString& userName,
    const QDateTime& stamp, const QString& timeZone)
{
    const IcalModule* module = icalModule();
    return module != nullptr ? module->calendar(events, userName, stamp, timeZone) : QByteArray();
}

QByteArray icsResourceBody(const QByteArray& calendarText, const QDateTime& now)
{
    const IcalModule* module = icalModule();
    return module != nullptr ? module->resourceBody(calendarText, now) : QByteArray();
}
