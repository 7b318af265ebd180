#pragma once

#include <QString>

#include <array>
#include <vector>

// One row of the year grid: the days of one month inside one Monday..Sunday week.
struct RowFigures {
    int month;
    int firstDay;
    int lastDay;
    int firstColumn; // weekday of firstDay, 1 = Monday .. 7 = Sunday
    int isoWeek;
    int days; // column "D": counted days of the row
    bool closesDecade; // the row holds day 10, day 20 or the month's last day
    QString decadeLabel; // set only when closesDecade
    int decadeDays; // set only when closesDecade
};

struct MonthFigures {
    int days = 0, holidays = 0, vacationDays = 0;
    QString daysText; // Label10
    QString hoursText; // Label11
    QString hoursWithHolidaysText; // Label21
    QString vacationText; // Label15, "dov:3"
    QString vacationHoursText; // Label16
};

struct QuarterFigures {
    int days = 0, holidays = 0;
    QString daysText; // Label12
    QString hoursText; // Label13
    QString hoursWithHolidaysText; // Label23
};

// Texts that follow the status bar captions.
struct StatusFigures {
    QString dailyHours; // after "Pracovní doba:"
    QString yearHours; // after "Počet hodin v roce: "
    QString workDays; // after "Počet pracovních dnů:"
    QString freeDays; // after "Počet volných dnů: "
};

struct YearFigures {
    int year = 0;
    std::vector<RowFigures> rows; // January to December in order, 61..64 rows
    std::array<MonthFigures, 13> months; // 1..12, index 0 unused
    std::array<QuarterFigures, 5> quarters; // 1..4, index 0 unused
    StatusFigures status;
    int daysInYear = 0;
};

// The rows of a year with layout, ISO week and decade labels filled; counts are 0.
std::vector<RowFigures> yearRows(int year, bool zobrazeniDekady);

// "I.", "II.", "III." within the month, or the decade's number through the year with
// one leading blank (" 1" .. " 36").
QString decadeLabel(int month, int decade, bool zobrazeniDekady);
