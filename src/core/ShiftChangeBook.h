#pragma once

#include "core/UserRecord.h"
#include "rules/ShiftChanges.h"

#include <QDate>
#include <QList>
#include <QString>

class Session;

// The day changes of the shown user as the windows, the drawings and the exports use them,
// read from and written to the session's database under the user's file.

// The changes of the shown user between from and to, both included.
ShiftChanges shiftChangesBetween(const Session& session, QDate from, QDate to);
ShiftChanges shiftChangesOfYear(const Session& session, int year);

// The kind (0..5) the record's cycle plans for date; 0 without a cycle.
int plannedShiftKind(const UserRecord& record, QDate date);

// Why the shown user's changes cannot be entered now (a plain Czech sentence), or empty.
QString shiftChangesLocked(const Session& session);

// Stores a change of date to kind (1..5) with its note. A kind equal to the plan stores no
// change and removes one that was there. Returns the Czech reason when nothing was stored.
QString enterShiftChange(Session& session, QDate date, int kind, const QString& note);
// Removes the changes of these dates in one step; the reason when nothing was removed.
QString clearShiftChanges(Session& session, const QList<QDate>& dates);

// Changes whose dates can be entered at all.
inline bool shiftChangeDateAllowed(QDate date)
{
    return date.isValid() && date.year() >= 1900 && date.year() <= 2099;
}

// Extra shifts (a planned free day worked) and shifts given up (a planned shift made free)
// among changes; a swap between working shifts counts as neither.
struct ShiftChangeCounts {
    int extra = 0;
    int givenUp = 0;
};
ShiftChangeCounts countShiftChanges(const UserRecord& record, const ShiftChanges& changes);
