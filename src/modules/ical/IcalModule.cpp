#include "modules/ical/IcalModule.h"
#include "exchange/IcsFile.h"

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace {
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

// A wall-clock time of the zone (floating without one). A time that does not exist there,
// skipped by the spring change of the clocks, moves on to the first one that does.
icaltimetype wallTime(QDate date, QTime time, icaltimezone* zone)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.zone = zone;
    if (!zone)
        return t;
    const auto exists = [zone](const icaltimetype& wall) {
        icaltimetype back = wall;
        icaltimezone_convert_time(&back, zone, icaltimezone_get_utc_timezone());
        icaltimezone_convert_time(&back, icaltimezone_get_utc_timezone(), zone);
        return back.year == wall.year && back.month == wall.month && back.day == wall.day
            && back.hour == wall.hour && back.minute == wall.minute;
    };
    for (int minute = 0; minute < 24 * 60 && !exists(t); ++minute)
        icaltime_adjust(&t, 0, 0, 1, 0);
    return t;
}

icaltimetype utcYearStart(int year)
{
    icaltimetype t = icaltime_null_time();
    t.year = year;
    t.month = 1;
    t.day = 1;
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// libical's cut writes the changes after the first of a kind as RDATEs in UTC; RFC 5545 wants
// them in the local time before the change, as the DTSTART beside them: the observance's own
// TZOFFSETFROM makes them so.
void localChangeDates(icalcomponent* vtimezone)
{
    for (icalcomponent* observance
         = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT);
         observance; observance = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        icalproperty* from
            = icalcomponent_get_first_property(observance, ICAL_TZOFFSETFROM_PROPERTY);
        if (!from)
            continue;
        for (icalproperty* rdate
             = icalcomponent_get_first_property(observance, ICAL_RDATE_PROPERTY);
             rdate; rdate = icalcomponent_get_next_property(observance, ICAL_RDATE_PROPERTY)) {
            icaldatetimeperiodtype date = icalproperty_get_rdate(rdate);
            if (icaltime_is_null_time(date.time) || !icaltime_is_utc(date.time))
                continue;
            icaltime_adjust(&date.time, 0, 0, 0, icalproperty_get_tzoffsetfrom(from));
            date.time.zone = nullptr;
            icalproperty_set_rdate(rdate, date);
        }
    }
}

// A time of the zone under the zone's IANA name, the TZID of the definition we write.
icalproperty* withZone(icalproperty* property, icaltimezone* zone, const QByteArray& zoneName)
{
    if (!zone)
        return property;
    icalproperty_remove_parameter_by_kind(property, ICAL_TZID_PARAMETER);
    icalproperty_add_parameter(property, icalparameter_new_tzid(zoneName.constData()));
    return property;
}

// libical's definition stops its current rules at 2037 and starts them again from 2038 as new
// observances; one open-ended rule reads the same and stays the same as the years go by.
void joinContinuedRules(icalcomponent* vtimezone)
{
    const auto ruleWithoutEnd = [](icalcomponent* observance) {
        icalproperty* rrule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
        if (!rrule)
            return QByteArray();
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        rule.until = icaltime_null_time();
        rule.count = 0;
        char* text = icalrecurrencetype_as_string_r(&rule);
        const QByteArray bytes(text);
        icalmemory_free_buffer(text);
        return bytes;
    };
    const auto offsets = [](icalcomponent* observance) {
        icalproperty* from
            = icalcomponent_get_first_property(observance, ICAL_TZOFFSETFROM_PROPERTY);
        icalproperty* to = icalcomponent_get_first_property(observance, ICAL_TZOFFSETTO_PROPERTY);
        return std::pair { from ? icalproperty_get_tzoffsetfrom(from) : 0,
            to ? icalproperty_get_tzoffsetto(to) : 0 };
    };
    std::vector<icalcomponent*> observances;
    for (icalcomponent* c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT))
        observances.push_back(c);
    for (icalcomponent* ending : observances) {
        icalproperty* rrule
            = ending ? icalcomponent_get_first_property(ending, ICAL_RRULE_PROPERTY) : nullptr;
        if (!rrule)
            continue;
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        if (rule.freq != ICAL_YEARLY_RECURRENCE || icaltime_is_null_time(rule.until))
            continue;
        for (icalcomponent*& next : observances) {
            if (!next || next == ending || icalcomponent_isa(next) != icalcomponent_isa(ending)
                || offsets(next) != offsets(ending)
                || ruleWithoutEnd(next) != ruleWithoutEnd(ending))
                continue;
            icalrecurrencetype nextRule = icalproperty_get_rrule(
                icalcomponent_get_first_property(next, ICAL_RRULE_PROPERTY));
            // Only the very next year continues the rule; a gap is a change of the rules.
            if (!icaltime_is_null_time(nextRule.until) || nextRule.count != 0
                || icalcomponent_get_dtstart(next).year != rule.until.year + 1)
                continue;
            rule.until = icaltime_null_time();
            icalproperty_set_rrule(rrule, rule);
            icalcomponent_remove_component(vtimezone, next);
            icalcomponent_free(next);
            next = nullptr;
            break;
        }
    }
}

