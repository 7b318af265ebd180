/*
 * Exercises ComputeWorkingWeekFund, which turns a FundInputs record into yearly, quarterly,
 * monthly and weekly-row figures together with their locale-formatted texts. The inputs are the
 * year, a holiday table, the daily hours as typed text, the vacation days and the display flags.
 * Each test starts from czechYear, changes a few inputs, computes the fund and compares counts and
 * texts against hand-checked values, mostly for 2007. rowOf finds the weekly row that holds a
 * given date, so row assertions can name a calendar day instead of an index. yearRows is also
 * tested directly: its rows must cover each day of a year in order without crossing a month end or
 * an ISO week.
 */
#include "rules/WorkingWeekFund.h"

#include <QtTest>

#include <climits>

namespace {

// Baseline inputs every test builds on: the Czech holiday set for the year, 7.5 hours a day, only
// worked days counted, no paid holidays, vacation counted per month, and decades numbered within
// each month. The Czech locale is why every expected text uses a decimal comma, such as "7,5".
FundInputs czechYear(int year)
{
    FundInputs in;
    in.year = year;
    in.holidays = holidaysForYear({ .czech = true }, year);
    // Kept as text because the fund parses it itself; workHoursTexts shows how padding, commas and
    // non-numbers come out.
    in.workHours = QStringLiteral("7.5");
    in.countWorkedDaysOnly = true;
    in.stSvatky = false;
    in.pocitatDovolenou = true;
    in.zobrazeniDekady = true;
    in.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    return in;
}

// Linear search for the first row whose month matches and whose firstDay..lastDay range contains
// the day.
const RowFigures& rowOf(const YearFigures& figures, int day, int month)
{
    for (const RowFigures& row : figures.rows) {
        if (row.month == month && row.firstDay <= day && day <= row.lastDay)
            return row;
    }
    // qFatal aborts the whole test binary. A date with no row therefore fails loudly instead of
    // handing back a dangling reference, and control never reaches the end of this function
    // without a return.
    qFatal("no row for %d.%d", day, month);
}

} // namespace

class TestFund : public QObject {
    Q_OBJECT

private slots:
    // The two rows differ only in stSvatky. The plain counts stay 251 and 114 in both, and the 10
    // paid weekday holidays of 2007 appear only as "+ 10*" or "- 10*" suffixes. Year hours with
    // holidays are (251 + 10) × 7.5 = 1957,5. The first quarter has 64 days, so 64 × 7.5 = 480, or
    // 65 × 7.5 = 487,5 with its one paid holiday.
    void czech2007_data()
    {
        QTest::addColumn<bool>("stSvatky");
        QTest::addColumn<QString>("workDays");
        QTest::addColumn<QString>("freeDays");
        QTest::addColumn<QString>("yearHours");
        QTest::addColumn<QString>("q1Days");
        QTest::addColumn<QString>("q1HoursWithHolidays");
        QTest::newRow("without paid holidays") << false << "251"
                                               << "114"
                                               << "1882,5"
                                               << "64"
                                               << "";
        // With no paid holidays the hours-with-holidays text is empty rather than repeating the
        // plain hours.
        QTest::newRow("with paid holidays") << true << "251 + 10*"
                                            << "114 - 10*"
                                            << "1957,5"
                                            << "64 + 1*"
                                            << "487,5*";
    }
    // The numeric fields must not move with stSvatky; only the texts and yearHolidays do. 251 +
    // 114 = 365 closes the year.
    void czech2007()
    {
        QFETCH(bool, stSvatky);
        QFETCH(QString, workDays);
        QFETCH(QString, freeDays);
        QFETCH(QString, yearHours);
        QFETCH(QString, q1Days);
        QFETCH(QString, q1HoursWithHolidays);
        FundInputs in = czechYear(2007);
        in.stSvatky = stSvatky;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        QCOMPARE(fund.yearWorkDays, 251);
        QCOMPARE(fund.freeDays, 114);
        QCOMPARE(fund.daysInYear, 365);
        QCOMPARE(fund.yearHolidays, stSvatky ? 10 : 0);
        QCOMPARE(fund.status.workDays, workDays);
        QCOMPARE(fund.status.freeDays, freeDays);
        QCOMPARE(fund.status.yearHours, yearHours);
        QCOMPARE(fund.status.dailyHours, QStringLiteral("7,5"));
        // Quarters and months are indexed from 1 here: quarters[1] is January to March, and
        // months[11] is November.
        QCOMPARE(fund.quarters[1].daysText, q1Days);
        QCOMPARE(fund.quarters[1].hoursText, QStringLiteral("480"));
        QCOMPARE(fund.quarters[1].hoursWithHolidaysText, q1HoursWithHolidays);
        // 1 January and Easter Monday are no working days.
        QCOMPARE(rowOf(fund, 1, 1).days, 4);
        // Both rows run Monday to Sunday (1.1.–7.1. and 9.4.–15.4.2007), so each has five weekdays
        // less the one holiday.
        QCOMPARE(rowOf(fund, 9, 4).days, 4);
        // A holiday on a weekend is never paid: November has 17.11 on a Saturday.
        QCOMPARE(fund.months[11].daysText, QStringLiteral("22"));
        QCOMPARE(fund.months[11].hoursWithHolidaysText, QString());
    }

