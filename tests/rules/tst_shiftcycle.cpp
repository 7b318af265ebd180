/*
 * Checks the shift-cycle arithmetic. A cycle of up to 56 days sits from index 1 of a 57-slot
 * array, and an anchor index gives the cycle day of one year's 1 January. From these the helpers
 * derive any date's cycle day and shift kind, another year's start index, or an anchor moved to a
 * new year. Results are compared with hand-traced numbers and with walkedStart, which steps
 * through the calendar one day at a time. Further rows cover an empty cycle, anchor 0, unreadable
 * years and values at the int limits.
 */
#include "rules/ShiftCycle.h"

#include <QtTest>

#include <algorithm>
#include <climits>

namespace {

using Cycle = std::array<qint16, 57>;

Cycle cycleOf(std::initializer_list<qint16> kinds)
{
    // Slot 0 is never written; the kinds fill days 1, 2, ... in order and the rest stay 0.
    Cycle cycle {};
    int day = 1;
    for (qint16 kind : kinds)
        cycle[std::size_t(day++)] = kind;
    return cycle;
}

// 1,1,2,2,3,3,5,5: two first, two second, two third shifts, two free days.
const Cycle eightDays = cycleOf({ 1, 1, 2, 2, 3, 3, 5, 5 });

// Cycle day of 1 January of `shown`, found by walking day by day from the anchor.
int walkedStart(int anchor, int cycleYear, int length, int shown)
{
    // Steps forward while the date is before the target and back while it is after it, wrapping
    // length to 1 going up and 1 to length going down. It needs no modulo, so it serves as an
    // independent reference for PocitejRoky.
    int day = anchor;
    QDate date(cycleYear, 1, 1);
    const QDate target(shown, 1, 1);
    while (date < target) {
        date = date.addDays(1);
        day = day == length ? 1 : day + 1;
    }
    while (date > target) {
        date = date.addDays(-1);
        day = day == 1 ? length : day - 1;
    }
    return day;
}

} // namespace

class TestShiftCycle : public QObject {
    Q_OBJECT

private slots:
    void cycleLength_data()
    {
        QTest::addColumn<Cycle>("cycle");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << Cycle {} << 0;
        QTest::newRow("eight days") << eightDays << 8;
        QTest::newRow("one day") << cycleOf({ 5 }) << 1;
        Cycle full {};
        for (int d = 1; d <= 56; ++d)
            full[std::size_t(d)] = qint16(d % 5 + 1);
        QTest::newRow("56 days") << full << 56;
    }
    void cycleLength()
    {
        QFETCH(Cycle, cycle);
        QFETCH(int, length);
        QCOMPARE(cycleLengthOf(cycle), length);
    }

    void workedExample()
    {
        // Marking 12 December 2007, day 346 of the year, as cycle day 3 of 8 gives anchor 2: from
        // day 2 on 1 January, 345 days later is (1 + 345) % 8 + 1 = 3, and eightDays[3] is kind 2.
        const QDate marked(2007, 12, 12);
        QCOMPARE(VypoctiHodnotuTrvale(3, 8, QStringLiteral("2007"), marked), 2);
        QCOMPARE(VypoctiDnesniDen(eightDays, 2, QStringLiteral("2007"), marked), 3);
        QCOMPARE(shiftKindOf(eightDays, marked, 2, 8), 2);
        // Year starts add whole years. For 2008: (1 + 365) % 8 + 1 = 7. For 2009 the leap year
        // adds 366: (6 + 366) % 8 + 1 = 5. For 2006, 365 days back: (1 - 365) wrapped into 0..7 is
        // 4, giving 5.
        QCOMPARE(PocitejRoky(2, QStringLiteral("2007"), 8, 2007), std::optional<int>(2));
        QCOMPARE(PocitejRoky(2, QStringLiteral("2007"), 8, 2008), std::optional<int>(7));
        QCOMPARE(PocitejRoky(2, QStringLiteral("2007"), 8, 2009), std::optional<int>(5));
        QCOMPARE(PocitejRoky(2, QStringLiteral("2007"), 8, 2006), std::optional<int>(5));

        // Both indexes take the 2008 start, 7, and the year text is replaced. Anchor 3 moves to (2
        // + 365) % 8 + 1 = 8, which shows that the last cycle day comes back as 8 and not 0.
        const AnchorMove moved
            = MoveCycleAnchor(2, QStringLiteral("2007"), 8, QStringLiteral("2008"));
        QCOMPARE(moved.cycleStartIndex, 7);
        QCOMPARE(moved.cycleYear, QStringLiteral("2008"));
        QCOMPARE(moved.yearCycleStartIndex, 7);
        QCOMPARE(
            MoveCycleAnchor(3, QStringLiteral("2007"), 8, QStringLiteral("2008")).cycleStartIndex,
            8);

        // After the move every year shows the same shifts as before.
        for (int year = 2006; year <= 2009; ++year) {
            const int before = *PocitejRoky(2, QStringLiteral("2007"), 8, year);
            const int after = *PocitejRoky(7, QStringLiteral("2008"), 8, year);
            QCOMPARE(after, before);
            for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
                QCOMPARE(shiftKindOf(eightDays, d, after, 8), shiftKindOf(eightDays, d, before, 8));
        }
    }