// Since 1970: the years anyone plans in, with the changes of the clocks as they were.
constexpr int zoneFirstYear = 1970;

// The zone as every calendar we write carries it: the same bytes in every resource and file,
// named by its IANA name, so a client that keeps the first definition it meets of a TZID and a
// client that uses its own zone database read the same instants.
icalcomponent* zoneDefinition(icaltimezone* zone, const QByteArray& zoneName)
{
    icalcomponent* rules = icaltimezone_get_component(zone);
    if (!rules)
        return nullptr;
    icalcomponent* vtimezone = icalcomponent_new_clone(rules);
    icaltimezone_truncate_vtimezone(
        vtimezone, utcYearStart(zoneFirstYear), icaltime_null_time(), 0);
    joinContinuedRules(vtimezone);
    localChangeDates(vtimezone);
    if (icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(tzid, zoneName.constData());
    return vtimezone;
}

icalcomponent* displayAlarm(int minutesBefore, const QString& text)
{
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(-minutesBefore * 60);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(text.toUtf8().constData()));
    return alarm;
}

icalproperty* xProperty(const char* name, const QString& value)
{
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    return p;
}

QByteArray calendarText(const std::vector<CalendarEvent>& events, const QString& userName,
    const QDateTime& stamp, const QString& timeZone)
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

    // The zone of the timed events.
    icaltimezone* zone = nullptr;
    const QByteArray zoneName = timeZone.toUtf8();
    const bool timed = std::any_of(
        events.cbegin(), events.cend(), [](const CalendarEvent& e) { return e.isTimed(); });
    if (timed) {
        zone = icaltimezone_get_builtin_timezone(zoneName.constData());
        if (icalcomponent* vtimezone = zone ? zoneDefinition(zone, zoneName) : nullptr)
            icalcomponent_add_component(cal, vtimezone);
        else
            zone = nullptr; // no zone data: floating times, still the times of the day
    }

    const icaltimetype dtstamp = icaltime_from_timet_with_zone(
        time_t(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (const CalendarEvent& event : events) {
        icalcomponent* vevent = icalcomponent_new_vevent();
        addProperty(vevent, icalproperty_new_uid(icsUid(event, userName).toUtf8().constData()));
        addProperty(vevent, icalproperty_new_dtstamp(dtstamp));
        if (event.isTimed()) {
            addProperty(vevent,
                withZone(icalproperty_new_dtstart(wallTime(event.start, *event.startTime, zone)),
                    zone, zoneName));
            addProperty(vevent,
                withZone(icalproperty_new_dtend(
                             wallTime(event.last, event.endTime.value_or(QTime(0, 0)), zone)),
                    zone, zoneName));
        } else {
            addProperty(vevent, icalproperty_new_dtstart(icalDate(event.start)));
            addProperty(vevent, icalproperty_new_dtend(icalDate(event.last.addDays(1))));
        }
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
        if (event.isTimed() && event.alarmMinutes)
            icalcomponent_add_component(vevent, displayAlarm(*event.alarmMinutes, event.summary));
        icalcomponent_add_component(cal, vevent);
    }
    char* text = icalcomponent_as_ical_string_r(cal);
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// A stored resource holds one event and no METHOD (RFC 4791 4.1), stamped now.
QByteArray resourceBody(const QByteArray& calendarText, const QDateTime& now)
{
    icalcomponent* calendar = icalparser_parse_string(calendarText.constData());
    if (calendar == nullptr)
        return calendarText;
    while (
        icalproperty* method = icalcomponent_get_first_property(calendar, ICAL_METHOD_PROPERTY)) {
        icalcomponent_remove_property(calendar, method);
        icalproperty_free(method);
    }
    const icaltimetype stamp = icaltime_from_timet_with_zone(
        time_t(now.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        icalcomponent_set_dtstamp(event, stamp);
    char* text = icalcomponent_as_ical_string_r(calendar);
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return bytes;
}

const IcalModule table { { sizeof(IcalModule), moduleVersion }, calendarText, resourceBody };
}

LOMVIDA_MODULE_ENTRY(table)
