#include "exchange/IcsFile.h"

#include "platform/Files.h"
#include "platform/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <libical/ical.h>

#include <memory>

namespace {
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

icaltimetype icalDate(QDate date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

void addProperty(icalcomponent* component, icalproperty* property)
{
    icalcomponent_add_property(component, property);
}

icalproperty* xProperty(const char* name, const QString& value)
{
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    return p;
}
}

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
    return event.start.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-')
        + QLatin1String(uidCategory(event.kind)) + event.variant + QLatin1Char('-') + user
        + QLatin1Char('@') + Installation::applicationId;
}

QByteArray icsCalendar(
    const std::vector<CalendarEvent>& events, const QString& userName, const QDateTime& stamp)
{
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar(icalcomponent_new_vcalendar());
    icalcomponent* cal = calendar.get();
    addProperty(cal, icalproperty_new_version("2.0"));
    addProperty(cal,
        icalproperty_new_prodid(QStringLiteral("-//Lomvida//Lomvida %1.%2.%3//CS")
                                    .arg(LOMVIDA_VERSION_MAJOR)
                                    .arg(LOMVIDA_VERSION_MINOR)
                                    .arg(LOMVIDA_VERSION_PATCH)
                                    .toUtf8()
                                    .constData()));
    addProperty(cal, icalproperty_new_calscale("GREGORIAN"));
    addProperty(cal, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    addProperty(cal, xProperty("X-WR-CALNAME", QStringLiteral("Lomvida – ") + userName.trimmed()));

    const icaltimetype dtstamp = icaltime_from_timet_with_zone(
        time_t(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (const CalendarEvent& event : events) {
        icalcomponent* vevent = icalcomponent_new_vevent();
        addProperty(vevent, icalproperty_new_uid(icsUid(event, userName).toUtf8().constData()));
        addProperty(vevent, icalproperty_new_dtstamp(dtstamp));
        addProperty(vevent, icalproperty_new_dtstart(icalDate(event.start)));
        addProperty(vevent, icalproperty_new_dtend(icalDate(event.last.addDays(1))));
        addProperty(vevent, icalproperty_new_summary(event.summary.toUtf8().constData()));
        if (!event.description.isEmpty())
            addProperty(
                vevent, icalproperty_new_description(event.description.toUtf8().constData()));
        addProperty(
            vevent, icalproperty_new_categories(icsCategory(event.kind).toUtf8().constData()));
        // A shift or a vacation takes the day; the other marks leave it free.
        const bool busy = event.kind == EventKind::Shift || event.kind == EventKind::Vacation;
        addProperty(
            vevent, icalproperty_new_transp(busy ? ICAL_TRANSP_OPAQUE : ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(cal, vevent);
    }
    char* text = icalcomponent_as_ical_string_r(cal);
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}
