#pragma once

#include "rules/DisplaySettings.h"
#include "rules/Holidays.h"
#include "ui/main/YearGrid.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class Session;

// A month of every user side by side, as a plain model: each row is taken from the year
// grid of that user's own calendar, built by the same drawing inputs and rules, so a cell
// is exactly the day the user's calendar shows. No widgets here.

// What a day of a user without a shift cycle is in the working-week calendar.
enum class WeekDayKind { None, WorkingDay, Weekend, Holiday, Vacation };

struct MonthDay {
    QDate date;
    quint32 back = 0xFFFFFF; // as the user's calendar paints the day, 0xBBGGRR
    QString text; // short shift name ("Prv."), "Dov." on vacation
    QString name; // the day's meaning in words, for readers and the legend
    int kind = 0; // the shift kind worked (1..5); 0 without a cycle
    WeekDayKind weekKind = WeekDayKind::None; // without a cycle
    bool vacation = false;
    bool holiday = false; // a public holiday marked in the user's calendar
    bool changed = false; // worked otherwise than planned
    bool works = false; // counted in the column: a working shift or working day, not vacation
};

struct MonthRow {
    QString user; // the user list's entry, trimmed
    QString key; // the file name, as the database keys users ("Jan.da3")
    int position = -1; // in the user list
    QString note; // the file cannot be read: no days
    bool shifts = false; // continuous-operation days (the user has a cycle)
    std::vector<MonthDay> days; // one per day of the month
    QString shiftDays, hours; // the month box of the user's own calendar (Label10, Label11)
    // Shift kinds 1..5 of the user's palette: colour, short and full name; vacation at 6.
    std::array<LegendItem, 7> palette;
    std::array<QString, 7> paletteNames;
};

struct MonthOverview {
    int year = 0;
    int month = 0;
    QDate today;
    int shownPosition = -1; // the main window's user
    int dayCount = 0;
    // Per day: the header's colour (weekend and holiday colours, else white) and the
    // holiday's name of the main window's set.
    std::vector<quint32> headerBack;
    std::vector<QString> holidayNames;
    std::vector<MonthRow> rows; // the shown rows, in the user list's order
    std::vector<int> working; // per day: how many of the shown users work
    int hiddenCount = 0; // users left out by the chooser
    DayColors colors; // the program's day colours, for the legend of the working week

    QDate dateOf(int day) const { return QDate(year, month, day); }
    int todayColumn() const; // 0-based, or -1 when today is not in the month
};

// The row of a user from that user's year grid of the month's year.
MonthRow monthRowFromGrid(const YearGrid& grid, int month);

// Every user of main's list (but the hidden ones, by file name) read without changing
// anything, in the month `month` of `year`.
MonthOverview buildMonthOverview(
    const Session& main, int year, int month, const QSet<QString>& hiddenUsers = {});

// Counts the working users of each day and fills the header of the month.
void finishMonthOverview(MonthOverview& overview, const HolidayTable& holidays, quint32 saturday,
    quint32 sunday, quint32 holiday);

// "24. prosince 2026"
QString czechDayDate(QDate date);
// What a reader says for a cell: "Jana Dvořáková, 24. prosince 2026, První směna".
QString monthCellName(const MonthOverview& overview, int row, int day);
// "Směny – prosinec 2026"
QString monthHeading(int year, int month);
