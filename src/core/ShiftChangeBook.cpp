/*
 * Reads and writes the day changes of the session's user through its database, and compares them
 * with the plan that the user's record derives from its shift cycle. Every write first passes
 * shiftChangesLocked. Once the database accepts a write, calendarWatch is notified with the user
 * key; on a failure the database's lastError text is returned and nobody is notified.
 * plannedShiftKind links the two sides: enterShiftChange uses it to drop a change that equals the
 * plan, and countShiftChanges compares each change with it.
 */
#include "core/ShiftChangeBook.h"

#include "core/Session.h"
#include "rules/ShiftCycle.h"
#include "store/Database.h"

namespace {
// Copies all 57 entries of the record's ShiftCycle, index 0 included, into a std::array for
// cycleLengthOf and shiftKindOf.
std::array<qint16, 57> cycleOf(const UserRecord& record)
{
    std::array<qint16, 57> cycle {};
    for (std::size_t d = 0; d < cycle.size(); ++d)
        cycle[d] = record.ShiftCycle[d];
    return cycle;
}

// Kinds 1 to 4 count as working. Kind 5 is the free kind in countShiftChanges, and 0 means no
// plan, so neither of them counts.
bool working(int kind)
{
    return kind >= 1 && kind <= 4;
}
}

ShiftChanges shiftChangesBetween(const Session& session, QDate from, QDate to)
{
    ShiftChanges changes;
    const QString user = session.userKey();
    // Without a user, or with a closed database, the result is an empty map and no query is made.
    if (user.isEmpty() || session.database.mode() == Database::Mode::Closed)
        return changes;
    // Changes are keyed by date, so a second change on the same date replaces the first one in the
    // map.
    for (const DayChange& change : session.database.dayChanges(user, from, to))
        changes.insert(change.date, { change.kind, change.note });
    return changes;
}

ShiftChanges shiftChangesOfYear(const Session& session, int year)
{
    return shiftChangesBetween(session, QDate(year, 1, 1), QDate(year, 12, 31));
}

int plannedShiftKind(const UserRecord& record, QDate date)
{
    const std::array<qint16, 57> cycle = cycleOf(record);
    const int length = cycleLengthOf(cycle);
    // A zero cycle length or an invalid date means there is no plan, which is reported as kind 0.
    if (length == 0 || !date.isValid())
        return 0;
    // PocitejRoky yields the start used for date's year from the stored start index and cycle
    // year. Without a start, the planned kind is 0 as well.
    const std::optional<int> start
        = PocitejRoky(record.CycleStartIndex, record.CycleYear.text(), length, date.year());
    return start ? shiftKindOf(cycle, date, *start, length) : 0;
}

QString shiftChangesLocked(const Session& session)
{
    if (session.userKey().isEmpty())
        return QStringLiteral("Není vybrán žádný uživatel.");
    // Read-only sessions and databases that cannot be written both lock. The user check comes
    // first, so its message wins when both apply.
    if (session.isReadOnly() || !session.database.isWritable())
        return QStringLiteral("Změny směn jsou jen pro čtení: databázi změn nelze zapisovat.");
    return {};
}

QString enterShiftChange(Session& session, QDate date, int kind, const QString& note)
{
    if (QString locked = shiftChangesLocked(session); !locked.isEmpty())
        return locked;
    if (!shiftChangeDateAllowed(date))
        return QStringLiteral("Směnu lze změnit jen ve dnech let 1900 až 2099.");
    if (kind < 1 || kind > 5)
        return QStringLiteral("Vyberte směnu.");
    if (QString problem = dayChangeNoteProblem(note); !problem.isEmpty())
        return problem;
    const QString user = session.userKey();
    if (kind == plannedShiftKind(session.store.record, date)) {
        // The plan again: no change to keep.
        if (!session.database.clearDayChanges(user, { date }))
            return session.database.lastError();
        session.calendarWatch.notify(user);
        return {};
    }
    // Any kind other than the planned one is stored with its note. A refused write returns the
    // database's message and skips the notify.
    if (!session.database.setDayChange(user, { date, kind, note }))
        return session.database.lastError();
    session.calendarWatch.notify(user);
    return {};
}

QString clearShiftChanges(Session& session, const QList<QDate>& dates)
{
    if (QString locked = shiftChangesLocked(session); !locked.isEmpty())
        return locked;
    // All dates go through one clearDayChanges call, so a failure skips the notify for all of
    // them.
    if (!session.database.clearDayChanges(session.userKey(), dates))
        return session.database.lastError();
    session.calendarWatch.notify(session.userKey());
    return {};
}

ShiftChangeCounts countShiftChanges(const UserRecord& record, const ShiftChanges& changes)
{
    ShiftChangeCounts counts;
    // For example, a planned 5 changed to 2 adds one extra shift, and a planned 3 changed to 5
    // adds one given up. A planned 1 changed to 4 adds neither. With no cycle the planned kind is
    // 0, so nothing counts.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const int planned = plannedShiftKind(record, it.key());
        counts.extra += planned == 5 && working(it->kind) ? 1 : 0;
        counts.givenUp += working(planned) && it->kind == 5 ? 1 : 0;
    }
    return counts;
}