    // March 2007 has 22 working days; 5.3. is a Monday, 1.5. a Tuesday holiday.
    void monthCases_data()
    {
        // The first seven columns are the inputs; the rest are the expected texts for one month.
        // rowDays is checked on the row of 5.3. for March and of 1.5. for May.
        QTest::addColumn<QStringList>("vacation");
        QTest::addColumn<bool>("inForce");
        QTest::addColumn<bool>("workedOnly");
        QTest::addColumn<bool>("pocitat");
        QTest::addColumn<bool>("stSvatky");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("rowDays"); // the row of the vacation's first day
        QTest::addColumn<QString>("daysText");
        QTest::addColumn<QString>("hoursText");
        QTest::addColumn<QString>("withHolidays");
        QTest::addColumn<QString>("vacationText");
        QTest::addColumn<QString>("vacationHours");

        // Monday to Friday of one week, so all five are weekdays. With workedOnly the month drops
        // from 22 to 17 days (127,5 h), and the vacation shows as dov:5 with 5 × 7.5 = 37,5 h.
        const QStringList week { "5.3", "6.3", "7.3", "8.3", "9.3" };
        QTest::newRow("week off, worked days only")
            << week << true << true << true << false << 3 << 0 << "17"
            << "127,5"
            << ""
            << "dov:5"
            << "37,5";
        // With all days counted the vacation still shows, but the month keeps its 22 days (22 ×
        // 7.5 = 165) and the row keeps 5.
        QTest::newRow("week off, all days counted")
            << week << true << false << true << false << 3 << 5 << "22"
            << "165"
            << ""
            << "dov:5"
            << "37,5";
        // pocitat off hides the per-month vacation texts, yet the vacation days are still taken
        // out of the worked days.
        QTest::newRow("vacation not counted per month")
            << week << true << true << false << false << 3 << 0 << "17"
            << "127,5"
            << ""
            << ""
            << "";
        // With vacationInForce off the list is ignored entirely, as if it were empty.
        QTest::newRow("vacation hidden") << week << false << true << true << false << 3 << 5 << "22"
                                         << "165"
                                         << ""
                                         << ""
                                         << "";
        // 3.3. and 4.3.2007 are a Saturday and a Sunday, so they neither reduce the days nor count
        // as vacation.
        QTest::newRow("weekend vacation is no vacation day")
            << QStringList { "3.3", "4.3" } << true << true << true << false << 3 << 5 << "22"
            << "165"
            << ""
            << ""
            << "";
        // 1.5.2007 is a Tuesday holiday. The row 1.5.–6.5. has 4 weekdays less the holiday, giving
        // 3, so vacation on a holiday takes no further day and shows no vacation text. May has 23
        // weekdays less 1.5. and 8.5. = 21 days (157,5 h), and 23 × 7.5 = 172,5 with the two paid
        // holidays.
        QTest::newRow("vacation on a holiday")
            << QStringList { "1.5" } << true << true << true << true << 5 << 3 << "21 + 2*"
            << "157,5"
            << "172,5*"
            << ""
            << "";
        // Vacation keys must be exact "d.m" text; a leading zero or a trailing point keeps a day
        // from matching.
        QTest::newRow("non-canonical vacation keys mark nothing")
            << QStringList { "05.3", "6.3.", "7.03" } << true << true << true << false << 3 << 5
            << "22"
            << "165"
            << ""
            << ""
            << "";
    }
    void monthCases()
    {
        QFETCH(QStringList, vacation);
        QFETCH(bool, inForce);
        QFETCH(bool, workedOnly);
        QFETCH(bool, pocitat);
        QFETCH(bool, stSvatky);
        QFETCH(int, month);
        QFETCH(int, rowDays);
        QFETCH(QString, daysText);
        QFETCH(QString, hoursText);
        QFETCH(QString, withHolidays);
        QFETCH(QString, vacationText);
        QFETCH(QString, vacationHours);
        FundInputs in = czechYear(2007);
        in.vacationDays = vacation;
        in.vacationInForce = inForce;
        in.countWorkedDaysOnly = workedOnly;
        in.pocitatDovolenou = pocitat;
        in.stSvatky = stSvatky;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        const MonthFigures& m = fund.months[month];
        // The March row starts on Monday 5.3., and the May row is the month's first row, starting
        // on Tuesday 1.5.
        QCOMPARE(rowOf(fund, month == 3 ? 5 : 1, month).days, rowDays);
        QCOMPARE(m.daysText, daysText);
        QCOMPARE(m.hoursText, hoursText);
        QCOMPARE(m.hoursWithHolidaysText, withHolidays);
        QCOMPARE(m.vacationText, vacationText);
        QCOMPARE(m.vacationHoursText, vacationHours);
    }

