/*
 * Tests the rules that turn stored regular appointment dates into what the appointment list shows.
 * `stored` builds a 13-slot array of 10-character date fields. `nearest` passes it to
 * `UkazPravidelneTerminy` together with a show flag, a reminder switch, the last reminder text and
 * a fixed today date. It then checks every field of the returned `AppointmentDisplay` against one
 * row of the data table. The other slots pin the reminder message and the checks that mark a
 * calendar day as a regular or an irregular appointment day.
 */
#include "rules/Appointments.h"

#include <QtTest>

namespace {

using Dates = std::array<QString, 13>;

// Regular dates as stored: 10-character fields, blank for months without one.
Dates stored(std::initializer_list<std::pair<int, const char*>> filled)
{
    // The array is indexed directly by month number 1 to 12, so slot 0 is never filled here, yet
    // it is still blank-padded like an empty month.
    Dates dates;
    dates.fill(QString(10, u' '));
    for (const auto& [month, text] : filled)
        dates[std::size_t(month)] = QString::fromUtf8(text).leftJustified(10);
    return dates;
}

} // namespace

class TestAppointments : public QObject {
    Q_OBJECT

private slots:
    void nearest_data()
    {
        QTest::addColumn<Dates>("dates");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("lastReminder");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("ter");
        QTest::addColumn<quint32>("back");
        QTest::addColumn<quint32>("text");
        QTest::addColumn<bool>("arm");

        // These are the exact values that `comboBack` and `comboText` must equal; the rows below
        // use no others.
        const quint32 white = 0xFFFFFF, black = 0, red = 0x0000FF, lightRed = 0xC0C0FF;
        const Dates marchMay = stored({ { 3, "15.3.2007" }, { 5, "15.5.2007" } });
        QTest::newRow("none, list shown") << stored({}) << true << "" << QDate(2007, 3, 20) << 0
                                          << -1 << false << white << black << false;
        // With the list hidden no entries are built and nothing is selected, but `terEnabled`
        // still reports that at least one valid date exists.
        QTest::newRow("hidden, one exists") << marchMay << false << "" << QDate(2007, 3, 15) << 0
                                            << -1 << true << white << black << false;
        QTest::newRow("hidden, none") << stored({}) << false << "" << QDate(2007, 3, 15) << 0 << -1
                                      << false << white << black << false;
        // On 20.3 the March date has passed, so the selection moves to index 1, the May date.
        QTest::newRow("past moves to the next") << marchMay << true << "" << QDate(2007, 3, 20) << 2
                                                << 1 << false << white << black << false;
        QTest::newRow("none ahead: first, past, next")
            << stored({ { 1, "10.1.2007" }, { 3, "10.3.2007" } }) << true << ""
            << QDate(2007, 5, 20) << 2 << 1 << false << white << black << false;
        // On 20.5 both dates have passed and the selection wraps back to index 0.
        QTest::newRow("last past wraps to first") << marchMay << true << "" << QDate(2007, 5, 20)
                                                  << 2 << 0 << false << white << black << false;
        // On the day before a date, only the background changes, to `lightRed`.
        QTest::newRow("tomorrow") << marchMay << true << "" << QDate(2007, 3, 14) << 2 << 0 << false
                                  << lightRed << black << false;
        QTest::newRow("today, first time") << marchMay << true << "" << QDate(2007, 3, 15) << 2 << 0
                                           << false << red << white << true;
        // The last reminder "15.3. " matches today's day and month, so the reminder is not armed
        // again, though the colours still mark today.
        QTest::newRow("today, already reminded")
            << marchMay << true << "15.3. " << QDate(2007, 3, 15) << 2 << 0 << false << red << white
            << false;
        // In 2008 the 2007 dates are not treated as today: no red, no reminder, and the May entry
        // is selected.
        QTest::newRow("last year's date") << marchMay << true << "" << QDate(2008, 3, 15) << 2 << 1
                                          << false << white << black << false;
        // "xx.yy" is not a date, 31.2 does not exist, and "1.4.2007.1" has an extra part, so only
        // 15.5 makes an entry.
        QTest::newRow("damaged dates skipped")
            << stored(
                   { { 2, "xx.yy" }, { 3, "31.2.2007" }, { 4, "1.4.2007.1" }, { 5, "15.5.2007" } })
            << true << "" << QDate(2007, 3, 20) << 1 << 0 << false << white << black << false;
        // "15.3." has no year, so it counts as damaged, and `terEnabled` is false as when no dates
        // exist.
        QTest::newRow("only damaged dates")
            << stored({ { 3, "15.3." } }) << false << "" << QDate(2007, 3, 15) << 0 << -1 << false
            << white << black << false;
    }
    void nearest()
    {
        QFETCH(Dates, dates);
        QFETCH(bool, show);
        QFETCH(QString, lastReminder);
        QFETCH(QDate, today);
        QFETCH(int, entries);
        QFETCH(int, selected);
        QFETCH(bool, ter);
        QFETCH(quint32, back);
        QFETCH(quint32, text);
        QFETCH(bool, arm);
        const AppointmentDisplay shown
            = UkazPravidelneTerminy(dates, show, true, lastReminder, today);
        QCOMPARE(shown.entries.size(), entries);
        QCOMPARE(shown.selected, selected);
        QCOMPARE(shown.comboVisible, show);
        QCOMPARE(shown.panelText, show ? QStringLiteral("Nejbližší termín:") : QString());
        QCOMPARE(shown.terEnabled, ter);
        QCOMPARE(shown.notTerEnabled, show);
        QCOMPARE(shown.comboBack, back);
        QCOMPARE(shown.comboText, text);
        QCOMPARE(shown.armReminder, arm);
        // The stored last reminder is day and month only, "15.3.", and is set only when the
        // reminder is armed.
        QCOMPARE(shown.newLastReminder, arm ? QStringLiteral("15.3.") : QString());
        for (const QString& entry : shown.entries)
            QCOMPARE(entry.size(), 10);
    }

    void noReminderWhenSwitchedOff()
    {
        const AppointmentDisplay shown = UkazPravidelneTerminy(
            stored({ { 3, "15.3.2007" } }), true, false, QString(), QDate(2007, 3, 15));
        // Switched off, today is still shown in red, but no reminder is armed.
        QVERIFY(!shown.armReminder);
        QCOMPARE(shown.comboBack, quint32(0x0000FF));
    }

    void reminderMessage()
    {
        // The expected text pins the trailing blanks exactly.
        QCOMPARE(reminderText(QStringLiteral("15.3.2007 ")),
            QStringLiteral("Upozornění. Na dnešní den je nastaven termín 15.3.2007          "));
    }

    void dayMarks()
    {
        const Dates dates = stored({ { 3, "15.3.2006" }, { 5, "garbage" } });
        QVERIFY(isRegularAppointmentDay(dates, 15, 3)); // the year plays no part
        QVERIFY(!isRegularAppointmentDay(dates, 15, 5));
        // The set mixes forms: leading zeros, trailing blanks, an empty string and six NUL
        // characters. None of the last two may mark 2.6.
        const QStringList set { "01.05.", "1.6.  ", "", QString(6, QChar(0)), "24.12." };
        QVERIFY(!isIrregularDay(set, 1, 5)); // typed with leading zeros, marks nothing
        QVERIFY(isIrregularDay(set, 1, 6));
        QVERIFY(isIrregularDay(set, 24, 12));
        QVERIFY(!isIrregularDay(set, 2, 6));
    }
};

QTEST_GUILESS_MAIN(TestAppointments)
#include "tst_appointments.moc"
