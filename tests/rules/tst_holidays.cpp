/*
 * Checks the holiday tables that holidaysForYear builds for the Czech and Slovak rules, either as
 * the fixed 2002 sets or as the year-dependent by-law set. A HolidayTable keeps parallel dates and
 * names in numbered slots keyed by "d.m" text. Easter Monday sits in slot 0 and Good Friday in
 * slot 14, and VypVelikonoc refreshes both for a given year. The tests cross-check Easter against
 * an independent formula and compare the text and numeric lookups, the shown names, day-off flags
 * and the holidayMarks bitmap. The full list of days off for 1993–2030 is also checked against
 * python3-holidays, run as a subprocess.
 */
#include "rules/DayMarks.h"
#include "rules/Holidays.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// Anonymous Gregorian algorithm (Meeus/Jones/Butcher), independent of Gauss's rule.
QDate gregorianEaster(int year)
{
    // For 2007: a = 12, b = 20, c = 7, d = 5, e = 0, f = 1, g = 6, h = 12, i = 1, k = 3, l = 5 and
    // m = 0. That gives month 131 / 31 = 4 and day 131 % 31 + 1 = 8, so Easter Sunday is 8 April
    // 2007.
    const int a = year % 19, b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QString key(QDate d)
{
    // Builds the canonical key without leading zeros, such as "9.4" for 9 April, matching how the
    // tables store dates.
    return QString::number(d.day()) + u'.' + QString::number(d.month());
}

} // namespace

class TestHolidays : public QObject {
    Q_OBJECT

private slots:
    void easterAgreesWithAnonymousGregorian()
    {
        // For 1900–2099, easterSunday must match the independent formula.
        for (int year = 1900; year <= 2099; ++year) {
            const QDate expected = gregorianEaster(year);
            QCOMPARE(easterSunday(year), std::optional<QDate>(expected));
            // The Slovak set is used because it fills both Easter slots; the Czech 2002 set leaves
            // slot 14 empty. Monday is Easter + 1 and Friday is Easter − 2.
            const HolidayTable sk = holidaysForYear({ .czech = false }, year);
            QCOMPARE(sk.dates[0], key(expected.addDays(1)));
            QCOMPARE(sk.dates[14], key(expected.addDays(-2)));
            // The dedicated Easter texts must mirror the slots they were written to.
            QCOMPARE(sk.easterMondayText, sk.dates[0]);
            QCOMPARE(sk.goodFridayText, sk.dates[14]);
        }
    }

