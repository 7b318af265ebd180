#pragma once

#include "rules/DayMarks.h"
#include "rules/Holidays.h"
#include "rules/ShiftChanges.h"
#include "rules/YearFigures.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <vector>

struct ShiftInputs {
    int year = 0;
    std::array<qint16, 57> shiftCycle {};
    int cycleLength = 0;
    int yearCycleStartIndex = 0; // cycle day of 1 January of year
    std::array<quint32, 6> shiftColors {}; // 1..5
    std::array<QString, 9> shiftHours; // 1..4 weekdays, 5..8 Saturday and Sunday
    QString workHours;
    bool weekendHoursDiffer = false;
    bool showHolidays = false; // ShowHolidaysInShiftCalendar
    bool countWorkedDaysOnly = true;
    bool vacationInForce = false; // ShowVacationOnPanel(1) and year is the current or next one
    QStringList vacationDays; // "d.m"
    HolidayTable holidays; // already computed for year
    quint32 holidayColor = 0x0000FF; // BarvaStSvatek
    quint32 vacationColor = 0xC0C000; // BarvaDovolena
    bool zobrazeniDekady = true;
    bool pocitatDovolenou = true;
    QLocale locale;
    // Days worked otherwise than planned; they colour and count as their changed kind.
    ShiftChanges changes;
};

// The continuous-operation calendar of one year: cell colours and sums.
struct ShiftYear : YearFigures {
    std::vector<quint32> dayColors; // index = day of year - 1
    std::vector<int> dayKinds; // shift kind 0..5 worked on each day, before any overlay
    DayMarks changedDays; // days with a change of the plan
};

// With an empty cycle the rows are laid out, every day is white with kind 0,
// and all counts and texts are empty.
ShiftYear ComputeShiftYear(const ShiftInputs& in);
