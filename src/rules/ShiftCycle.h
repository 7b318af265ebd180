#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The shift cycle is tied to the calendar by the cycle day of 1 January of CycleYear.
// All results lie in 1..cycleLength; nothing divides by a zero length.

// Last cycle day (1..56) with a kind other than 0, or 0 for an empty cycle.
int cycleLengthOf(const std::array<qint16, 57>& shiftCycle);

// x taken round the cycle into 1..cycleLength (cycleLength > 0).
int wrapCycleDay(long long x, int cycleLength);

struct AnchorMove {
    int cycleStartIndex;
    QString cycleYear;
    int yearCycleStartIndex;
};

// Carries the anchor to shownYear when a user is loaded. The index stays when it is 0,
// the cycle is empty or cycleYear is no year; cycleYear always becomes shownYear.
AnchorMove MoveCycleAnchor(
    int cycleStartIndex, const QString& cycleYear, int cycleLength, const QString& shownYear);

// Cycle day of 1 January of shownYear; nullopt for an empty cycle (leave the old value).
std::optional<int> PocitejRoky(
    int cycleStartIndex, const QString& cycleYear, int cycleLength, int shownYear);

// Today's cycle day for the editor's mark; 0 when the cycle is empty or not anchored.
int VypoctiDnesniDen(const std::array<qint16, 57>& shiftCycle, int cycleStartIndex,
    const QString& cycleYear, QDate today);

// The anchor (CycleStartIndex, also the YearCycleStartIndex) from the day marked as today;
// 0 when nothing is marked or the cycle is empty.
int VypoctiHodnotuTrvale(int todayCycleDay, int cycleLength, const QString& cycleYear, QDate today);

// Cycle day of a date from the cycle day of 1 January of the date's year; 0 when empty.
int cycleDayOf(QDate date, int yearCycleStartIndex, int cycleLength);

// Shift kind (0..5) of a date; 0 for an empty cycle or a kind outside 0..5.
int shiftKindOf(
    const std::array<qint16, 57>& shiftCycle, QDate date, int yearCycleStartIndex, int cycleLength);
