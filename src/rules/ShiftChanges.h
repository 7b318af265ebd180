#pragma once

#include <QDate>
#include <QMap>
#include <QString>

// A day worked otherwise than the shift cycle plans it: another kind (1..4 a working
// shift, 5 the free day) on one date, with the user's note. The cycle itself never moves:
// the next day is the cycle's next day whatever was worked.
struct ShiftChange {
    int kind = 0;
    QString note;
    bool operator==(const ShiftChange&) const = default;
};

// The changes of one user by date.
using ShiftChanges = QMap<QDate, ShiftChange>;

// The kind worked on date: the change's, or the planned one.
inline int workedKind(const ShiftChanges& changes, QDate date, int plannedKind)
{
    const auto it = changes.constFind(date);
    return it == changes.cend() ? plannedKind : it->kind;
}
