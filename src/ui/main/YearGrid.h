#pragma once

#include "rules/Appointments.h"
#include "rules/DayMarks.h"
#include "rules/DisplaySettings.h"
#include "rules/Holidays.h"
#include "rules/ShiftChanges.h"
#include "rules/Vacation.h"
#include "rules/YearFigures.h"
#include "ui/common/Twips.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <Qt>

#include <array>
#include <vector>

// The year grid as a plain model: everything the two calendar views draw, with
// positions in twips (15 twips are one pixel at 96 dpi). No widgets here, so the
// model can be built and checked without a window and painted on any device.

namespace GridGeometry {
constexpr int CellCount = 715;
constexpr int CellsPerRow = 11;
constexpr int CellWidth = 315;
constexpr int CellHeight = 225;
constexpr int RowPitch = 240;
constexpr int FirstRowY = 800;
constexpr int LeftBase = 330;
constexpr int RightBase = 7300;
// Offsets of the eleven cells of a row from the half's base.
constexpr std::array<int, 12> CellOffset { 0, 330, 660, 990, 1320, 1650, 1980, 2310, 2670, 3020,
    3370, 3700 };
constexpr int BoxWidth = 600;
constexpr int MonthDaysX[2] = { 4410, 11385 }; // Picture10
constexpr int MonthHoursX[2] = { 5025, 12000 }; // Picture11
constexpr int QuarterDaysX[2] = { 5655, 12630 }; // Picture12
constexpr int QuarterHoursX[2] = { 6270, 13245 }; // Picture13
constexpr int MonthNameX[2] = { 240, 7260 }; // Image10
constexpr int MonthNameWidth = 225;
constexpr int MonthNameHeight = 1100;
// The calendar area Picture1 (the part the status bar does not cover).
constexpr int AreaWidth = 14130;
constexpr int AreaHeight = 8940;
} // namespace GridGeometry

// One member of Lb1.
struct GridCell {
    QString text;
    quint32 back = 0xFFFFFF; // 0xBBGGRR
    bool bold = false;
    bool border = false;
    bool hidden = true;
    bool changed = false; // a day worked otherwise than planned: drawn with a mark
    int x = 0, y = 0; // top left; size CellWidth x CellHeight
};

// A fixed label of the grid (Lb2 headers, Label14, Label3).
struct GridLabel {
    QString text;
    TwipRect rect;
    quint32 back = 0xFFFFFF;
    bool filled = false; // false: transparent on the area's silver
    bool bold = false;
    bool visible = true;
    Qt::Alignment align = Qt::AlignCenter;
};

// Picture10/Picture11 and Image10 of one month.
struct MonthBox {
    int top = 0, height = 0;
    int half = 0; // 0 left, 1 right
    quint32 back = 0xFFFFFF;
    QString name; // LEDEN .. PROSINEC, drawn upwards
    QString Label10, Label11, Label21, Label15, Label16;
    TwipRect daysRect() const
    {
        return { GridGeometry::MonthDaysX[half], top, GridGeometry::BoxWidth, height };
    }
    TwipRect hoursRect() const
    {
        return { GridGeometry::MonthHoursX[half], top, GridGeometry::BoxWidth, height };
    }
    TwipRect nameRect() const;
};

// Picture12/Picture13 and the numeral box Picture6 of one quarter.
struct QuarterBox {
    int top = 0, height = 0;
    int half = 0;
    quint32 back = 0xFFFFFF;
    QString numeral; // "1." .. "4."
    QString Label12, Label13, Label23;
    TwipRect daysRect() const
    {
        return { GridGeometry::QuarterDaysX[half], top, GridGeometry::BoxWidth, height };
    }
    TwipRect hoursRect() const
    {
        return { GridGeometry::QuarterHoursX[half], top, GridGeometry::BoxWidth, height };
    }
    TwipRect numeralRect() const;
};

// One item of a colour legend (index 1..6); positions in twips inside its strip.
struct LegendItem {
    bool visible = false;
    quint32 color = 0xFFFFFF;
    QString caption;
    int squareX = 0;
    int captionX = 0;
    bool operator==(const LegendItem&) const = default;
};

// The three legends: the toolbar strip (Lbx/LbT), the print legend (Lb_print/LbM)
// and the symbol legend of the explanation panel (LbN/Lbi). Index 0 is unused.
struct Legend {
    std::array<LegendItem, 7> strip, print, symbols;
    bool operator==(const Legend&) const = default;
};

