#pragma once

#include "core/UserRecord.h"
#include "rules/Holidays.h"
#include "rules/Vacation.h"
#include "ui/main/YearGrid.h"

#include <QStringList>

#include <optional>

class Session;

// Everything a drawing of one calendar needs, gathered from the session in one place:
// the settings in memory, the record, the shown year and the calendar. Used by the views
// and by printing. Gathering changes nothing in the session; what the session keeps from
// a drawing is listed at the end and stored by the caller with keepDrawingState().
struct DrawingInputs {
    int viewMode = 0; // 0 working-week (workingWeek), 1 continuous-operation (shift)
    WorkingWeekGridInputs workingWeek;
    ShiftGridInputs shift;
    // Only when the vacation list was rebuilt (the current or the next year).
    std::optional<VacationButtons> vacationButtons;

    // Kept by the session.
    HolidayTable holidays; // the holidays in force in the shown year
    std::optional<QStringList> vacationDayList; // rebuilt list, else the session's stays
    int yearCycleStartIndex = 0; // continuous-operation: cycle day of the shown 1 January
};

// viewMode 1 needs a shift cycle to mean anything; without one the grid is empty.
DrawingInputs drawingInputs(const Session& session, int viewMode);
YearGrid buildGrid(const DrawingInputs& inputs);
void keepDrawingState(Session& session, const DrawingInputs& inputs);

// The regular appointments of one calendar by month (1..12), with their padding.
std::array<QString, 13> regularDatesOf(const UserRecord& record, int mode);
