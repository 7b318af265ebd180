/*
 * Tests the date arithmetic: adding working days with Czech or Slovak holidays, adding calendar
 * days, and adding working days of a repeating shift cycle, with optional per-date changes. It
 * also covers the helpers that read a day count and format result texts. A shift cycle is an array
 * of day kinds at indices 1 to `length`, with slot 0 unused. The reference walk in this file
 * counts a kind below 5 as a working day, and every expected result is consistent with that. A sum
 * that would pass 31.12.9999 comes back as an invalid `QDate`, which `sumDateText` turns into an
 * empty string.
 */
#include "rules/DateCalculator.h"

#include <QtTest>

namespace {

using Cycle = std::array<qint16, 57>;

Cycle cycleOf(std::initializer_list<qint16> kinds)
{
    // Kinds fill days 1, 2, 3 and so on, and every other slot stays zero. At most 56 kinds fit
    // after slot 0.
    Cycle cycle {};
    int day = 1;
    for (qint16 kind : kinds)
        cycle[std::size_t(day++)] = kind;
    return cycle;
}

// The text helpers take month names from this locale.
const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);

} // namespace

class TestDateCalc : public QObject {
    Q_OBJECT

private slots:
    void workingDays_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("czechSet");
        QTest::addColumn<bool>("byLaw");
        QTest::addColumn<QDate>("result");
        // 27.4.2007 is a Friday. Saturday and Sunday are skipped, Monday 30.4 is day 1, 1.5 is a
        // holiday, so day 2 is Wednesday 2.5.
        QTest::newRow("over a weekend and 1 May")
            << QDate(2007, 4, 27) << 2 << true << false << QDate(2007, 5, 2);
        // From Friday 21.12, the weekend and 24 to 26.12 are skipped. Then 27, 28 and Monday 31.12
        // are days 1, 2 and 3.
        QTest::newRow("over Christmas")
            << QDate(2007, 12, 21) << 3 << true << false << QDate(2007, 12, 31);
        // Monday 31.12 is day 1. 1.1.2008 is a holiday, so day 2 is 2.1.
        QTest::newRow("into the next year")
            << QDate(2007, 12, 28) << 2 << true << false << QDate(2008, 1, 2);
        QTest::newRow("next year's Easter")
            << QDate(2007, 12, 28) << 60 << true << false << QDate(2008, 3, 25);
        // Thursday 28.3.2024. The Slovak set skips Good Friday 29.3 and Easter Monday 1.4, while
        // the Czech set in the next row counts 29.3.
        QTest::newRow("Slovak Good Friday")
            << QDate(2024, 3, 28) << 1 << false << false << QDate(2024, 4, 2);
        QTest::newRow("Czech set has none")
            << QDate(2024, 3, 28) << 1 << true << false << QDate(2024, 3, 29);
        QTest::newRow("Slovak 6 January")
            << QDate(2010, 1, 5) << 1 << false << false << QDate(2010, 1, 7);
        QTest::newRow("Easter Monday 2099")
            << QDate(2099, 4, 10) << 1 << true << false << QDate(2099, 4, 14);
        // 29.3.2100 is reached, so no Easter Monday is skipped in 2100, unlike 2099 in the row
        // above.
        QTest::newRow("no Easter in 2100")
            << QDate(2100, 3, 26) << 1 << true << false << QDate(2100, 3, 29);
        // By law each day counts with its own year's set.
        QTest::newRow("into 2016 by law: Czech Good Friday")
            << QDate(2015, 12, 31) << 60 << true << true << QDate(2016, 3, 29);
        QTest::newRow("into 2016 in the 2002 set")
            << QDate(2015, 12, 31) << 60 << true << false << QDate(2016, 3, 25);
        // Both sets skip 29.8 and the weekend after it. Only the by-law set counts Monday
        // 1.9.2025.
        QTest::newRow("Slovak 1.9.2025 by law")
            << QDate(2025, 8, 28) << 1 << false << true << QDate(2025, 9, 1);
        QTest::newRow("Slovak 1.9.2025 in the 2002 set")
            << QDate(2025, 8, 28) << 1 << false << false << QDate(2025, 9, 2);
        QTest::newRow("Slovak 15.9 works in 2026 only")
            << QDate(2026, 9, 14) << 1 << false << true << QDate(2026, 9, 15);
        QTest::newRow("Slovak 15.9.2027 is off again")
            << QDate(2027, 9, 14) << 1 << false << true << QDate(2027, 9, 16);
        // The walk starts in 2026 but ends in 2027, where 15.9 is skipped again. This shows that
        // the by-law set is chosen per day, not by the start year.
        QTest::newRow("from 2026 into 2027 by law")
            << QDate(2026, 12, 31) << 179 << false << true << QDate(2027, 9, 16);
        // A zero count returns the start date unchanged.
        QTest::newRow("nothing to add")
            << QDate(2007, 4, 27) << 0 << true << false << QDate(2007, 4, 27);
    }
    void workingDays()
    {
        QFETCH(QDate, from);
        QFETCH(int, n);
        QFETCH(bool, czechSet);
        QFETCH(bool, byLaw);
        QFETCH(QDate, result);
        QCOMPARE(AddWorkingDays(from, n, { czechSet, byLaw }), result);
    }

    // Counts far beyond what the panel takes end at once with no date, never in a long walk.
    void countsPastTheLastDate_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("calendar");
        QTest::addColumn<QDate>("working");
        QTest::addColumn<QDate>("shift");
        // `int` max must give an invalid date at once rather than walk day by day.
        const int most = std::numeric_limits<int>::max();
        // 31.12.9999 is a Friday.
        QTest::newRow("to the last day") << QDate(9999, 12, 30) << 1 << QDate(9999, 12, 31)
                                         << QDate(9999, 12, 31) << QDate(9999, 12, 31);
        // Two days from 30.12.9999 pass the last date, so all three sums are invalid.
        QTest::newRow("one past it") << QDate(9999, 12, 30) << 2 << QDate() << QDate() << QDate();
        QTest::newRow("from the last day")
            << QDate(9999, 12, 31) << 1 << QDate() << QDate() << QDate();
        QTest::newRow("largest count")
            << QDate(2024, 5, 15) << most << QDate() << QDate() << QDate();
        QTest::newRow("a million years")
            << QDate(2024, 5, 15) << 365'000'000 << QDate() << QDate() << QDate();
        // 2.12. to 31.12.9999 hold 21 working days (24. to 26.12. are holidays).
        QTest::newRow("all working days left") << QDate(9999, 12, 1) << 21 << QDate(9999, 12, 22)
                                               << QDate(9999, 12, 31) << QDate(9999, 12, 22);
        // One more working day has no date, but the calendar and shift sums still fit on 23.12.
        QTest::newRow("one working day too many")
            << QDate(9999, 12, 1) << 22 << QDate(9999, 12, 23) << QDate() << QDate(9999, 12, 23);
    }
    void countsPastTheLastDate()
    {
        QFETCH(QDate, from);
        QFETCH(int, n);
        QFETCH(QDate, calendar);
        QFETCH(QDate, working);
        QFETCH(QDate, shift);
        // All four kinds are below 5, so every day works and the shift sum must equal the calendar
        // sum.
        const Cycle allWorking = cycleOf({ 1, 2, 3, 4 });
        QCOMPARE(AddCalendarDays(from, n), calendar);
        QCOMPARE(AddWorkingDays(from, n, { .czech = true }), working);
        QCOMPARE(AddShiftWorkingDays(from, n, allWorking, 4, 1), shift);
        // The text is empty exactly when the working-day sum is invalid.
        QCOMPARE(sumDateText(AddWorkingDays(from, n, { .czech = true }), czech).isEmpty(),
            !working.isValid());
    }

    // Whole cycles are counted at once; the result is the day a walk would reach.
    void shiftSumOfManyCyclesMatchesAWalk_data()
    {
        QTest::addColumn<Cycle>("cycle");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("startDay");
        const Cycle eight = cycleOf({ 1, 1, 2, 2, 3, 3, 5, 5 });
        QTest::newRow("eight days") << eight << 8 << 3;
        // The start day 7 equals `length`, so the next day wraps to cycle day 1.
        QTest::newRow("ends on free days") << cycleOf({ 5, 1, 5, 5, 2, 5, 5 }) << 7 << 7;
        // Only day 30 of 56 works, so 20,000 working days span many whole cycles.
        QTest::newRow("one working day in 56") << [] {
            Cycle c = {};
            for (int d = 1; d <= 56; ++d)
                c[std::size_t(d)] = d == 30 ? 2 : 5;
            return c;
        }() << 56 << 1;
    }
    void shiftSumOfManyCyclesMatchesAWalk()
    {
        QFETCH(Cycle, cycle);
        QFETCH(int, length);
        QFETCH(int, startDay);
        const QDate from(2007, 12, 12);
        // The counts mix a few days within one cycle with counts of many cycles, so the
        // cycle-at-once path is compared against the walk.
        for (int n : { 1, 2, 3, 5, 6, 7, 100, 1001, 20'000 }) {
            QDate walked = from;
            int cycleDay = startDay;
            // The walk never counts the start date itself. It advances a day, steps the cycle day
            // and wraps from `length` back to 1, then counts the day only if its kind is below 5.
            for (int left = n; left > 0;) {
                walked = walked.addDays(1);
                cycleDay = cycleDay == length ? 1 : cycleDay + 1;
                if (cycle[std::size_t(cycleDay)] < 5)
                    --left;
            }
            QCOMPARE(AddShiftWorkingDays(from, n, cycle, length, startDay), walked);
        }
    }

    void calendarDays()
    {
        const QDate sum = AddCalendarDays(QDate(2007, 3, 1), 365);
        // 2008 is a leap year, so 365 days from 1.3.2007 reach 29.2.2008.
        QCOMPARE(sum, QDate(2008, 2, 29));
        QCOMPARE(sumDateText(sum, czech), QStringLiteral("29.únor  2008"));
    }

    // 12.12.2007 is cycle day 3 of 1,1,2,2,3,3,5,5.
    void shiftWorkingDays_data()
    {
        QTest::addColumn<Cycle>("cycle");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("result");
        const Cycle eight = cycleOf({ 1, 1, 2, 2, 3, 3, 5, 5 });
        QTest::newRow("next day works") << eight << 8 << 3 << 1 << QDate(2007, 12, 13);
        // From cycle day 3: 13, 14 and 15.12 work (days 4 to 6), 16 and 17.12 are kind 5, and
        // 18.12 (day 1 again) is the 4th working day.
        QTest::newRow("over two free days") << eight << 8 << 3 << 4 << QDate(2007, 12, 18);
        // From the last cycle day, the next day wraps to day 1, kind 1.
        QTest::newRow("from the last cycle day") << eight << 8 << 8 << 1 << QDate(2007, 12, 13);
        QTest::newRow("free days only") << cycleOf({ 5, 5 }) << 2 << 1 << 3 << QDate();
        // A zero-length cycle has no working day, so the sum is invalid.
        QTest::newRow("empty cycle") << Cycle {} << 0 << 0 << 3 << QDate();
        QTest::newRow("nothing to add") << eight << 8 << 3 << 0 << QDate(2007, 12, 12);
    }
    void shiftWorkingDays()
    {
        QFETCH(Cycle, cycle);
        QFETCH(int, length);
        QFETCH(int, startDay);
        QFETCH(int, n);
        QFETCH(QDate, result);
        QCOMPARE(AddShiftWorkingDays(QDate(2007, 12, 12), n, cycle, length, startDay), result);
    }

    // Changed days count by their changed kind; the cycle itself runs on.
    void shiftWorkingDaysWithChanges_data()
    {
        QTest::addColumn<Cycle>("cycle");
        QTest::addColumn<int>("length");
        QTest::addColumn<QVariantMap>("changes"); // "d.m.2007" -> kind
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("result");
        const Cycle eight = cycleOf({ 1, 1, 2, 2, 3, 3, 5, 5 });
        QTest::newRow("next day given up")
            << eight << 8 << QVariantMap { { "13.12", 5 } } << 1 << QDate(2007, 12, 14);
        // Free day 16.12 is changed to kind 1, so 13 to 16.12 give four working days.
        QTest::newRow("free day worked")
            << eight << 8 << QVariantMap { { "16.12", 1 } } << 4 << QDate(2007, 12, 16);
        // A change on the start date has no effect, because the start date is never counted.
        QTest::newRow("the day itself does not count")
            << eight << 8 << QVariantMap { { "12.12", 5 } } << 1 << QDate(2007, 12, 13);
        QTest::newRow("free cycle, a worked change")
            << cycleOf({ 5, 5 }) << 2 << QVariantMap { { "14.12", 1 } } << 1 << QDate(2007, 12, 14);
        // Only one changed day works in an all-free cycle, so a second working day can never be
        // found.
        QTest::newRow("free cycle, too few changes")
            << cycleOf({ 5, 5 }) << 2 << QVariantMap { { "14.12", 1 } } << 2 << QDate();
        // Planned, the 20th working day is 7.1.2008.
        QTest::newRow("next year, given up")
            << eight << 8 << QVariantMap { { "3.1.2008", 5 } } << 20 << QDate(2008, 1, 8);
        QTest::newRow("next year, worked")
            << eight << 8 << QVariantMap { { "1.1.2008", 1 } } << 20 << QDate(2008, 1, 6);
    }
    void shiftWorkingDaysWithChanges()
    {
        QFETCH(Cycle, cycle);
        QFETCH(int, length);
        QFETCH(QVariantMap, changes);
        QFETCH(int, n);
        QFETCH(QDate, result);
        ShiftChanges worked;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            // A key with one dot is day and month, so ".2007" is appended, while full dates like
            // "3.1.2008" stay as they are.
            const QString key = it.key().count(u'.') == 1 ? it.key() + ".2007" : it.key();
            worked.insert(QDate::fromString(key, "d.M.yyyy"), { it.value().toInt(), {} });
        }
        QCOMPARE(AddShiftWorkingDays(QDate(2007, 12, 12), n, cycle, length, 3, worked), result);
    }

    void dayCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("digits") << "999" << 999;
        QTest::newRow("leading blank") << " 3" << 3;
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        // Text with no digits, such as "." or "", reads as 0.
        QTest::newRow("point alone") << "." << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void dayCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(readDayCount(text), count);
    }

    void texts()
    {
        QCOMPARE(
            longDayText(QDate(2007, 4, 9), czech), QStringLiteral("pondělí   -  9.duben 2007"));
        // 9.4.2007 is day 99 of the year, in ISO week 15.
        QCOMPARE(dayOfYearText(QDate(2007, 4, 9)),
            QStringLiteral("Pořadí dne v roce  99,  číslo týdne 15"));
        // 31.12.2007 and 31.12.2008 fall in ISO week 1 of the next year, while the day number
        // stays 365 or, in the leap year, 366.
        QCOMPARE(dayOfYearText(QDate(2007, 12, 31)),
            QStringLiteral("Pořadí dne v roce  365,  číslo týdne 1"));
        QCOMPARE(dayOfYearText(QDate(2008, 12, 31)),
            QStringLiteral("Pořadí dne v roce  366,  číslo týdne 1"));
        QCOMPARE(sumDateText(QDate(2007, 5, 2), czech), QStringLiteral("2.květen  2007"));
        QCOMPARE(sumDateText(QDate(), czech), QString());
    }
};

QTEST_GUILESS_MAIN(TestDateCalc)
#include "tst_datecalc.moc"
