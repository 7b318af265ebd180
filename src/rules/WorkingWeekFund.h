#pragma once

#include "rules/Holidays.h"
#include "rules/YearFigures.h"

#include <QLocale>
#include <QStringList>

struct FundInputs {
    int year = 0;
    HolidayTable holidays; // already computed for year
    QStringList vacationDays; // "d.m"
    bool vacationInForce = false; // ShowVacationOnPanel(0) and year is the current or next one
    QString workHours;
    bool countWorkedDaysOnly = true;
    bool stSvatky = false;
    bool pocitatDovolenou = true;
    bool zobrazeniDekady = true;
    QLocale locale;
};

struct WorkingWeekFund : YearFigures {
    float dailyHours = 0;
    int yearWorkDays = 0, yearHolidays = 0, freeDays = 0;
};

// The daily hours of the working-week calendar from the user's WorkHours text.
float DailyHours(const QString& workHours);

WorkingWeekFund ComputeWorkingWeekFund(const FundInputs& in);
