/*
 * Checks ComputeShiftYear, which lays out a year of shift kinds from the cycle, its start index
 * and the changed days. It colours each day and sums worked days and hours per row, decade, month,
 * quarter and year as locale texts. Most cases start from january2007 and change a few inputs;
 * their figures are counted by hand from the cycle, the hours per kind and the calendar. Holidays,
 * vacation, weekend hours and the choice to count only worked days decide which days enter which
 * sums. Further cases cover damaged hours, an empty cycle, years with no days and start indexes
 * out of range.
 */
#include "rules/ShiftCycle.h"
#include "rules/ShiftYear.h"

#include <QtTest>

#include <climits>

namespace {

constexpr quint32 holidayColor = 0x0000FF;
constexpr quint32 vacationColor = 0xC0C000;
// Indexed by kind: 1 to 4 are shifts, and 5 is the free day, whose colour the tests expect for
// days off.
constexpr std::array<quint32, 6> shiftColors { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF,
    0x00FF00 };

// 2007 with the cycle 1,1,2,2,3,3,5,5 starting on cycle day 1. January then holds
// 8 first, 8 second and 8 third shifts; 1.1. is a Monday first shift, 8.1. a free day.
ShiftInputs january2007()
{
    ShiftInputs in;
    in.year = 2007;
    const qint16 kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
    for (int d = 1; d <= 8; ++d)
        in.shiftCycle[std::size_t(d)] = kinds[d - 1];
    in.cycleLength = 8;
    in.yearCycleStartIndex = 1;
    in.shiftColors = shiftColors;
    // Slots 1 to 4 hold the weekday hours of kinds 1 to 4, and slots 5 to 8 their weekend hours.
    // So kind 2 works 8 hours on weekdays and 12 on weekends, and kind 3 works 10 and 11.
    in.shiftHours = { "", "7.5", "8", "10", "9", "7.5", "12", "11", "9" };
    in.workHours = QStringLiteral("8.5");
    in.countWorkedDaysOnly = true;
    in.holidays = StatniSvatky_CR();
    // Every date is cleared, so a case gets only the holidays it writes in from slot 1 on.
    in.holidays.dates.fill(QString());
    in.holidayColor = holidayColor;
    in.vacationColor = vacationColor;
    // The Czech locale makes the expected texts use a decimal comma, as in 196,5.
    in.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    return in;
}

} // namespace