    void workHoursTexts_data()
    {
        QTest::addColumn<QString>("workHours");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("may"); // 21 working days
        QTest::addColumn<QString>("secondQuarter"); // 62 working days
        // May 2007 has 21 working days and the second quarter 20 + 21 + 21 = 62 (April loses
        // Easter Monday). For example, 7.6 gives 21 × 7.6 = 159,6 and 62 × 7.6 = 471,2.
        QTest::newRow("whole hours") << "8"
                                     << "8"
                                     << "168"
                                     << "496";
        QTest::newRow("7.6") << "7.6"
                             << "7,6"
                             << "159,6"
                             << "471,2";
        // Surrounding blanks are ignored when parsing.
        QTest::newRow("padded field") << " 7.5 "
                                      << "7,5"
                                      << "157,5"
                                      << "465";
        // The parse stops at the comma even though the display locale uses one, so only 7 is
        // taken: 21 × 7 = 147 and 62 × 7 = 434.
        QTest::newRow("comma ends the number") << "7,5"
                                               << "7"
                                               << "147"
                                               << "434";
        // Anything that does not start a number yields 0 hours, and every hour text then reads
        // "0".
        QTest::newRow("empty") << ""
                               << "0"
                               << "0"
                               << "0";
        QTest::newRow("not a number") << "abc"
                                      << "0"
                                      << "0"
                                      << "0";
        // Five NUL characters parse as 0, like any other non-number.
        QTest::newRow("never written") << QString(5, QChar(0)) << "0"
                                       << "0"
                                       << "0";
    }
    void workHoursTexts()
    {
        QFETCH(QString, workHours);
        QFETCH(QString, daily);
        QFETCH(QString, may);
        QFETCH(QString, secondQuarter);
        FundInputs in = czechYear(2007);
        in.workHours = workHours;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        QCOMPARE(fund.status.dailyHours, daily);
        QCOMPARE(fund.months[5].daysText, QStringLiteral("21"));
        QCOMPARE(fund.months[5].hoursText, may);
        QCOMPARE(fund.quarters[2].hoursText, secondQuarter);
    }

    // Hour figures are the typed decimal times the days, not a single-precision product.
    void hourFiguresKeepTheirDecimals_data()
    {
        QTest::addColumn<QString>("workHours");
        // March 2007 starts on a Thursday, so 1.–16.3. holds 12 weekdays and 1.–15.3. holds 11.
        QTest::addColumn<int>("lastVacationDay"); // vacation 1.3. to this day of March 2007
        QTest::addColumn<QString>("vacationText");
        QTest::addColumn<QString>("vacationHours");
        // 12 × 7.7 = 92,4; 11 × 8.1 = 89,1; 12 × 6.2 = 74,4, each compared as exact text.
        QTest::newRow("12 days of 7.7") << "7.7" << 16 << "dov:12"
                                        << "92,4";
        QTest::newRow("11 days of 8.1") << "8.1" << 15 << "dov:11"
                                        << "89,1";
        QTest::newRow("12 days of 6.2") << "6.2" << 16 << "dov:12"
                                        << "74,4";
    }
    void hourFiguresKeepTheirDecimals()
    {
        QFETCH(QString, workHours);
        QFETCH(int, lastVacationDay);
        QFETCH(QString, vacationText);
        QFETCH(QString, vacationHours);
        FundInputs in = czechYear(2007);
        in.workHours = workHours;
        // Weekend keys in this range are generated too, but they do not count as vacation days,
        // which is why dov: shows only the weekdays.
        for (int d = 1; d <= lastVacationDay; ++d)
            in.vacationDays << QStringLiteral("%1.3").arg(d);
        in.vacationInForce = true;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        QCOMPARE(fund.months[3].vacationText, vacationText);
        QCOMPARE(fund.months[3].vacationHoursText, vacationHours);
    }

