/*
 * Times ComputeWorkingWeekFund and ComputeShiftYear over each year from 1900 to 2099, which is 200
 * years per benchmark round. The inputs stay fixed apart from the year and its Czech holidays, and
 * for shifts the cycle start index, which is recomputed for every year. sink adds up one figure
 * from each result, and the final check that it is positive gives the loop a result that is used.
 */
#include "rules/ShiftCycle.h"
#include "rules/ShiftYear.h"
#include "rules/WorkingWeekFund.h"

#include <QtTest>

// One year's figures for each calendar, over every year that has Easter.
// Divide the reported time by 200 for the cost of one year.
class BenchRules : public QObject {
    Q_OBJECT

private slots:
    void workingWeekFund()
    {
        FundInputs in;
        in.workHours = QStringLiteral("7.5");
        in.vacationDays = { "2.7", "3.7", "4.7", "5.7", "6.7", "24.12", "27.12" };
        in.vacationInForce = true;
        in.stSvatky = true;
        in.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
        int sink = 0;
        QBENCHMARK
        {
            for (int year = 1900; year <= 2099; ++year) {
                in.year = year;
                in.holidays = holidaysForYear({ .czech = true }, year);
                sink += ComputeWorkingWeekFund(in).yearWorkDays;
            }
        }
        QVERIFY(sink > 0);
    }

    void shiftYear()
    {
        ShiftInputs in;
        const qint16 kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
        for (int d = 1; d <= 8; ++d)
            in.shiftCycle[std::size_t(d)] = kinds[d - 1];
        // The length matches the eight kinds stored in shiftCycle[1] to shiftCycle[8].
        in.cycleLength = 8;
        in.shiftColors = { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
        // Entry 0 is empty. Kinds 1 to 4 have 7.5 hours and kinds 5 to 8 have 8 hours.
        in.shiftHours = { "", "7.5", "7.5", "7.5", "7.5", "8", "8", "8", "8" };
        in.workHours = QStringLiteral("7.5");
        in.weekendHoursDiffer = true;
        in.showHolidays = true;
        in.vacationDays = { "2.7", "3.7", "4.7", "5.7", "6.7", "24.12", "27.12" };
        in.vacationInForce = true;
        in.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
        int sink = 0;
        QBENCHMARK
        {
            for (int year = 1900; year <= 2099; ++year) {
                in.year = year;
                // The start index is taken afresh for each year from PocitejRoky, with the same
                // first three arguments every time.
                in.yearCycleStartIndex = *PocitejRoky(2, QStringLiteral("2007"), 8, year);
                in.holidays = holidaysForYear({ .czech = true }, year);
                sink += int(ComputeShiftYear(in).dayColors.size());
            }
        }
        QVERIFY(sink > 0);
    }
};

QTEST_GUILESS_MAIN(BenchRules)
#include "bench_rules.moc"
