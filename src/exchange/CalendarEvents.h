#pragma once

#include "core/UserRecord.h"
#include "rules/Holidays.h"
#include "rules/ShiftChanges.h"

#include <QDate>
#include <QFlags>
#include <QString>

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

// One all-day event from start to last, both days included.
struct CalendarEvent {
    EventKind kind = EventKind::Shift;
    QDate start;
    QDate last;
    QString summary;
    // Tells events of one kind on one day apart (the two irregular sets); else empty.
    QString variant;
    QString description; // a changed shift's note
    bool operator==(const CalendarEvent&) const = default;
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
};

// Every event of the chosen kinds between from and to (both included), by the calendar's
// own rules: the shift kind of every day from the cycle or the day's change (first to fourth
// shift, a change with its note; free days are left out), the vacation days of the current and the
// next year with consecutive days as one event, the regular appointments by day and month in every
// year, the irregular days of both sets, and the public holidays of each year (a state holiday that
// is no longer a day off keeps its note "(pracovní den)"). Sorted by start day, then kind.
std::vector<CalendarEvent> buildCalendarEvents(
    const EventSource& source, QDate from, QDate to, EventKinds kinds);

// The summary a shift kind (1..4) gets: its name, or "<k>. směna" when the name is empty.
QString shiftSummary(const UserRecord& record, int kind);