struct YearGrid {
    int year = 0;
    int viewMode = 0; // 0 working-week, 1 continuous-operation
    QString caption;
    std::array<GridCell, 716> Lb1; // 1..715
    std::array<int, 716> CellMonth {}; // entry 0: last cell index of the left half
    int usedCells = 0; // cells 1..usedCells are shown
    std::vector<GridLabel> Lb2; // header labels
    std::array<MonthBox, 13> months; // 1..12
    std::array<QuarterBox, 5> quarters; // 1..4
    int highlightedMonth = 0; // Nahrej_qvartal argument
    GridLabel Label14, Label3;
    Legend legend;
    StatusFigures status;
    // What the day panel needs to answer for a clicked cell.
    HolidayTable holidays; // the shown year's table as drawn
    int yearCycleStartIndex = 0; // continuous-operation view
    int cycleLength = 0;
    std::array<qint16, 57> shiftCycle {};
    // What the colours of the day cells tell, for readers that cannot see them;
    // index = day of the year - 1.
    QDate today;
    DayMarks vacationDays; // vacation in force
    DayMarks regularDays; // regular appointment shown
    std::array<DayMarks, 2> irregularDays; // irregular sets shown
    ShiftChanges changes; // continuous-operation view: the days worked otherwise than planned

    // Cell index (1..715) at a point in twips, or 0.
    int cellAt(int x, int y) const;
    // Date of a cell with a day number; invalid otherwise.
    QDate dateOf(int index) const;
    bool inLeftHalf(int index) const { return index <= CellMonth[0]; }
};

// Highlights month (1..12) boxes and its quarter's boxes; 0 makes all of them white.
void Nahrej_qvartal(YearGrid& grid, int month, quint32 highlightColor);

// Inputs of the working-week view, gathered from the session by drawingInputs().
struct WorkingWeekGridInputs {
    int year = 0;
    QDate today;
    HolidayTable holidays; // with the year's Easter
    bool vacationInForce = false; // list valid and ShowVacationOnPanel(0) on
    QStringList vacationDays; // "d.m"
    bool vacationOnFreeDays = false; // VacationOnFreeDays(0)
    bool countWorkedDaysOnly = true;
    QString workHours;
    std::array<QString, 13> regularDates; // working-week entries by month
    bool showRegularDate = false; // ShowRegularDate(0)
    std::array<QStringList, 2> irregularDates;
    std::array<QString, 2> irregularSetNames;
    std::array<quint32, 2> irregularColors { 0xFF80FF, 0x80C0FF };
    DisplaySwitches display;
    DayColors colors;
};

struct ShiftGridInputs {
    int year = 0;
    QDate today;
    HolidayTable holidays;
    std::array<qint16, 57> shiftCycle {};
    int yearCycleStartIndex = 0;
    std::array<quint32, 6> shiftColors {};
    std::array<QString, 6> shiftNames; // 1..5
    std::array<QString, 9> shiftHours; // 1..8
    QString workHours;
    bool weekendHoursDiffer = false;
    bool showHolidays = false;
    bool countWorkedDaysOnly = true;
    bool vacationInForce = false;
    QStringList vacationDays;
    // StSvatky, ZobrazitNep and UkazatPravidelneTerminy do not apply to the shift calendar,
    // nor BarvaPravTermin; Saturday and Sunday colour only the headers "So" and "Ne".
    DisplaySwitches display;
    DayColors colors;
    ShiftChanges changes; // of the shown year
};

YearGrid buildWorkingWeekGrid(const WorkingWeekGridInputs& in);
YearGrid buildShiftGrid(const ShiftGridInputs& in);

// The legends of the two views.
Legend NastavUkazateleBarev_Pracovni(const WorkingWeekGridInputs& in);
Legend NastavUkazateleBarev_Nepretrzite(const std::array<qint16, 57>& shiftCycle,
    const std::array<quint32, 6>& shiftColors, const std::array<QString, 6>& shiftNames,
    quint32 barvaDovolena);
// Hides items 1..4 of all three legends.
void NastavUkazateleBarev_Vymazat(Legend& legend);

// Czech month names written beside the months.
QString monthNameCaps(int month);
