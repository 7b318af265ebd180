/*
 * Checks reading and combining shift times. shiftTimeOf and shiftTimeText turn a typed clock time
 * into a QTime and back, and alarmMinutesOf reads an alarm lead in minutes. shiftSpan joins a
 * kind's start time with its weekday or weekend hours into start and end dates and times. An empty
 * expected text or -1 marks input that must be refused.
 */
#include "rules/ShiftTimes.h"

#include <QtTest>

class TestShiftTimes : public QObject {
    Q_OBJECT
private slots:
    void readsTimes_data();
    void readsTimes();
    void readsAlarms_data();
    void readsAlarms();
    void spans_data();
    void spans();
};

void TestShiftTimes::readsTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time"); // empty: refused
    // Accepted: H:MM or HH:MM in ASCII digits, with blanks only around it, hours 0 to 23 and
    // exactly two minute digits up to 59. Refused: 24:00, seconds, signs, inner blanks and digits
    // of other scripts. Accepted times come back zero-padded as HH:mm.
    QTest::newRow("HH:MM") << "06:00" << "06:00";
    QTest::newRow("H:MM, blanks") << " 6:30 " << "06:30";
    QTest::newRow("last minute") << "23:59" << "23:59";
    QTest::newRow("24:00") << "24:00" << "";
    QTest::newRow("minutes 60") << "10:60" << "";
    QTest::newRow("no colon") << "0600" << "";
    QTest::newRow("point") << "6.00" << "";
    QTest::newRow("seconds") << "06:00:00" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one digit of minutes") << "6:5" << "";
    QTest::newRow("three digits of hours") << "106:00" << "";
    QTest::newRow("no hours") << ":30" << "";
    QTest::newRow("no minutes") << "6:" << "";
    QTest::newRow("sign") << "+6:00" << "";
    QTest::newRow("blank inside") << "6 :00" << "";
    QTest::newRow("midnight") << "0:00" << "00:00";
    QTest::newRow("hour 19") << "19:05" << "19:05";
    QTest::newRow("hour 20") << "20:00" << "20:00";
    QTest::newRow("other digits") << QString::fromUtf8("٦:٣٠") << "";
    QTest::newRow("full-width digits") << QString::fromUtf8("６:３０") << "";
}

void TestShiftTimes::readsTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, time);
    const std::optional<QTime> read = shiftTimeOf(text);
    QCOMPARE(read ? shiftTimeText(*read) : QString(), time);
    // These alarm checks do not depend on the row, so every row repeats them: 90 is read, a sign
    // is refused, and MaxAlarmMinutes + 1 exceeds the limit.
    QCOMPARE(alarmMinutesOf(QStringLiteral("90")), std::optional<int>(90));
    QCOMPARE(alarmMinutesOf(QStringLiteral("-5")), std::optional<int>());
    QCOMPARE(alarmMinutesOf(QString::number(MaxAlarmMinutes + 1)), std::optional<int>());
}

void TestShiftTimes::readsAlarms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes"); // -1: refused
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("blanks") << " 45 " << 45;
    QTest::newRow("leading zeros") << "000015" << 15;
    QTest::newRow("the longest") << QString::number(MaxAlarmMinutes) << MaxAlarmMinutes;
    // Seven digits are refused although their value is 15, so the number of digits is limited as
    // well as the value.
    QTest::newRow("seven digits") << "0000015" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blank inside") << "1 5" << -1;
    QTest::newRow("decimal") << "1.5" << -1;
    QTest::newRow("sign") << "+15" << -1;
    QTest::newRow("other digits") << QString::fromUtf8("٩٠") << -1;
}

void TestShiftTimes::readsAlarms()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(alarmMinutesOf(text), minutes < 0 ? std::optional<int>() : std::optional<int>(minutes));
}

void TestShiftTimes::spans_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("weekdayHours");
    QTest::addColumn<QString>("weekendHours");
    QTest::addColumn<bool>("differ");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("span"); // "d.M. HH:mm - d.M. HH:mm", empty: none
    const QDate friday(2027, 3, 26), saturday(2027, 3, 27);
    // 06:00 plus 8 hours ends at 14:00 the same day. 22:00 plus 8 moves the end to the next date.
    QTest::newRow("day shift") << "06:00" << "8" << "12" << false << friday
                               << "26.3. 06:00 - 26.3. 14:00";
    QTest::newRow("night to the next day") << "22:00" << "8" << "" << false << friday
                                           << "26.3. 22:00 - 27.3. 06:00";
    QTest::newRow("weekend hours when they differ") << "18:00" << "8" << "12" << true << saturday
                                                    << "27.3. 18:00 - 28.3. 06:00";
    QTest::newRow("weekend hours ignored otherwise") << "18:00" << "8" << "12" << false << saturday
                                                     << "27.3. 18:00 - 28.3. 02:00";
    // 7.505 hours are 450.3 minutes, rounded to 450, so 07:00 ends at 14:30. Exactly 24 hours is
    // allowed, while 25, 0.5 and text that is not a number give no span.
    QTest::newRow("rounded to the minute") << "07:00" << "7.505" << "" << false << friday
                                           << "26.3. 07:00 - 26.3. 14:30";
    QTest::newRow("24 hours") << "06:00" << "24" << "" << false << friday
                              << "26.3. 06:00 - 27.3. 06:00";
    QTest::newRow("more than 24 hours") << "06:00" << "25" << "" << false << friday << "";
    QTest::newRow("below one hour") << "06:00" << "0.5" << "" << false << friday << "";
    QTest::newRow("not a number") << "06:00" << "x" << "" << false << friday << "";
    QTest::newRow("no start") << "" << "8" << "" << false << friday << "";
}

void TestShiftTimes::spans()
{
    QFETCH(QString, start);
    QFETCH(QString, weekdayHours);
    QFETCH(QString, weekendHours);
    QFETCH(bool, differ);
    QFETCH(QDate, date);
    QFETCH(QString, span);
    ShiftTimes times;
    // Slot 2 of start holds kind 3's start, and hours[3] and hours[7] hold its weekday and weekend
    // hours. The weekend value is used only on a weekend date with weekendHoursDiffer set, as the
    // two Saturday rows show.
    times.start[2] = shiftTimeOf(start);
    ShiftHourTexts hours;
    hours.hours[3] = weekdayHours;
    hours.hours[7] = weekendHours;
    hours.weekendHoursDiffer = differ;
    const std::optional<ShiftSpan> got = shiftSpan(times, hours, date, 3);
    const QString text = got
        ? QStringLiteral("%1 %2 - %3 %4")
              .arg(got->startDate.toString("d.M."), shiftTimeText(got->start),
                  got->endDate.toString("d.M."), shiftTimeText(got->end))
        : QString();
    QCOMPARE(text, span);
    // Other kinds have no start; free days and kinds out of range never have a span.
    QVERIFY(!shiftSpan(times, hours, date, 1));
    QVERIFY(!shiftSpan(times, hours, date, 5));
}

QTEST_GUILESS_MAIN(TestShiftTimes)
#include "tst_shifttimes.moc"