class TestShiftYear : public QObject {
    Q_OBJECT

private slots:
    void january_data()
    {
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<bool>("showHolidays");
        QTest::addColumn<QStringList>("vacation");
        QTest::addColumn<bool>("workedOnly");
        QTest::addColumn<bool>("weekendDiffer");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QString>("daysText");
        QTest::addColumn<QString>("hoursText");
        QTest::addColumn<QString>("withHolidays");
        QTest::addColumn<QString>("vacationText");
        QTest::addColumn<QString>("vacationHours");
        QTest::addColumn<int>("firstDecade");
        QTest::addColumn<quint32>("newYearColor");

        const QStringList none;
        const QStringList newYear { "1.1" };
        const QStringList week { "8.1", "9.1", "10.1" }; // a free day and two first shifts
        // January's cycles begin on 1, 9, 17 and 25, each with two days of kinds 1, 2 and 3. That
        // gives 8 × 7.5 + 8 × 8 + 8 × 10 = 204 hours.
        QTest::newRow("plain") << none << false << none << true << false << 6 << "24"
                               << "204"
                               << ""
                               << ""
                               << "" << 8 << shiftColors[1];
        // On weekends kind 3 works 6, 13, 14 and 21 January and kind 2 works 20, 27 and 28.
        // Weekend hours add 4 × (11 - 10) + 3 × (12 - 8) = 16, giving 220.
        QTest::newRow("weekend hours differ") << none << false << none << true << true << 6 << "24"
                                              << "220"
                                              << ""
                                              << ""
                                              << "" << 8 << shiftColors[1];
        // 1.1 is a Monday first shift. As a shown holiday it leaves the worked days (23 + 1*), the
        // hours (204 - 7.5 = 196,5) and the first row's count (5).
        QTest::newRow("weekday holiday")
            << newYear << true << none << true << false << 5 << "23 + 1*"
            << "196,5"
            << "180*"
            << ""
            << "" << 8 << holidayColor;
        QTest::newRow("holidays not shown")
            << newYear << false << none << true << false << 6 << "24"
            << "204"
            << ""
            << ""
            << "" << 8 << shiftColors[1];
        // 14.1 is a Sunday third shift. It drops out of days and hours (204 - 10 = 194) without a
        // starred holiday.
        QTest::newRow("Sunday holiday counts nowhere")
            << QStringList { "14.1" } << true << none << true << false << 6 << "23"
            << "194"
            << ""
            << ""
            << "" << 8 << shiftColors[1];
        // 8.1 is a free day and 9.1 and 10.1 are first shifts. Counting worked days only removes
        // two shifts (204 - 15 = 189) and reports two vacation days of 15 hours. In both rows the
        // first decade drops from 8 worked days to 6.
        QTest::newRow("vacation, worked days only")
            << none << false << week << true << false << 6 << "22"
            << "189"
            << ""
            << "dov:2"
            << "15" << 6 << shiftColors[1];
        QTest::newRow("vacation, all days counted")
            << none << false << week << false << false << 6 << "24"
            << "204"
            << ""
            << ""
            << "" << 6 << shiftColors[1];
        // With worked days only, the holiday on vacation keeps its star and colour and adds dov:1
        // of 7,5 hours. When all days are counted it loses the star, adds no vacation figure and
        // takes the vacation colour.
        QTest::newRow("holiday on vacation, worked days only")
            << newYear << true << newYear << true << false << 5 << "23 + 1*"
            << "196,5"
            << "180*"
            << "dov:1"
            << "7,5" << 8 << holidayColor;
        QTest::newRow("holiday on vacation, all days counted")
            << newYear << true << newYear << false << false << 5 << "23"
            << "196,5"
            << ""
            << ""
            << "" << 7 << vacationColor;
    }
    void january()
    {
        QFETCH(QStringList, holidays);
        QFETCH(bool, showHolidays);
        QFETCH(QStringList, vacation);
        QFETCH(bool, workedOnly);
        QFETCH(bool, weekendDiffer);
        QFETCH(int, firstRow);
        QFETCH(QString, daysText);
        QFETCH(QString, hoursText);
        QFETCH(QString, withHolidays);
        QFETCH(QString, vacationText);
        QFETCH(QString, vacationHours);
        QFETCH(int, firstDecade);
        QFETCH(quint32, newYearColor);
        ShiftInputs in = january2007();
        for (int i = 0; i < holidays.size(); ++i)
            in.holidays.dates[std::size_t(i + 1)] = holidays[i];
        in.showHolidays = showHolidays;
        in.vacationDays = vacation;
        in.vacationInForce = true;
        in.countWorkedDaysOnly = workedOnly;
        in.weekendHoursDiffer = weekendDiffer;
        const ShiftYear year = ComputeShiftYear(in);
        const MonthFigures& jan = year.months[1];
        QCOMPARE(year.rows.front().days, firstRow);
        QCOMPARE(jan.daysText, daysText);
        QCOMPARE(jan.hoursText, hoursText);
        QCOMPARE(jan.hoursWithHolidaysText, withHolidays);
        QCOMPARE(jan.vacationText, vacationText);
        QCOMPARE(jan.vacationHoursText, vacationHours);
        QCOMPARE(year.rows[1].decadeLabel, QStringLiteral("I."));
        QCOMPARE(year.rows[1].decadeDays, firstDecade);
        // dayColors and dayKinds are indexed by day of the year from 0, so index 0 is 1 January
        // and index 7 is 8 January.
        QCOMPARE(year.dayColors[0], newYearColor);
        QCOMPARE(year.dayKinds[0], 1);
        // Vacation shows on free days as well.
        QCOMPARE(year.dayColors[7],
            vacation.contains(QStringLiteral("8.1")) ? vacationColor : shiftColors[5]);
    }

