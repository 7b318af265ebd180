/*
 * Collects from the session everything one drawing of the year grid needs into a DrawingInputs
 * value, builds the grid from it, and afterwards writes the derived state back to the session.
 * drawingInputs fills either the working-week inputs or the shift inputs, depending on viewMode.
 * Along the way, the helpers also record the vacation list and the year's cycle start in the outer
 * inputs. buildGrid reads only the inputs. keepDrawingState is the only function here that changes
 * the session.
 */
#include "ui/main/DrawingInputs.h"

#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "platform/Text.h"
#include "rules/ShiftCycle.h"

#include <QByteArray>

namespace {

// A record text with its padding, as it is stored (never-written NULs read as blanks).
template <int N> QString paddedText(const FixedText<N>& field)
{
    // All N bytes are copied, padding included, and NULs become blanks, so the text keeps its
    // stored length.
    QByteArray raw(field.raw.data(), N);
    raw.replace('\0', ' ');
    return fromCp1250(raw);
}

QStringList vacationSlots(const UserRecord& record, int mode)
{
    QStringList texts;
    texts.reserve(81);
    // Index 0 stays empty so that slot k sits at index k.
    texts.append(QString());
    for (int k = 1; k <= 80; ++k)
        texts.append(record.VacationDates[std::size_t(k * 2 + mode)].text());
    return texts;
}

// Rebuilds the vacation list when the shown year is the current or the next one; any other
// year has no vacation, and the list and the buttons stay as the last drawing left them.
struct VacationOfYear {
    bool inForce = false;
    QStringList days;
};
VacationOfYear vacationOf(const Session& s, int mode, DrawingInputs& inputs)
{
    VacationOfYear vacation;
    const int year = s.shownYear();
    const std::optional<int> first = vacationFirstSlot(year, s.currentYear());
    // Without a first slot nothing is written to inputs. vacationDayList then stays empty, and
    // keepDrawingState leaves the session's list as it was.
    if (!first)
        return vacation;
    const UserRecord& r = s.store.record;
    const bool shown = r.ShowVacationOnPanel[std::size_t(mode)] != 0;
    inputs.vacationDayList
        = BuildVacationDayList(vacationSlots(r, mode), *first, *first + 39, year);
    inputs.vacationButtons = vacationButtons(shown, int(inputs.vacationDayList->size()));
    // The list is built even when it is not shown on the panel; only inForce carries the panel
    // flag.
    vacation.inForce = shown;
    vacation.days = *inputs.vacationDayList;
    return vacation;
}

WorkingWeekGridInputs workingWeekInputs(const Session& s, DrawingInputs& inputs)
{
    const UserRecord& r = s.store.record;
    WorkingWeekGridInputs in;
    in.year = s.shownYear();
    in.today = s.today();
    VacationOfYear vacation = vacationOf(s, 0, inputs);
    in.vacationInForce = vacation.inForce;
    in.vacationDays = std::move(vacation.days);
    in.holidays = inputs.holidays;
    in.vacationOnFreeDays = r.VacationOnFreeDays[0] != 0;
    in.countWorkedDaysOnly = r.CountWorkedDaysOnly[0] != 0;
    in.workHours = r.WorkHours.text();
    in.regularDates = regularDatesOf(r, 0);
    in.showRegularDate = r.ShowRegularDate[0] != 0;
    // Each of the two irregular sets reads entries slot*2+set for slots 1..20.
    for (std::size_t set = 0; set < 2; ++set) {
        QStringList dates;
        for (std::size_t slot = 1; slot <= 20; ++slot)
            dates.append(r.IrregularDates[slot * 2 + set].text());
        in.irregularDates[set] = dates;
        in.irregularSetNames[set] = paddedText(r.IrregularSetNames[set]);
        in.irregularColors[set] = quint32(r.IrregularColors[set]);
    }
    in.display = s.settings.display;
    in.colors = s.settings.colors;
    return in;
}

ShiftGridInputs shiftInputs(const Session& s, DrawingInputs& inputs)
{
    const UserRecord& r = s.store.record;
    ShiftGridInputs in;
    in.year = s.shownYear();
    in.today = s.today();
    for (std::size_t d = 0; d < in.shiftCycle.size(); ++d)
        in.shiftCycle[d] = r.ShiftCycle[d];
    const int length = cycleLengthOf(in.shiftCycle);
    // When PocitejRoky gives no value, the session's last cycle start is used. Either way the
    // result is stored in inputs so keepDrawingState can save it.
    inputs.yearCycleStartIndex = PocitejRoky(r.CycleStartIndex, r.CycleYear.text(), length, in.year)
                                     .value_or(s.YearCycleStartIndex);
    in.yearCycleStartIndex = inputs.yearCycleStartIndex;

    VacationOfYear vacation = vacationOf(s, 1, inputs);
    in.vacationInForce = vacation.inForce;
    in.vacationDays = std::move(vacation.days);
    in.holidays = inputs.holidays;

    for (std::size_t k = 1; k <= 5; ++k) {
        in.shiftColors[k] = quint32(r.ShiftColors[k]);
        in.shiftNames[k] = r.ShiftNames[k].text();
    }
    for (std::size_t k = 1; k <= 8; ++k)
        in.shiftHours[k] = r.ShiftHours[k].text();
    in.workHours = r.WorkHours.text();
    in.weekendHoursDiffer = r.WeekendHoursDiffer[1] != 0;
    in.showHolidays = r.ShowHolidaysInShiftCalendar != 0;
    in.countWorkedDaysOnly = r.CountWorkedDaysOnly[1] != 0;
    in.display = s.settings.display;
    in.colors = s.settings.colors;
    // Changes are fetched only when the cycle has a positive length.
    if (length > 0)
        in.changes = shiftChangesOfYear(s, in.year);
    return in;
}

} // namespace

std::array<QString, 13> regularDatesOf(const UserRecord& record, int mode)
{
    std::array<QString, 13> dates;
    for (int m = 1; m <= 12; ++m)
        dates[std::size_t(m)] = paddedText(record.RegularDates[std::size_t(m * 2 + mode)]);
    return dates;
}

DrawingInputs drawingInputs(const Session& session, int viewMode)
{
    DrawingInputs inputs;
    // Any non-zero mode counts as the shift calendar.
    inputs.viewMode = viewMode != 0 ? 1 : 0;
    inputs.yearCycleStartIndex = session.YearCycleStartIndex;
    // Holidays are computed before the mode inputs, which copy them from inputs.
    inputs.holidays = holidaysForYear(session.holidayRules(), session.shownYear());
    if (inputs.viewMode == 0)
        inputs.workingWeek = workingWeekInputs(session, inputs);
    else
        inputs.shift = shiftInputs(session, inputs);
    return inputs;
}

YearGrid buildGrid(const DrawingInputs& inputs)
{
    return inputs.viewMode == 0 ? buildWorkingWeekGrid(inputs.workingWeek)
                                : buildShiftGrid(inputs.shift);
}

void keepDrawingState(Session& session, const DrawingInputs& inputs)
{
    session.holidays = inputs.holidays;
    if (inputs.vacationDayList)
        session.VacationDayList = *inputs.vacationDayList;
    session.YearCycleStartIndex = inputs.yearCycleStartIndex;
}
