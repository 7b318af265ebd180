/*
 * Tests the vacation rules on a calendar stored as 81 slot texts of six characters each. Slots 1
 * to 40 hold the current year's periods and slots 41 to 80 the next year's, and each period is a
 * start text and an end text in consecutive slots. Data-driven cases check four things: day-month
 * texts validated against the leap year of a reference date, slot pairs expanded into a day-by-day
 * "d.M" list, slot ranges far outside the list, and the enabling of two buttons. Plain cases check
 * rolling next year's slots down into this year's and choosing the first slot for a year.
 */
#include "rules/Vacation.h"

#include <QtTest>

#include <climits>

namespace {

// Slot texts of one calendar, index = slot; periods given as (slot, text) pairs.
QStringList periods(std::initializer_list<std::pair<int, const char*>> filled)
{
    // Every slot starts as six blanks, the form of an empty field. Filled texts are left-justified
    // to the same width, so "1.5." becomes "1.5.  ", the padded form that the validDayMonth data
    // also accepts.
    QStringList texts(81, QStringLiteral("      "));
    for (const auto& [slot, text] : filled)
        texts[slot] = QString::fromUtf8(text).leftJustified(6);
    return texts;
}

} // namespace

class TestVacation : public QObject {
    Q_OBJECT

private slots:
    void validDayMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("valid");
        // The two reference dates differ in one way that matters here: 2008 has a 29 February and
        // 2007 does not, which decides the two 29.2. rows.
        const QDate common(2007, 6, 1), leap(2008, 6, 1);
        QTest::newRow("1.5.") << "1.5." << common << true;
        QTest::newRow("leading zeros") << "01.05." << common << true;
        QTest::newRow("padded field") << "1.5.  " << common << true;
        QTest::newRow("31.12.") << "31.12." << common << true;
        QTest::newRow("30.4.") << "30.4." << common << true;
        QTest::newRow("31.4.") << "31.4." << common << false;
        QTest::newRow("0.5.") << "0.5." << common << false;
        QTest::newRow("5.0.") << "5.0." << common << false;
        QTest::newRow("5.13.") << "5.13." << common << false;
        QTest::newRow("no point") << "5" << common << false;
        QTest::newRow("year digits join the month") << "1.5.2" << common << false;
        // The month is read from its leading digits: a blank first leaves none.
        QTest::newRow("blank before the month") << "1. 5." << common << false;
        QTest::newRow("29.2. in a leap year") << "29.2." << leap << true;
        QTest::newRow("29.2. in a common year") << "29.2." << common << false;
        QTest::newRow("30.2. never") << "30.2." << leap << false;
        QTest::newRow("empty") << "" << common << false;
        QTest::newRow("letters") << "ab.cd." << common << false;
        // An eleven-digit day, beyond the range of int, is expected to be refused like any other
        // out-of-range day.
        QTest::newRow("huge number") << "99999999999.5." << common << false;
    }
    void validDayMonth()
    {
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDayMonth(text, today), valid);
    }

    void dayList_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("firstSlot");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("days");
        // Consecutive slots form one period: slots 1 and 2 run from 30 April to 2 May, listed day
        // by day as "d.M" without the trailing point.
        QTest::newRow("across a month") << periods({ { 1, "30.4." }, { 2, "2.5." } }) << 1 << 2007
                                        << QStringList { "30.4", "1.5", "2.5" };
        QTest::newRow("leading zeros")
            << periods({ { 3, "01.05." }, { 4, "1.5." } }) << 1 << 2007 << QStringList { "1.5" };
        // A period whose end is 29.2. in 2007 yields nothing at all, not a shortened list. In 2008
        // the period from 28.2. to 1.3. crosses the leap day.
        QTest::newRow("29 February, common year")
            << periods({ { 1, "28.2." }, { 2, "29.2." } }) << 1 << 2007 << QStringList {};
        QTest::newRow("29 February, leap year") << periods({ { 1, "28.2." }, { 2, "1.3." } }) << 1
                                                << 2008 << QStringList { "28.2", "29.2", "1.3" };
        // An end before its start, or a start without its end, drops the whole period.
        QTest::newRow("end before start")
            << periods({ { 1, "20.12." }, { 2, "5.1." } }) << 1 << 2007 << QStringList {};
        QTest::newRow("one text missing")
            << periods({ { 1, "2.5." } }) << 1 << 2007 << QStringList {};
        // Two periods that share 2.7. each list it, so the result is not deduplicated.
        QTest::newRow("overlap listed twice")
            << periods({ { 1, "1.7." }, { 2, "2.7." }, { 3, "2.7." }, { 4, "3.7." } }) << 1 << 2007
            << QStringList { "1.7", "2.7", "2.7", "3.7" };
        // With first slot 41 in 2008 the range is 41 to 80. Only the pair in slots 79 and 80
        // counts, and the 1.7. pair in slots 1 and 2 is skipped.
        QTest::newRow("next year's slots only")
            << periods({ { 1, "1.7." }, { 2, "1.7." }, { 79, "31.12." }, { 80, "31.12." } }) << 41
            << 2008 << QStringList { "31.12" };
        // Fields made of NUL characters, and a list with no slots at all, both give an empty list
        // rather than a failure.
        QTest::newRow("never written fields")
            << QStringList(81, QString(6, QChar(0))) << 1 << 2007 << QStringList {};
        QTest::newRow("short list") << QStringList {} << 1 << 2007 << QStringList {};
    }
    void dayList()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, firstSlot);
        QFETCH(int, year);
        QFETCH(QStringList, days);
        // The last slot is firstSlot + 39, the 40 slots of one year, for example 41 to 80.
        QCOMPARE(BuildVacationDayList(texts, firstSlot, firstSlot + 39, year), days);
    }

    // Slot numbers beyond the list, of any size, read only the slots that exist.
    void dayListOfAbsurdSlots_data()
    {
        QTest::addColumn<int>("firstSlot");
        QTest::addColumn<int>("lastSlot");
        QTest::addColumn<QStringList>("days");
        const QStringList both { "1.7", "2.7", "31.12" };
        QTest::newRow("last slot INT_MAX") << 1 << INT_MAX << both;
        QTest::newRow("next year to INT_MAX") << 41 << INT_MAX << QStringList { "31.12" };
        QTest::newRow("first slot INT_MIN + 1") << INT_MIN + 1 << 2 << QStringList { "1.7", "2.7" };
        // The row name marks INT_MIN + 1 as odd, like slots 1 and 79 that start the pairs here.
        // The expected list shows both pairs found across the whole int range.
        QTest::newRow("whole int range, odd") << INT_MIN + 1 << INT_MAX << both;
        // Ranges lying wholly above or below the 81 slots give an empty list.
        QTest::newRow("both INT_MAX") << INT_MAX << INT_MAX << QStringList {};
        QTest::newRow("both INT_MIN") << INT_MIN << INT_MIN << QStringList {};
    }
    void dayListOfAbsurdSlots()
    {
        QFETCH(int, firstSlot);
        QFETCH(int, lastSlot);
        QFETCH(QStringList, days);
        const QStringList texts
            = periods({ { 1, "1.7." }, { 2, "2.7." }, { 79, "31.12." }, { 80, "31.12." } });
        QCOMPARE(BuildVacationDayList(texts, firstSlot, lastSlot, 2007), days);
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("dov");
        QTest::addColumn<bool>("notDov");
        // Across these four rows, the first button is enabled only when the calendar is hidden
        // with days planned, and the second whenever it is shown, whatever the count.
        QTest::newRow("shown, none planned") << true << 0 << false << true;
        QTest::newRow("shown") << true << 5 << false << true;
        QTest::newRow("hidden, none planned") << false << 0 << false << false;
        QTest::newRow("hidden") << false << 5 << true << false;
    }
    void buttons()
    {
        QFETCH(bool, shown);
        QFETCH(int, count);
        QFETCH(bool, dov);
        QFETCH(bool, notDov);
        const VacationButtons b = vacationButtons(shown, count);
        QCOMPARE(b.dovEnabled, dov);
        QCOMPARE(b.notDovEnabled, notDov);
    }

    void rollOver()
    {
        // Next year's period sits in slots 41 and 42. After the roll it must be in slots 1 and 2,
        // replacing 1.7. to 5.7., while slots 41 to 80 are emptied and slot 0, outside both years,
        // is kept.
        QStringList texts
            = periods({ { 1, "1.7." }, { 2, "5.7." }, { 41, "2.8." }, { 42, "9.8." } });
        texts[0] = QStringLiteral("keep");
        const QStringList rolled = rolledVacationSlots(texts);
        QCOMPARE(rolled.size(), 81);
        QCOMPARE(rolled[0], QStringLiteral("keep"));
        QCOMPARE(rolled[1].trimmed(), QStringLiteral("2.8."));
        QCOMPARE(rolled[2].trimmed(), QStringLiteral("9.8."));
        for (int k = 41; k <= 80; ++k)
            QVERIFY(rolled[k].trimmed().isEmpty());
    }

    void whichSlots()
    {
        // A year maps to slot 1 when it equals the current year and to 41 when it is the next one.
        // Any other year, including the extremes of int, gives no slot.
        QCOMPARE(vacationFirstSlot(2007, 2007), std::optional<int>(1));
        QCOMPARE(vacationFirstSlot(2008, 2007), std::optional<int>(41));
        QCOMPARE(vacationFirstSlot(2009, 2007), std::nullopt);
        QCOMPARE(vacationFirstSlot(2006, 2007), std::nullopt);
        QCOMPARE(vacationFirstSlot(INT_MIN, INT_MAX), std::nullopt);
        // The INT_MAX pair checks the same-year case at the very top of int.
        QCOMPARE(vacationFirstSlot(INT_MAX, INT_MAX), std::optional<int>(1));
        QVERIFY(!vacationYearApplies(2009, 2007));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TestVacation)
#include "tst_vacation.moc"
