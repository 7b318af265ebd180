#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Whether a day-month text such as "24.12." names a real day; February by today's year.
bool IsValidDayMonth(const QString& text, QDate today);

// The day of year named by a day-month text ("1.5." is 1 May), read as IsValidDayMonth reads
// it; invalid when year has no such day (29.2. of a common year, 31.4., "abc").
QDate dayMonthDate(const QString& text, int year);

// Vacation days ("d.m") of year from the periods firstSlot, firstSlot + 2, .. up to lastSlot.
// slotTexts is indexed by slot (1..80; index 0 unused) and holds one calendar's texts.
// A period with an empty text, a day missing in year, or an end before its start gives nothing.
QStringList BuildVacationDayList(
    const QStringList& slotTexts, int firstSlot, int lastSlot, int year);

struct VacationButtons {
    bool dovEnabled;
    bool notDovEnabled;
};
VacationButtons vacationButtons(bool showVacationOnPanel, int vacationDayCount);

// Year roll-over: slots 41..80 move to 1..40 and 41..80 become empty. Always 81 entries.
QStringList rolledVacationSlots(const QStringList& slotTexts);

// First slot of the shown year's periods: 1 for the current year, 41 for the next one,
// nullopt for any other year (no vacation days, buttons left alone).
std::optional<int> vacationFirstSlot(int shownYear, int currentYear);
inline bool vacationYearApplies(int shownYear, int currentYear)
{
    return vacationFirstSlot(shownYear, currentYear).has_value();
}
