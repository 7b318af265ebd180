#pragma once

#include "core/UserRecord.h"
#include "rules/Holidays.h"
#include "rules/ShiftChanges.h"
#include "rules/ShiftTimes.h"

#include <QDate>
#include <QFlags>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

// The days of a user's calendar as events for other calendar programs.
enum class EventKind {
    Shift = 0x01,
    Vacation = 0x02,
    Appointment = 0x04, // regular appointment
    IrregularAppointment = 0x08,
    Holiday = 0x10,
};
Q_DECLARE_FLAGS(EventKinds, EventKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(EventKinds)
constexpr EventKinds allEventKinds { 0x1f };

// One all-day event from start to last, both days included; or, with startTime, a timed
// event from startTime on start to endTime on last, both wall-clock times of the user's zone.
struct CalendarEvent {
    CalendarEvent() = default;
    // An all-day event, as the exports have always listed them.
    CalendarEvent(EventKind kind, QDate start, QDate last, QString summary, QString variant = {},
        QString description = {})
        : kind(kind)
        , start(start)
        , last(last)
        , summary(std::move(summary))
        , variant(std::move(variant))
        , description(std::move(description))
    {
    }

    EventKind kind = EventKind::Shift;
    QDate start;
    QDate last;
    QString summary;
    // Tells events of one kind on one day apart (the two irregular sets); else empty.
    QString variant;
    QString description; // a changed shift's note
    std::optional<QTime> startTime, endTime; // a shift with a start time
    std::optional<int> alarmMinutes; // a timed shift's alarm, this many minutes before it
    bool operator==(const CalendarEvent&) const = default;
    bool isTimed() const { return startTime.has_value(); }
};

// What the events are built from: the loaded record (anchor and vacation already carried
// into currentYear, as a load leaves them) and the calendar whose vacation and regular
// appointments count.
struct EventSource {
    const UserRecord& record;
    int mode = 0; // 0 working-week, 1 continuous-operation
    HolidayRules holidayRules;
    int currentYear = 0;
    ShiftChanges changes; // days worked otherwise than the cycle plans them
    ShiftTimes times; // a shift kind with a start becomes a timed event
    ShiftHourTexts hours; // the shifts' hours, for the ends
};

// Every event of the chosen kinds between from and to (both included), by the calendar's
// own rules: the shift kind of every day from the cycle or the day's change (first to fourth
// shift, a change with its note; free days are left out), timed by the kind's start and that
// day's hours where a start is set; the vacation days of the current and the next year with
// consecutive days as one event; the regular appointments by day and month in every year, the
// irregular days of both sets, and the public holidays of each year (a state holiday that is no
// longer a day off keeps its note "(pracovní den)"). Sorted by start day, then kind.
// A day on which the continuous-operation calendar shows vacation has no shift, whatever the
// cycle or a change gives it (see shiftCalendarVacation). Vacation comes from the
// continuous-operation calendar for a user with a shift cycle, whichever was shown last, else
// from the calendar of mode, as the regular appointments.
std::vector<CalendarEvent> buildCalendarEvents(
    const EventSource& source, QDate from, QDate to, EventKinds kinds);

// The summary a shift kind (1..4) gets: its name, or "<k>. směna" when the name is empty.
QString shiftSummary(const UserRecord& record, int kind);
