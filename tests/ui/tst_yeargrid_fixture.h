/*
 * Gives tests a Session backed by a TestPlatform fixed on one day, with a new user's default
 * settings for that year and the holiday set switched on. A helper writes a shift cycle into the
 * user record.
 */
#pragma once

#include "core/Session.h"
#include "core/UserRecord.h"
#include "support/TestPlatform.h"

#include <QDate>

#include <initializer_list>

// A session with a fresh user of default settings on a fixed day, Czech holidays.
struct GridSession {
    explicit GridSession(QDate today = QDate(2007, 4, 9))
        : platform(today)
        , session(platform.platform())
    {
        session.CurrentYear = QString::number(today.year());
        session.ShownYear = session.CurrentYear;
        ApplyNewUserDefaults(session.store.record, today.year());
        session.setHolidaySet(true);
    }

    UserRecord& record() { return session.store.record; }

    void setCycle(std::initializer_list<int> kinds, int startIndex, const QString& cycleYear)
    {
        record().ShiftCycle.fill(0);
        int d = 1;
        for (int kind : kinds)
            record().ShiftCycle[std::size_t(d++)] = qint16(kind);
        record().CycleStartIndex = qint16(startIndex);
        record().CycleYear.set(cycleYear);
        // CycleLength is derived from the record, so it must be recomputed after the cycle
        // changes.
        session.store.CycleLength = CycleLengthOf(record());
    }

    // Declared before session, which is constructed from it.
    TestPlatform platform;
    Session session;
};