    // Changed days enter the sums as their changed kind, under the same vacation, holiday and
    // weekend rules as planned days; the expected figures are counted by hand from the plan
    // (January 2007: 8 first, 8 second, 8 third shifts, 204 hours; 220 with weekend hours).
    void changedDaysCountAsWorked_data()
    {
        QTest::addColumn<QVariantMap>("changes"); // "d.m" -> kind
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QStringList>("vacation");
        QTest::addColumn<bool>("workedOnly");
        QTest::addColumn<bool>("weekendDiffer");
        QTest::addColumn<QString>("daysText");
        QTest::addColumn<QString>("hoursText");
        QTest::addColumn<QString>("vacationText");
        QTest::addColumn<QString>("checkedDay"); // its colour is checked
        QTest::addColumn<quint32>("checkedColor");

        const QStringList none;
        const QStringList week { "8.1", "9.1", "10.1" };
        // Monday 1.1 first shift given up, Sunday 7.1 (free) worked as a second shift
        // (weekend hours 12): 220 - 7.5 + 12.
        QTest::newRow("swap inside a week, weekend hours")
            << QVariantMap { { "1.1", 5 }, { "7.1", 2 } } << none << none << true << true << "24"
            << "224,5"
            << ""
            << "7.1" << shiftColors[2];
        // Saturday 6.1 third shift (weekend hours 11) worked as a second one (12).
        QTest::newRow("changed Saturday, weekend hours")
            << QVariantMap { { "6.1", 2 } } << none << none << true << true << "24"
            << "221"
            << ""
            << "6.1" << shiftColors[2];
        // Without weekend hours the same Saturday counts 10 -> 8.
        QTest::newRow("changed Saturday, one set of hours")
            << QVariantMap { { "6.1", 2 } } << none << none << true << false << "24"
            << "202"
            << ""
            << "6.1" << shiftColors[2];
        // A free day on vacation worked: not a shift, but one vacation day more.
        QTest::newRow("vacation day changed, worked days only")
            << QVariantMap { { "8.1", 2 } } << none << week << true << false << "22"
            << "189"
            << "dov:3"
            << "8.1" << vacationColor;
        // When all days are counted, the free 8.1 worked as kind 2 adds a shift and 8 hours: 25
        // days and 212 hours.
        QTest::newRow("vacation day changed, all days counted")
            << QVariantMap { { "8.1", 2 } } << none << week << false << false << "25"
            << "212"
            << ""
            << "8.1" << vacationColor;
        // A holiday counts no shift, whichever kind is worked.
        QTest::newRow("holiday changed") << QVariantMap { { "1.1", 2 } } << QStringList { "1.1" }
                                         << none << true << false << "23 + 1*"
                                         << "196,5"
                                         << ""
                                         << "1.1" << holidayColor;
        QTest::newRow("change equal to the plan")
            << QVariantMap { { "2.1", 1 } } << none << none << true << false << "24"
            << "204"
            << ""
            << "2.1" << shiftColors[1];
        QTest::newRow("given up shift")
            << QVariantMap { { "3.1", 5 } } << none << none << true << false << "23"
            << "196"
            << ""
            << "3.1" << shiftColors[5];
    }
    void changedDaysCountAsWorked()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, holidays);
        QFETCH(QStringList, vacation);
        QFETCH(bool, workedOnly);
        QFETCH(bool, weekendDiffer);
        QFETCH(QString, daysText);
        QFETCH(QString, hoursText);
        QFETCH(QString, vacationText);
        QFETCH(QString, checkedDay);
        QFETCH(quint32, checkedColor);
        auto dateOf = [](const QString& dayMonth) {
            const QStringList parts = dayMonth.split(u'.');
            return QDate(2007, parts[1].toInt(), parts[0].toInt());
        };
        ShiftInputs in = january2007();
        for (int i = 0; i < holidays.size(); ++i)
            in.holidays.dates[std::size_t(i + 1)] = holidays[i];
        in.showHolidays = !holidays.isEmpty();
        in.vacationDays = vacation;
        in.vacationInForce = !vacation.isEmpty();
        in.countWorkedDaysOnly = workedOnly;
        in.weekendHoursDiffer = weekendDiffer;
        // The plan is computed before the changes are inserted, so unchanged days and later months
        // can be compared with it.
        const ShiftYear planned = ComputeShiftYear(in);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            in.changes.insert(dateOf(it.key()), { it.value().toInt(), QStringLiteral("x") });
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.months[1].daysText, daysText);
        QCOMPARE(year.months[1].hoursText, hoursText);
        QCOMPARE(year.months[1].vacationText, vacationText);
        const int day = dateOf(checkedDay).dayOfYear() - 1;
        QCOMPARE(year.dayColors[std::size_t(day)], checkedColor);
        // On every day of the year the changedDays bit must be set exactly on changed dates, and
        // the kind must be the changed one there and the planned one elsewhere.
        for (int d = 0; d < year.daysInYear; ++d) {
            const QDate date = QDate(2007, 1, 1).addDays(d);
            const bool changed = in.changes.contains(date);
            QCOMPARE(year.changedDays.test(std::size_t(d)), changed);
            QCOMPARE(year.dayKinds[std::size_t(d)],
                changed ? in.changes[date].kind : planned.dayKinds[std::size_t(d)]);
        }
        // The cycle never moves: after the last change every day is as planned.
        QCOMPARE(year.months[2].hoursText, planned.months[2].hoursText);
        // All changes fall in January, so the year total differs from the plan exactly when
        // January's hours do.
        QCOMPARE(year.status.yearHours == planned.status.yearHours,
            year.months[1].hoursText == planned.months[1].hoursText);
    }

    void vacationCountedMonthlyOnlyWhenAsked()
    {
        ShiftInputs in = january2007();
        in.vacationDays = { "9.1", "10.1" };
        in.vacationInForce = true;
        // With pocitatDovolenou false, vacation still removes two shifts (24 - 2 = 22), but no
        // vacation text is printed. With vacationInForce false the days count as shifts again, and
        // 9.1 keeps the first-shift colour.
        in.pocitatDovolenou = false;
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.months[1].daysText, QStringLiteral("22"));
        QCOMPARE(year.months[1].vacationText, QString());
        in.vacationInForce = false; // hidden, or a year other than this and the next
        QCOMPARE(ComputeShiftYear(in).months[1].daysText, QStringLiteral("24"));
        QCOMPARE(ComputeShiftYear(in).dayColors[8], shiftColors[1]);
    }

    void wholeYear_data()
    {
        QTest::addColumn<bool>("showHolidays");
        QTest::addColumn<QString>("workDays");
        QTest::addColumn<QString>("freeDays");
        QTest::addColumn<QString>("yearHours");
        QTest::addColumn<QString>("q1Days");
        QTest::addColumn<QString>("q1Hours");
        QTest::addColumn<QString>("q1WithHolidays");
        // Every day a first shift of 8 hours; 2007 has 12 holidays, 10 on weekdays.
        QTest::newRow("holidays shown") << true << "353 + 10*"
                                        << "12 - 10*"
                                        << "2824"
                                        << "89 + 1*"
                                        << "712"
                                        << "720*";
        // Without shown holidays every day is an ordinary shift: 365 × 8 = 2920, and 90 × 8 = 720
        // for the first quarter.
        QTest::newRow("holidays not shown") << false << "365"
                                            << "0"
                                            << "2920"
                                            << "90"
                                            << "720"
                                            << "";
    }
    void wholeYear()
    {
        QFETCH(bool, showHolidays);
        QFETCH(QString, workDays);
        QFETCH(QString, freeDays);
        QFETCH(QString, yearHours);
        QFETCH(QString, q1Days);
        QFETCH(QString, q1Hours);
        QFETCH(QString, q1WithHolidays);
        ShiftInputs in = january2007();
        in.shiftCycle = {};
        in.shiftCycle[1] = 1;
        in.cycleLength = 1;
        in.shiftHours = { "", "8", "8", "8", "8", "8", "8", "8", "8" };
        in.holidays = holidaysForYear({ .czech = true }, 2007);
        in.showHolidays = showHolidays;
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.status.workDays, workDays);
        QCOMPARE(year.status.freeDays, freeDays);
        QCOMPARE(year.status.yearHours, yearHours);
        QCOMPARE(year.status.dailyHours, QStringLiteral("8"));
        QCOMPARE(year.quarters[1].daysText, q1Days);
        QCOMPARE(year.quarters[1].hoursText, q1Hours);
        QCOMPARE(year.quarters[1].hoursWithHolidaysText, q1WithHolidays);
    }

    // Sums of hours are exact decimals: 92 days of 8.1 hours are 745,2, not 745,2001.
    void hourSumsKeepTheirDecimals_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("thirdQuarter"); // 92 first shifts
        QTest::addColumn<QString>("januaryVacation"); // 12 vacation days
        // Each row checks 92 × h for July to September and 12 × h for January's vacation, for
        // example 92 × 7.7 = 708,4 and 12 × 7.7 = 92,4.
        QTest::newRow("8.1") << "8.1"
                             << "745,2"
                             << "97,2";
        QTest::newRow("7.7") << "7.7"
                             << "708,4"
                             << "92,4";
        QTest::newRow("8.4") << "8.4"
                             << "772,8"
                             << "100,8";
    }
    void hourSumsKeepTheirDecimals()
    {
        QFETCH(QString, hours);
        QFETCH(QString, thirdQuarter);
        QFETCH(QString, januaryVacation);
        ShiftInputs in = january2007();
        in.shiftCycle = {};
        in.shiftCycle[1] = 1;
        in.cycleLength = 1;
        // fill writes all nine slots, so every kind has the same weekday and weekend hours.
        in.shiftHours.fill(hours);
        for (int d = 1; d <= 12; ++d)
            in.vacationDays << QStringLiteral("%1.1").arg(d);
        in.vacationInForce = true;
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.quarters[3].hoursText, thirdQuarter);
        QCOMPARE(year.months[1].vacationText, QStringLiteral("dov:12"));
        QCOMPARE(year.months[1].vacationHoursText, januaryVacation);
    }

    void statusDailyHours_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::addColumn<bool>("weekendDiffer");
        QTest::addColumn<QString>("daily");
        // Only kinds 1 to 3 are compared: kind 4's 9 and the weekend slots differ in every row,
        // yet uniform rows print the trimmed typed text. When the third shift differs, or weekend
        // hours are in use, the figure is workHours, 8.5, printed 8,5.
        QTest::newRow("uniform shows the typed text") << "7.5"
                                                      << "7.5"
                                                      << "7.5" << false << "7.5";
        QTest::newRow("padded fields") << "7.5  "
                                       << "7.5"
                                       << " 7.5" << false << "7.5";
        QTest::newRow("third differs") << "7.5"
                                       << "7.5"
                                       << "8" << false << "8,5";
        QTest::newRow("weekend differs") << "7.5"
                                         << "7.5"
                                         << "7.5" << true << "8,5";
    }
    void statusDailyHours()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, third);
        QFETCH(bool, weekendDiffer);
        QFETCH(QString, daily);
        ShiftInputs in = january2007();
        in.shiftHours[1] = first;
        in.shiftHours[2] = second;
        in.shiftHours[3] = third;
        in.weekendHoursDiffer = weekendDiffer;
        QCOMPARE(ComputeShiftYear(in).status.dailyHours, daily);
    }

    void damagedShiftHours_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("january");
        // Hours read like leadingNumber. Text with no leading number gives 0 hours, "7,5" stops at
        // the comma (24 × 7 = 168), and "  6" gives 24 × 6 = 144. The shift count stays 24 in
        // every row.
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("not a number") << "abc"
                                      << "0";
        QTest::newRow("comma ends the number") << "7,5"
                                               << "168";
        QTest::newRow("leading blanks") << "  6"
                                        << "144";
        QTest::newRow("never written") << QString(5, QChar(0)) << "0";
    }
    void damagedShiftHours()
    {
        QFETCH(QString, hours);
        QFETCH(QString, january);
        ShiftInputs in = january2007();
        in.shiftHours.fill(hours);
        in.workHours = hours;
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.months[1].daysText, QStringLiteral("24"));
        QCOMPARE(year.months[1].hoursText, january);
    }

    // Ten days of first shift, then ten free days: January 2007 has 11..20 free.
    void decadeOfFreeDaysClosesWithZero_data()
    {
        QTest::addColumn<bool>("withinMonth");
        QTest::addColumn<QStringList>("labels");
        // zobrazeniDekady picks the labels: Roman numerals that restart each month, or the
        // decade's number through the year with a leading blank.
        QTest::newRow("numbered within the month") << true << QStringList { "I.", "II.", "III." };
        QTest::newRow("numbered through the year") << false << QStringList { " 1", " 2", " 3" };
    }
    void decadeOfFreeDaysClosesWithZero()
    {
        QFETCH(bool, withinMonth);
        QFETCH(QStringList, labels);
        ShiftInputs in = january2007();
        in.shiftCycle = {};
        for (int d = 1; d <= 20; ++d)
            in.shiftCycle[std::size_t(d)] = d <= 10 ? 1 : 5;
        in.cycleLength = 20;
        in.zobrazeniDekady = withinMonth;
        const ShiftYear year = ComputeShiftYear(in);
        QStringList closed;
        QList<int> counts;
        for (const RowFigures& row : year.rows) {
            if (row.month == 1 && row.closesDecade) {
                closed << row.decadeLabel;
                counts << row.decadeDays;
            }
        }
        QCOMPARE(closed, labels);
        QCOMPARE(counts, (QList<int> { 10, 0, 10 })); // 21..30 first shifts, 31 free
        QCOMPARE(year.months[1].daysText, QStringLiteral("20"));
    }

    void emptyCycleStillLaysOutTheYear()
    {
        ShiftInputs in = january2007();
        in.shiftCycle = {};
        in.cycleLength = 0;
        // With length 0 the year still gets the rows of yearRows(2007, true) and one colour per
        // day, all 0xFFFFFF, while its figure texts stay empty.
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.rows.size(), yearRows(2007, true).size());
        QCOMPARE(year.dayColors.size(), std::size_t(365));
        QVERIFY(std::all_of(
            year.dayColors.begin(), year.dayColors.end(), [](quint32 c) { return c == 0xFFFFFF; }));
        QCOMPARE(year.months[1].daysText, QString());
        QCOMPARE(year.status.workDays, QString());
    }

    // Years the date type cannot count days in give an empty year instead of a crash.
    void yearsWithoutDaysGiveNoFigures()
    {
        for (int y : { 0, -1, INT_MAX }) {
            ShiftInputs in = january2007();
            in.year = y;
            const ShiftYear year = ComputeShiftYear(in);
            QVERIFY(year.dayColors.empty());
            QCOMPARE(year.status.workDays, QString());
        }
    }

    void yearStartsOnItsOwnCycleDay()
    {
        // The worked example: anchored on cycle day 2 in 2007, so 2006 starts on day 5.
        ShiftInputs in = january2007();
        in.year = 2006;
        // 2006 starts on cycle day 5, which is kind 3. 31.12.2006 is 364 days later: (4 + 364) % 8
        // + 1 = 1, which is kind 1.
        in.yearCycleStartIndex = *PocitejRoky(2, QStringLiteral("2007"), 8, 2006);
        const ShiftYear year = ComputeShiftYear(in);
        QCOMPARE(year.dayKinds.front(), 3);
        QCOMPARE(year.dayKinds.back(), 1); // 1.1.2007 is then cycle day 2
        // An index out of range from damaged data still walks the cycle.
        in.yearCycleStartIndex = 0;
        QCOMPARE(ComputeShiftYear(in).dayKinds.front(), 5);
        in.yearCycleStartIndex = 13;
        QCOMPARE(ComputeShiftYear(in).dayKinds.front(), 3);
    }

    void sevenDayCycleOnAMondayYear()
    {
        ShiftInputs in = january2007();
        in.shiftCycle = {};
        const qint16 kinds[] = { 4, 1, 2, 3, 1, 5, 5 };
        for (int d = 1; d <= 7; ++d)
            in.shiftCycle[std::size_t(d)] = kinds[d - 1];
        in.cycleLength = 7;
        const ShiftYear year = ComputeShiftYear(in);
        // 1.1.2007 is a Monday and cycle day 1, so each weekday keeps the same kind,
        // kinds[dayOfWeek - 1], on all 365 days.
        for (int i = 0; i < 365; ++i)
            QCOMPARE(year.dayKinds[std::size_t(i)],
                int(kinds[QDate(2007, 1, 1).addDays(i).dayOfWeek() - 1]));
    }
};

QTEST_GUILESS_MAIN(TestShiftYear)
#include "tst_shiftyear.moc"