    void yearStartMatchesWalking_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("anchor");
        QTest::newRow("one day") << 1 << 1;
        QTest::newRow("week") << 7 << 3;
        QTest::newRow("eight, first day") << 8 << 1;
        QTest::newRow("eight, last day") << 8 << 8;
        QTest::newRow("56, last day") << 56 << 56;
        QTest::newRow("56, first day") << 56 << 1;
    }
    void yearStartMatchesWalking()
    {
        QFETCH(int, length);
        QFETCH(int, anchor);
        // Each length is checked against walking from 2008 for every year from 1990 to 2030, so
        // both directions and many leap years are covered.
        for (int shown = 1990; shown <= 2030; ++shown) {
            const std::optional<int> start
                = PocitejRoky(anchor, QStringLiteral("2008"), length, shown);
            QCOMPARE(start, std::optional<int>(walkedStart(anchor, 2008, length, shown)));
            QVERIFY(*start >= 1 && *start <= length);
            // The year after continues where this year's 31 December stops.
            const int lastDay = cycleDayOf(QDate(shown, 12, 31), *start, length);
            const int next = *PocitejRoky(anchor, QStringLiteral("2008"), length, shown + 1);
            QCOMPARE(next, lastDay == length ? 1 : lastDay + 1);
            // Moving the anchor to the shown year changes no shift.
            const AnchorMove moved
                = MoveCycleAnchor(anchor, QStringLiteral("2008"), length, QString::number(shown));
            QCOMPARE(moved.cycleStartIndex, *start);
        }
    }

    void todayMarkRoundTrips_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QDate>("today");
        QTest::newRow("new year") << 8 << QDate(2007, 1, 1);
        QTest::newRow("29 February") << 8 << QDate(2008, 2, 29);
        QTest::newRow("new year's eve of a leap year") << 56 << QDate(2008, 12, 31);
        QTest::newRow("one day") << 1 << QDate(2007, 6, 15);
    }
    void todayMarkRoundTrips()
    {
        QFETCH(int, length);
        QFETCH(QDate, today);
        Cycle cycle {};
        // Every slot up to length is non-zero, as in the full cycle above, so the array passed to
        // VypoctiDnesniDen holds a cycle of exactly length days.
        for (int d = 1; d <= length; ++d)
            cycle[std::size_t(d)] = qint16(d % 5 + 1);
        const QString year = QString::number(today.year());
        // For each marked day, the anchor computed from it must lead back to the same day through
        // both helpers. The rows put today at the edges of the day-of-year count: 1 January, 29
        // February and 31 December of a leap year.
        for (int marked = 1; marked <= length; ++marked) {
            const int anchor = VypoctiHodnotuTrvale(marked, length, year, today);
            QVERIFY(anchor >= 1 && anchor <= length);
            QCOMPARE(VypoctiDnesniDen(cycle, anchor, year, today), marked);
            QCOMPARE(cycleDayOf(today, anchor, length), marked);
        }
    }

    void emptyCycleDividesByNothing()
    {
        const QDate today(2007, 5, 1);
        // With length 0 no start can be computed, so PocitejRoky gives no value and
        // MoveCycleAnchor keeps the index while still taking the new year.
        QCOMPARE(PocitejRoky(3, QStringLiteral("2007"), 0, 2008), std::nullopt);
        const AnchorMove moved
            = MoveCycleAnchor(3, QStringLiteral("2007"), 0, QStringLiteral("2008"));
        QCOMPARE(moved.cycleStartIndex, 3);
        QCOMPARE(moved.cycleYear, QStringLiteral("2008"));
        QCOMPARE(VypoctiDnesniDen(Cycle {}, 3, QStringLiteral("2007"), today), 0);
        QCOMPARE(VypoctiHodnotuTrvale(4, 0, QStringLiteral("2007"), today), 0);
        QCOMPARE(cycleDayOf(today, 1, 0), 0);
        QCOMPARE(shiftKindOf(Cycle {}, today, 1, 0), 0);
    }

    void anchorMoves_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QString>("cycleYear");
        QTest::addColumn<QString>("shownYear");
        QTest::addColumn<int>("moved");
        // 2 in 2007 goes forward to 5 in 2009, and 5 in 2009 goes back to 2. An index of 0, or a
        // year that does not read as a number, keeps the index, while the year text is replaced in
        // every row.
        QTest::newRow("forward") << 2 << "2007"
                                 << "2009" << 5;
        QTest::newRow("backward, date set back") << 5 << "2009"
                                                 << "2007" << 2;
        QTest::newRow("same year") << 4 << "2007"
                                   << "2007" << 4;
        QTest::newRow("not anchored stays 0") << 0 << "1955"
                                              << "2007" << 0;
        QTest::newRow("no year keeps the index") << 4 << "abcd"
                                                 << "2007" << 4;
        QTest::newRow("empty year keeps the index") << 4 << ""
                                                    << "2007" << 4;
        QTest::newRow("never written year") << 4 << QString(4, QChar(0)) << "2007" << 4;
    }
    void anchorMoves()
    {
        QFETCH(int, anchor);
        QFETCH(QString, cycleYear);
        QFETCH(QString, shownYear);
        QFETCH(int, moved);
        const AnchorMove result = MoveCycleAnchor(anchor, cycleYear, 8, shownYear);
        QCOMPARE(result.cycleStartIndex, moved);
        QCOMPARE(result.yearCycleStartIndex, moved);
        QCOMPARE(result.cycleYear, shownYear);
    }

    void unanchoredCycleStillGivesCycleDays()
    {
        // Converted data may hold a cycle without anchor; the view must still get 1..L.
        for (int shown = 2000; shown <= 2010; ++shown) {
            // Even with anchor 0, PocitejRoky gives a start from 1 to 8, while the helpers that
            // start from an anchored or marked day give 0.
            const int start = *PocitejRoky(0, QStringLiteral("2005"), 8, shown);
            QVERIFY(start >= 1 && start <= 8);
        }
        QCOMPARE(VypoctiDnesniDen(eightDays, 0, QStringLiteral("2007"), QDate(2007, 3, 3)), 0);
        QCOMPARE(VypoctiHodnotuTrvale(0, 8, QStringLiteral("2007"), QDate(2007, 3, 3)), 0);
    }

    void sevenDayCycleKeepsWeekdays()
    {
        const Cycle week = cycleOf({ 1, 2, 3, 4, 5, 1, 2 });
        // 1 January 2007 is a Monday, so with anchor 1 and length 7, cycle day n falls on the
        // weekday that QDate numbers n.
        for (QDate d(2007, 1, 1); d.year() == 2007; d = d.addDays(1))
            QCOMPARE(shiftKindOf(week, d, 1, 7), int(week[std::size_t(d.dayOfWeek())]));
    }

    // Absurd numbers from a damaged record still give a day of the cycle, without overflow.
    void absurdNumbersStayInTheCycle_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("length");
        QTest::newRow("INT_MAX, 7") << INT_MAX << 7;
        QTest::newRow("INT_MIN, 7") << INT_MIN << 7;
        QTest::newRow("INT_MAX, 56") << INT_MAX << 56;
        QTest::newRow("INT_MIN, 1") << INT_MIN << 1;
        QTest::newRow("INT_MAX, INT_MAX") << INT_MAX << INT_MAX;
    }
    void absurdNumbersStayInTheCycle()
    {
        QFETCH(int, index);
        QFETCH(int, length);
        // cut caps the length at the array's 56 days. The lambda wraps ((x - 1) mod cut) + 1 in
        // long long with a non-negative remainder, so INT_MAX + 365 does not overflow. With
        // INT_MIN and length 1 every result is 1.
        const int cut = std::min(length, 56);
        const auto wrapped = [&](long long x) {
            const long long r = ((x - 1) % cut + cut) % cut;
            return int(r + 1);
        };
        const QDate today(2007, 12, 31);
        // 31 December 2007 is 364 days after 1 January, so its cycle day is index + 364. 1 January
        // 2008 is index + 365, and finding the anchor from a marked day goes back by 364.
        QCOMPARE(cycleDayOf(today, index, length), wrapped(index + 364LL));
        QCOMPARE(*PocitejRoky(index, QStringLiteral("2007"), length, 2008), wrapped(index + 365LL));
        QCOMPARE(MoveCycleAnchor(index, QStringLiteral("2007"), length, QStringLiteral("2008"))
                     .cycleStartIndex,
            wrapped(index + 365LL));
        QCOMPARE(VypoctiHodnotuTrvale(index, length, QStringLiteral("2007"), today),
            wrapped(index - 364LL));
        Cycle cycle {};
        for (int d = 1; d <= cut; ++d)
            cycle[std::size_t(d)] = 1;
        QCOMPARE(
            VypoctiDnesniDen(cycle, index, QStringLiteral("2007"), today), wrapped(index + 364LL));
        // A shown year far outside the calendar still gives a day of the cycle.
        for (int shown : { INT_MAX, INT_MIN, 0 }) {
            const int day = *PocitejRoky(index, QStringLiteral("2007"), length, shown);
            QVERIFY(day >= 1 && day <= cut);
        }
    }

    void damagedKindsReadAsEmpty()
    {
        Cycle cycle = cycleOf({ 1, 9, -1 });
        // Days 2 and 3 hold kinds 9 and -1, and shiftKindOf gives 0 for both. With length 500, 31
        // December comes out as 364 % 56 + 1 = 29.
        QCOMPARE(shiftKindOf(cycle, QDate(2007, 1, 2), 1, 3), 0);
        QCOMPARE(shiftKindOf(cycle, QDate(2007, 1, 3), 1, 3), 0);
        // A stated length beyond 56 is cut to the array.
        QCOMPARE(cycleDayOf(QDate(2007, 12, 31), 1, 500), (365 - 1) % 56 + 1);
    }
};

QTEST_GUILESS_MAIN(TestShiftCycle)
#include "tst_shiftcycle.moc"