    void decades_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("withinMonth");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("count");
        // Labels are "I.".."III." within a month, or a number through the year with a leading
        // blank (" 1".." 36"). count is the decade's working days. 1.–10.1.2007 has 8 weekdays
        // less New Year, giving 7. 21.–31.12.2007 has 7 weekdays less 24., 25. and 26.12., giving
        // 4.
        QTest::newRow("first decade") << 2007 << true << 10 << 1 << "I." << 7;
        QTest::newRow("last of December") << 2007 << true << 31 << 12 << "III." << 4;
        QTest::newRow("numbered through the year") << 2007 << false << 31 << 12 << " 36" << 4;
        QTest::newRow("numbered, first") << 2007 << false << 10 << 1 << " 1" << 7;
        // 21.–29.2.2008 holds 7 weekdays, while 21.–28.2.2007 holds 6, so the third decade ends on
        // the month's last day whatever its length.
        QTest::newRow("leap February ends on 29") << 2008 << true << 29 << 2 << "III." << 7;
        QTest::newRow("common February ends on 28") << 2007 << true << 28 << 2 << "III." << 6;
    }
    void decades()
    {
        QFETCH(int, year);
        QFETCH(bool, withinMonth);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(QString, label);
        QFETCH(int, count);
        FundInputs in = czechYear(year);
        in.zobrazeniDekady = withinMonth;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        const RowFigures& row = rowOf(fund, day, month);
        // The row that contains a decade's last day is the one that carries that decade's label
        // and total.
        QVERIFY(row.closesDecade);
        QCOMPARE(row.decadeLabel, label);
        QCOMPARE(row.decadeDays, count);
        // Each month closes exactly three decades, and they add up to the month.
        int closed = 0, sum = 0;
        // Three closings per month whose totals sum to the month's days show that the decades
        // split the month without overlap or gap.
        for (const RowFigures& r : fund.rows) {
            if (r.month == month && r.closesDecade) {
                ++closed;
                sum += r.decadeDays;
            }
        }
        QCOMPARE(closed, 3);
        QCOMPARE(sum, fund.months[month].days);
    }

    void decadeWithoutWorkingDaysClosesWithZero()
    {
        // A whole second decade of vacation (11.6.-20.6.2007) closes with 0.
        FundInputs in = czechYear(2007);
        // 11.6.2007 is a Monday and 20.6. a Wednesday, so every weekday of the decade is vacation.
        for (int d = 11; d <= 20; ++d)
            in.vacationDays << QStringLiteral("%1.6").arg(d);
        in.vacationInForce = true;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        const RowFigures& row = rowOf(fund, 20, 6);
        QCOMPARE(row.decadeLabel, QStringLiteral("II."));
        QCOMPARE(row.decadeDays, 0);
        // After an empty decade the labels still go on: the third one closes as usual.
        QCOMPARE(rowOf(fund, 30, 6).decadeLabel, QStringLiteral("III."));
    }

    // 2008 is a leap year: 366 days, the free days are what the working days leave, and February's
    // last row ends on the 29th.
    void leapYear()
    {
        const WorkingWeekFund fund = ComputeWorkingWeekFund(czechYear(2008));
        QCOMPARE(fund.daysInYear, 366);
        QCOMPARE(fund.freeDays, 366 - fund.yearWorkDays);
        QCOMPARE(rowOf(fund, 29, 2).lastDay, 29);
    }

    void rowsCoverEveryYear()
    {
        // For every year 1900–2099 the rows must tile the year: each starts the day after the
        // previous row ends, and the last one ends on 31 December.
        for (int year = 1900; year <= 2099; ++year) {
            const std::vector<RowFigures> rows = yearRows(year, true);
            // Sanity bound on the number of rows per year.
            QVERIFY(rows.size() >= 61 && rows.size() <= 64);
            QDate expected(year, 1, 1);
            for (const RowFigures& row : rows) {
                const QDate first(year, row.month, row.firstDay);
                const QDate last(year, row.month, row.lastDay);
                QCOMPARE(first, expected);
                // firstColumn is the ISO weekday of the row's first day, where 1 is Monday.
                QCOMPARE(row.firstColumn, first.dayOfWeek());
                // A row starts either on the 1st or on a Monday, and ends either on the month's
                // last day or on a Sunday.
                QVERIFY(row.firstDay == 1 || row.firstColumn == 1);
                QVERIFY(row.lastDay == first.daysInMonth() || last.dayOfWeek() == 7);
                // Both ends lie in the same ISO week, so a row never spans two weeks.
                QCOMPARE(row.isoWeek, first.weekNumber());
                QCOMPARE(row.isoWeek, last.weekNumber());
                expected = last.addDays(1);
            }
            QCOMPARE(expected, QDate(year + 1, 1, 1));
        }
    }

    void weekNumbersAcrossNewYear()
    {
        // 31.12.2007 is a Monday of week 1; 1.1.2010 a Friday of week 53.
        QCOMPARE(yearRows(2007, true).back().isoWeek, 1);
        QCOMPARE(yearRows(2010, true).front().isoWeek, 53);
        // 1.1.2011 is a Saturday, so the first row belongs to the last ISO week of 2010, and 2010
        // had 52 weeks.
        QCOMPARE(yearRows(2011, true).front().isoWeek, 52);
    }

    // The years around each change of law, under both sets and both rules, with 7.5 hours a day.
    void yearsAroundChangesOfLaw_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("czech");
        QTest::addColumn<bool>("byLaw");
        QTest::addColumn<int>("workDays");
        QTest::addColumn<int>("freeDays");
        QTest::addColumn<QString>("yearHours");
        QTest::addColumn<int>("paidHolidays"); // days off on Monday..Friday
        // workDays + freeDays always gives the year's length (253 + 113 = 366 in leap 2016).
        // yearHours is workDays × 7.5, for example 251 × 7.5 = 1882,5. paidHolidays counts only
        // the holidays that fall Monday to Friday.
        QTest::newRow("2015 CZ 2002") << 2015 << true << false << 251 << 114 << "1882,5" << 10;
        QTest::newRow("2015 CZ law") << 2015 << true << true << 251 << 114 << "1882,5" << 10;
        QTest::newRow("2015 SK 2002") << 2015 << false << false << 250 << 115 << "1875" << 11;
        QTest::newRow("2015 SK law") << 2015 << false << true << 250 << 115 << "1875" << 11;
        QTest::newRow("2016 CZ 2002") << 2016 << true << false << 253 << 113 << "1897,5" << 8;
        QTest::newRow("2016 CZ law") << 2016 << true << true << 252 << 114 << "1890" << 9;
        QTest::newRow("2016 SK 2002") << 2016 << false << false << 250 << 116 << "1875" << 11;
        QTest::newRow("2016 SK law") << 2016 << false << true << 250 << 116 << "1875" << 11;
        QTest::newRow("2023 CZ 2002") << 2023 << true << false << 251 << 114 << "1882,5" << 9;
        QTest::newRow("2023 CZ law") << 2023 << true << true << 250 << 115 << "1875" << 10;
        QTest::newRow("2023 SK 2002") << 2023 << false << false << 247 << 118 << "1852,5" << 13;
        QTest::newRow("2023 SK law") << 2023 << false << true << 247 << 118 << "1852,5" << 13;
        QTest::newRow("2024 CZ 2002") << 2024 << true << false << 253 << 113 << "1897,5" << 9;
        QTest::newRow("2024 CZ law") << 2024 << true << true << 252 << 114 << "1890" << 10;
        QTest::newRow("2024 SK 2002") << 2024 << false << false << 251 << 115 << "1882,5" << 11;
        QTest::newRow("2024 SK law") << 2024 << false << true << 251 << 115 << "1882,5" << 11;
        QTest::newRow("2025 CZ 2002") << 2025 << true << false << 252 << 113 << "1890" << 9;
        QTest::newRow("2025 CZ law") << 2025 << true << true << 251 << 114 << "1882,5" << 10;
        QTest::newRow("2025 SK 2002") << 2025 << false << false << 248 << 117 << "1860" << 13;
        QTest::newRow("2025 SK law") << 2025 << false << true << 250 << 115 << "1875" << 11;
        QTest::newRow("2026 CZ 2002") << 2026 << true << false << 251 << 114 << "1882,5" << 10;
        QTest::newRow("2026 CZ law") << 2026 << true << true << 250 << 115 << "1875" << 11;
        QTest::newRow("2026 SK 2002") << 2026 << false << false << 250 << 115 << "1875" << 11;
        QTest::newRow("2026 SK law") << 2026 << false << true << 254 << 111 << "1905" << 7;
        QTest::newRow("2027 CZ 2002") << 2027 << true << false << 253 << 112 << "1897,5" << 8;
        QTest::newRow("2027 CZ law") << 2027 << true << true << 252 << 113 << "1890" << 9;
        QTest::newRow("2027 SK 2002") << 2027 << false << false << 251 << 114 << "1882,5" << 10;
        QTest::newRow("2027 SK law") << 2027 << false << true << 253 << 112 << "1897,5" << 8;
    }
    void yearsAroundChangesOfLaw()
    {
        QFETCH(int, year);
        QFETCH(bool, czech);
        QFETCH(bool, byLaw);
        QFETCH(int, workDays);
        QFETCH(int, freeDays);
        QFETCH(QString, yearHours);
        QFETCH(int, paidHolidays);
        FundInputs in = czechYear(year);
        // Replaces the baseline Czech table with the set and rule of the row.
        in.holidays = holidaysForYear({ czech, byLaw }, year);
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        QCOMPARE(fund.yearWorkDays, workDays);
        QCOMPARE(fund.freeDays, freeDays);
        QCOMPARE(fund.status.yearHours, yearHours);
        // Without paid holidays the working-days text is the bare number.
        QCOMPARE(fund.status.workDays, QString::number(workDays));
        // A state holiday that is a working day is never paid as a holiday.
        in.stSvatky = true;
        // The same inputs with paid holidays on: the working days must not change, and the
        // free-days text gains the "- n*" suffix, such as "114 - 10*".
        const WorkingWeekFund paid = ComputeWorkingWeekFund(in);
        QCOMPARE(paid.yearWorkDays, workDays);
        QCOMPARE(paid.yearHolidays, paidHolidays);
        QCOMPARE(paid.status.freeDays, QStringLiteral("%1 - %2*").arg(freeDays).arg(paidHolidays));
    }

    // Slovak May 2026 by law: 8 May is a working day, 1 May stays a paid day off.
    void slovakMay2026ByLaw()
    {
        // Slovak by-law table for 2026 with paid holidays counted.
        FundInputs in = czechYear(2026);
        in.holidays = holidaysForYear({ false, true }, 2026);
        in.stSvatky = true;
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        // May 2026 has 21 weekdays. Only 1.5. is taken as a paid day off, so 20 + 1; 8.5. stays a
        // working day.
        QCOMPARE(fund.months[5].days, 20);
        QCOMPARE(fund.months[5].holidays, 1);
        QCOMPARE(fund.months[5].daysText, QStringLiteral("20 + 1*"));
        QCOMPARE(rowOf(fund, 8, 5).days, 5); // 4 to 8 May
    }

    // Years no calendar shows still give a fund, without overflow: the days of a valid
    // year add up, an invalid one has none.
    void absurdYears_data()
    {
        // Extreme and edge years, including 0 and negative ones.
        QTest::addColumn<int>("year");
        QTest::newRow("INT_MAX") << INT_MAX;
        QTest::newRow("INT_MIN") << INT_MIN;
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
    }
    void absurdYears()
    {
        QFETCH(int, year);
        FundInputs in = czechYear(2007);
        in.year = year;
        in.holidays = holidaysForYear({ true, true }, year);
        const WorkingWeekFund fund = ComputeWorkingWeekFund(in);
        // daysInYear must match Qt's count for 31 December. That count is 0 where QDate rejects
        // the date; QDate has no year 0, for example.
        QCOMPARE(fund.daysInYear, QDate(year, 12, 31).dayOfYear());
        // A valid year must give a plausible weekday count; an invalid one must give none.
        if (fund.daysInYear > 0)
            QVERIFY(fund.yearWorkDays > 240 && fund.yearWorkDays < 262);
        else
            QCOMPARE(fund.yearWorkDays, 0);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, and the .moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFund)
#include "tst_fund.moc"