    void easterExamples_data()
    {
        QTest::addColumn<QString>("yearText");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("friday");
        // Expected texts for a year typed as text. Years outside 1900–2099 and texts that are no
        // number give empty strings.
        QTest::newRow("2007") << "2007"
                              << "9.4"
                              << "6.4";
        QTest::newRow("2008 in March") << "2008"
                                       << "24.3"
                                       << "21.3";
        QTest::newRow("2024 across months") << "2024"
                                            << "1.4"
                                            << "29.3";
        QTest::newRow("1981 first exception") << "1981"
                                              << "20.4"
                                              << "17.4";
        QTest::newRow("1954 second exception") << "1954"
                                               << "19.4"
                                               << "16.4";
        QTest::newRow("2049 second exception") << "2049"
                                               << "19.4"
                                               << "16.4";
        QTest::newRow("2099 last year") << "2099"
                                        << "13.4"
                                        << "10.4";
        QTest::newRow("1899 none") << "1899"
                                   << ""
                                   << "";
        QTest::newRow("2100 none") << "2100"
                                   << ""
                                   << "";
        // The year text is trimmed, and a decimal year is rounded: "2006.6" is taken as 2007.
        QTest::newRow("padded text") << " 2007"
                                     << "9.4"
                                     << "6.4";
        QTest::newRow("decimal rounds") << "2006.6"
                                        << "9.4"
                                        << "6.4";
        QTest::newRow("not a year") << "rok"
                                    << ""
                                    << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void easterExamples()
    {
        QFETCH(QString, yearText);
        QFETCH(QString, monday);
        QFETCH(QString, friday);
        // Start from another year's Easter so that stale slots would show.
        HolidayTable cz = holidaysForYear({ .czech = true }, 2010);
        HolidayTable sk = holidaysForYear({ .czech = false }, 2010);
        // For the rejected inputs the expected empty strings show that the slots are cleared, not
        // left with 2010's dates.
        VypVelikonoc(cz, yearText);
        VypVelikonoc(sk, yearText);
        QCOMPARE(cz.easterMondayText, monday);
        QCOMPARE(cz.goodFridayText, friday);
        QCOMPARE(cz.dates[0], monday);
        QCOMPARE(cz.dates[14], QString()); // the Czech set has no Good Friday
        QCOMPARE(sk.dates[0], monday);
        QCOMPARE(sk.dates[14], friday);
    }

    void findHoliday_data()
    {
        QTest::addColumn<bool>("czech");
        QTest::addColumn<QString>("dayMonth");
        QTest::addColumn<int>("slot");
        // Slot numbers differ between the sets: 17.11. is slot 8 in the Czech table and 10 in the
        // Slovak one, and −1 means no holiday. Easter slots are tested on 2024, when Monday falls
        // on 1.4. and Friday on 29.3.
        QTest::newRow("cz new year") << true << "1.1" << 1;
        QTest::newRow("sk new year") << false << "1.1" << 1;
        QTest::newRow("cz 17.11") << true << "17.11" << 8;
        QTest::newRow("sk 17.11") << false << "17.11" << 10;
        QTest::newRow("sk only 6.1") << false << "6.1" << 2;
        QTest::newRow("not cz 6.1") << true << "6.1" << -1;
        QTest::newRow("sk only 29.8") << false << "29.8" << 6;
        QTest::newRow("sk only 1.9") << false << "1.9" << 7;
        QTest::newRow("sk only 15.9") << false << "15.9" << 8;
        QTest::newRow("sk only 1.11") << false << "1.11" << 9;
        QTest::newRow("not cz 1.11") << true << "1.11" << -1;
        QTest::newRow("cz only 6.7") << true << "6.7" << 5;
        QTest::newRow("not sk 6.7") << false << "6.7" << -1;
        QTest::newRow("cz only 28.9") << true << "28.9" << 6;
        QTest::newRow("cz only 28.10") << true << "28.10" << 7;
        QTest::newRow("not sk 28.10") << false << "28.10" << -1;
        QTest::newRow("easter monday 2024") << true << "1.4" << 0;
        QTest::newRow("good friday sk 2024") << false << "29.3" << 14;
        QTest::newRow("no good friday cz 2024") << true << "29.3" << -1;
        // Only exact "d.m" text matches: "01.05" and "1.5." miss although they name a holiday.
        QTest::newRow("leading zero") << true << "01.05" << -1;
        QTest::newRow("final point") << true << "1.5." << -1;
        QTest::newRow("empty never matches") << true << "" << -1;
    }
    void findHoliday()
    {
        QFETCH(bool, czech);
        QFETCH(QString, dayMonth);
        QFETCH(int, slot);
        const HolidayTable table = holidaysForYear({ .czech = czech }, 2024);
        // FindHoliday takes the text key; find takes day and month as numbers.
        QCOMPARE(table.FindHoliday(dayMonth), slot);
        // The numeric lookup agrees wherever the text is a canonical "d.m".
        const QStringList parts = dayMonth.split(u'.');
        // Only canonical two-part keys are checked numerically. The empty string splits into one
        // part and "1.5." into three, so both are skipped.
        if (parts.size() == 2 && !parts[0].startsWith(u'0')) {
            QCOMPARE(table.find(parts[0].toInt(), parts[1].toInt()), slot);
        }
    }

    void namesKeepTheirTrailingBlanks()
    {
        // The names must come back exactly, including the trailing blanks of slots 3 and 7.
        const HolidayTable cz = StatniSvatky_CR();
        QCOMPARE(cz.names[0], QStringLiteral("Velikonoční pondělí"));
        QCOMPARE(cz.names[3], QStringLiteral("Den osvobození od fašismu - 1945 "));
        QCOMPARE(
            cz.names[7], QStringLiteral("Den vzniku samostatného Československého státu - 1918 "));
        // Czech slots 12–14 are unused in the 2002 set: no name and no date.
        QCOMPARE(cz.names[12], QString());
        QCOMPARE(cz.dates[12] + cz.dates[13] + cz.dates[14], QString());
        const HolidayTable sk = StatniSvatky_SR();
        QCOMPARE(sk.names[14], QStringLiteral("Veľký piatok"));
        QCOMPARE(sk.names[2],
            QStringLiteral(
                "Zjavenie Pána (Traja králi a vianočný sviatok pravoslávnych kresťanov)"));
    }

    // One day of one year under each rule: is it a holiday, a day off, and how is it named.
    void holidaysByLaw_data()
    {
        // Columns: the set, the rule, one date, whether it is a day off, and the shown name.
        QTest::addColumn<bool>("czech");
        QTest::addColumn<bool>("byLaw");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<QString>("name"); // as the day panel shows it; empty: no holiday
        const QString gfCz = QStringLiteral("Velký pátek");
        const QString constitution = QStringLiteral("Deň ústavy Slovenskej republiky");
        const QString freedom = QStringLiteral("Deň boja za slobodu a demokraciu");
        const QString victory = QStringLiteral("Deň víťazstva nad fašizmom");
        const QString maryOfSorrows = QStringLiteral("Sedembolestná Panna Mária");
        // Appended by shownName to a holiday that is a working day, in the Slovak table as well.
        const QString working = QStringLiteral(" (pracovní den)");
        // Czech Good Friday: a day off from 2016 on, never in the 2002 set.
        QTest::newRow("cz 2015 good friday by law")
            << true << true << QDate(2015, 4, 3) << false << "";
        QTest::newRow("cz 2016 good friday by law")
            << true << true << QDate(2016, 3, 25) << true << gfCz;
        QTest::newRow("cz 2016 good friday 2002")
            << true << false << QDate(2016, 3, 25) << false << "";
        QTest::newRow("cz 2026 good friday by law")
            << true << true << QDate(2026, 4, 3) << true << gfCz;
        QTest::newRow("cz 2099 good friday by law")
            << true << true << QDate(2099, 4, 10) << true << gfCz;
        // 17.11. stays a Czech day off in 2026, unlike the Slovak rows below.
        QTest::newRow("cz 2026 17.11 stays") << true << true << QDate(2026, 11, 17) << true
                                             << "Den boje studentů za svobodu a demokracii - 1989";
        // Slovak 1 September: a working day from 2024.
        QTest::newRow("sk 2023 1.9 by law")
            << false << true << QDate(2023, 9, 1) << true << constitution;
        QTest::newRow("sk 2024 1.9 by law")
            << false << true << QDate(2024, 9, 1) << false << constitution + working;
        QTest::newRow("sk 2030 1.9 by law")
            << false << true << QDate(2030, 9, 1) << false << constitution + working;
        QTest::newRow("sk 2024 1.9 2002")
            << false << false << QDate(2024, 9, 1) << true << constitution;
        // Slovak 17 November: a working day from 2025.
        QTest::newRow("sk 2024 17.11 by law")
            << false << true << QDate(2024, 11, 17) << true << freedom;
        QTest::newRow("sk 2025 17.11 by law")
            << false << true << QDate(2025, 11, 17) << false << freedom + working;
        QTest::newRow("sk 2026 17.11 by law")
            << false << true << QDate(2026, 11, 17) << false << freedom + working;
        QTest::newRow("sk 2026 17.11 2002")
            << false << false << QDate(2026, 11, 17) << true << freedom;
        // Slovak 8 May and 15 September: working days in 2026 only.
        QTest::newRow("sk 2025 8.5 by law")
            << false << true << QDate(2025, 5, 8) << true << victory;
        QTest::newRow("sk 2026 8.5 by law")
            << false << true << QDate(2026, 5, 8) << false << victory + working;
        QTest::newRow("sk 2027 8.5 by law")
            << false << true << QDate(2027, 5, 8) << true << victory;
        QTest::newRow("sk 2026 15.9 by law")
            << false << true << QDate(2026, 9, 15) << false << maryOfSorrows + working;
        QTest::newRow("sk 2027 15.9 by law")
            << false << true << QDate(2027, 9, 15) << true << maryOfSorrows;
        QTest::newRow("sk 2026 good friday by law")
            << false << true << QDate(2026, 4, 3) << true << "Veľký piatok";
        QTest::newRow("sk 2026 6.1 by law")
            << false << true << QDate(2026, 1, 6) << true
            << "Zjavenie Pána (Traja králi a vianočný sviatok pravoslávnych kresťanov)";
        // Slovak 28 October: a state holiday from 2021 that is not a day off.
        const QString czechoslovakia
            = QStringLiteral("Deň vzniku samostatného česko-slovenského štátu");
        // In 2020 the date is no holiday at all; from 2021 it is named, but as a working day.
        QTest::newRow("sk 2020 28.10 by law")
            << false << true << QDate(2020, 10, 28) << false << "";
        QTest::newRow("sk 2021 28.10 by law")
            << false << true << QDate(2021, 10, 28) << false << czechoslovakia + working;
        QTest::newRow("sk 2026 28.10 2002") << false << false << QDate(2026, 10, 28) << false << "";
        // The Slovak one-off day off of 30 October 2018.
        const QString declaration
            = QStringLiteral("100. výročie prijatia Deklarácie slovenského národa");
        QTest::newRow("sk 2018 30.10 by law")
            << false << true << QDate(2018, 10, 30) << true << declaration;
        QTest::newRow("sk 2019 30.10 by law")
            << false << true << QDate(2019, 10, 30) << false << "";
        QTest::newRow("sk 2018 30.10 2002") << false << false << QDate(2018, 10, 30) << false << "";
        // 1993 to 2001: before the 2002 sets.
        QTest::newRow("cz 1999 28.9 by law") << true << true << QDate(1999, 9, 28) << false << "";
        QTest::newRow("cz 2000 28.9 by law")
            << true << true << QDate(2000, 9, 28) << true << "Den české státnosti";
        QTest::newRow("cz 1999 28.9 2002")
            << true << false << QDate(1999, 9, 28) << true << "Den české státnosti";
        QTest::newRow("cz 1993 17.11 by law") << true << true << QDate(1993, 11, 17) << false << "";
        QTest::newRow("cz 1999 1.1 by law")
            << true << true << QDate(1999, 1, 1) << true << "Nový rok";
        // When two holidays share a date, shownName joins their names with a comma.
        QTest::newRow("cz 2000 1.1 by law") << true << true << QDate(2000, 1, 1) << true
                                            << "Den obnovy samostatného českého státu, Nový rok";
        QTest::newRow("cz 1993 24.12 by law")
            << true << true << QDate(1993, 12, 24) << true << "Štědrý den";
        QTest::newRow("sk 1996 8.5 by law") << false << true << QDate(1996, 5, 8) << false << "";
        QTest::newRow("sk 1997 8.5 by law")
            << false << true << QDate(1997, 5, 8) << true << victory;
        QTest::newRow("sk 2000 17.11 by law")
            << false << true << QDate(2000, 11, 17) << false << "";
        QTest::newRow("sk 2001 17.11 by law")
            << false << true << QDate(2001, 11, 17) << true << freedom;
        QTest::newRow("sk 1993 good friday by law")
            << false << true << QDate(1993, 4, 9) << true << "Veľký piatok";
        // Before 1993 the by-law table keeps the 2002 sets.
        QTest::newRow("cz 1992 28.9 by law")
            << true << true << QDate(1992, 9, 28) << true << "Den české státnosti";
        QTest::newRow("sk 1992 8.5 by law")
            << false << true << QDate(1992, 5, 8) << true << victory;
    }
    void holidaysByLaw()
    {
        QFETCH(bool, czech);
        QFETCH(bool, byLaw);
        QFETCH(QDate, day);
        QFETCH(bool, dayOff);
        QFETCH(QString, name);
        // The year is taken from the date, so each row builds its own table.
        const HolidayTable table = holidaysForYear({ czech, byLaw }, day.year());
        // The table reports back the rules it was built with.
        QCOMPARE(table.rules(), (HolidayRules { czech, byLaw }));
        const int slot = table.FindHoliday(key(day));
        // The text and numeric lookups must find the same slot.
        QCOMPARE(table.find(day.day(), day.month()), slot);
        // A found slot must go with a non-empty name and a missing one with an empty name.
        QCOMPARE(slot >= 0, !name.isEmpty());
        QCOMPARE(table.shownName(slot), name);
        QCOMPARE(table.isDayOff(day.day(), day.month()), dayOff);
        // holidayMarks is indexed from 0, with 1 January at bit 0, and must agree with isDayOff.
        const std::size_t index = std::size_t(day.dayOfYear() - 1);
        QCOMPARE(holidayMarks(table, day.year()).test(index), dayOff);
    }

    // Where the law did not change, both rules give the same table; the 2002 sets never
    // follow the year.
    void lawChangesOnlyWhereTheTableSays()
    {
        // Equality over the four parallel arrays only; other fields of the table are not compared.
        const auto same = [](const HolidayTable& a, const HolidayTable& b) {
            return a.dates == b.dates && a.names == b.names && a.workingDay == b.workingDay
                && a.feasts == b.feasts;
        };
        // The range deliberately runs past 1900–2099, where Easter is not computed.
        for (int year = 1890; year <= 2110; ++year) {
            for (bool czech : { true, false }) {
                // The 2002 set for any year must equal the fixed set with that year's Easter
                // filled in.
                const HolidayTable of2002 = holidaysForYear({ czech, false }, year);
                HolidayTable expected = czech ? StatniSvatky_CR() : StatniSvatky_SR();
                VypVelikonoc(expected, year);
                QVERIFY2(same(of2002, expected), qPrintable(QString::number(year)));
                // The by-law table equals the 2002 set before 1993, for Czech 2000–2015, and for
                // Slovak 2001–2020 except 2018 with its one-off 30 October. It must differ in
                // every other year.
                const bool unchanged = year < 1993
                    || (czech ? year >= 2000 && year < 2016
                              : (year >= 2001 && year < 2021 && year != 2018));
                QVERIFY2(same(holidaysForYear({ czech, true }, year), of2002) == unchanged,
                    qPrintable(QString::number(year)));
            }
        }
    }

    // The newest year in which the by-law tables change.
    void newestLawYear() { QCOMPARE(newestHolidayLawYear(), 2026); }

    // The days off by law against Debian's python3-holidays 0.10.1 (written in 2020), 1993 to
    // 2030. Every day where the two disagree is listed here with the reason (the README
    // repeats the list).
    void daysOffAgreeWithPythonHolidays()
    {
        struct Difference {
            const char* country;
            int day, month, firstYear, lastYear;
            const char* reason;
        };
        // python3-holidays has these days off; the law does not.
        const Difference differences[] = {
            { "CZ", 17, 11, 1993, 1999, "a state holiday only from law 245/2000 Sb." },
            { "SK", 1, 9, 2024, 2030, "not a day off from 2024 (law of 2023)" },
            { "SK", 17, 11, 2025, 2030, "not a day off from 2025 (law of 2024)" },
            { "SK", 8, 5, 2026, 2026, "not a day off in 2026 (law of 2025)" },
            { "SK", 15, 9, 2026, 2026, "not a day off in 2026 (law of 2025)" },
        };
        // The script prints one line per day off, for example "CZ 2007-01-01", the same format
        // that ours is built in below.
        const QString script = QStringLiteral(
            "import holidays\n"
            "for c in ('CZ', 'SK'):\n"
            "    for d in sorted(holidays.CountryHoliday(c, years=range(1993, 2031))):\n"
            "        print(c, d.isoformat())\n");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script });
        // Waits at most 120000 ms, which is two minutes.
        QVERIFY2(python.waitForFinished(120000), "python3 did not finish");
        // A non-zero exit usually means the module could not be imported, so stderr is appended to
        // the failure message.
        QVERIFY2(python.exitCode() == 0,
            "python3-holidays is missing (tools/test.sh installs it): "
                + python.readAllStandardError());
        QSet<QString> theirs;
        for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                theirs.insert(QString::fromLatin1(line));
        }
        // More than 900 entries shows that the output was read and split into lines, not lost.
        QVERIFY(theirs.size() > 900);
        QSet<QString> ours;
        for (int year = 1993; year <= 2030; ++year) {
            for (bool czech : { true, false }) {
                const HolidayTable table = holidaysForYear({ czech, true }, year);
                // Steps through every date of the year; the loop ends when the date reaches 1
                // January of the next year.
                for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
                    if (table.isDayOff(d.day(), d.month()))
                        ours.insert(QLatin1String(czech ? "CZ " : "SK ") + d.toString(Qt::ISODate));
                }
            }
        }
        // Expands each listed difference into one entry per year, in the same "CZ yyyy-mm-dd"
        // format.
        QSet<QString> listed;
        for (const Difference& diff : differences) {
            for (int year = diff.firstYear; year <= diff.lastYear; ++year)
                listed.insert(QLatin1String(diff.country) + u' '
                    + QDate(year, diff.month, diff.day).toString(Qt::ISODate));
        }
        // Three checks. We may have no day off that the library lacks. The library may have none
        // beyond ours except the listed ones. Every listed entry must still be a real difference,
        // so an outdated entry fails too.
        QStringList onlyOurs = (ours - theirs).values();
        QStringList onlyTheirs = (theirs - ours - listed).values();
        QStringList listedButAgreeing = (listed - (theirs - ours)).values();
        // Sorted so that a failure shows the dates in order.
        onlyOurs.sort();
        onlyTheirs.sort();
        listedButAgreeing.sort();
        QCOMPARE(onlyOurs, QStringList());
        QCOMPARE(onlyTheirs, QStringList());
        QCOMPARE(listedButAgreeing, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
