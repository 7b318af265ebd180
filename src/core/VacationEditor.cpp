/*
 * Edits the vacation dates of one calendar mode. open copies the stored texts and flags into the
 * fields, each text change is checked and its accepted value kept in edit_, and accept writes back
 * only accepted pairs. An odd field starts a period and the next field ends it.
 */
#include "core/VacationEditor.h"

#include "rules/Vacation.h"

VacationEditor::VacationEditor(Context context)
    : c_(context)
{
}

void VacationEditor::open()
{
    edit_.fill(QString());
    const UserRecord& r = c_.record;
    const int m = c_.editMode;
    countWorkedDaysOnly = r.CountWorkedDaysOnly[m] != 0;
    showOnPanel = r.ShowVacationOnPanel[m] != 0;
    sharedVacation = r.SharedVacation != 0;
    onFreeDays = m == 0 && r.VacationOnFreeDays[0] != 0;
    // Every fill runs the checks, messages included.
    for (int k = 1; k <= Fields; ++k) {
        // Record slots interleave the two modes: field k of mode m is slot k*2+m, so field 3 of
        // mode 1 is slot 7.
        fields_[k].text = r.VacationDates[k * 2 + m].text();
        change(k);
    }
}

QString VacationEditor::tabCaption(int tab) const
{
    return QStringLiteral("Dovolená na rok ") + QString::number(c_.record.VacationYear + tab);
}

void VacationEditor::setText(int k, const QString& text)
{
    // Unchanged text returns before change, so no check runs and no message repeats.
    if (k < 1 || k > Fields || fields_[k].text == text)
        return;
    fields_[k].text = text;
    change(k);
}

void VacationEditor::information(const QString& text)
{
    c_.ask(editorMessage(text, EditorPrompt::Icon::Information));
}

void VacationEditor::change(int k)
{
    const int s = startOf(k);
    // Each tab makes its dates in its own year, so a day names the weekday and February
    // that the calendars will show for it.
    const int year = yearOf(k);
    Field& field = fields_[k];
    if (fields_[s].text.isEmpty() && field.text.isEmpty()) {
        deleteEnabled_[s] = false;
        dayCounts_[s].clear();
    } else {
        deleteEnabled_[s] = true;
    }
    edit_[k].clear();
    weekday_ = {};
    // Non-blank text stays light red until it passes the checks below.
    field.lightRed = !field.text.trimmed().isEmpty();
    dayCounts_[s].clear();

    const QString t = field.text.trimmed();
    // Only complete-looking dates are checked, from "1.5." (4 characters) to "24.12." (6);
    // unfinished text returns quietly and keeps its mark.
    if (t.size() < 4 || t.size() > 6 || !t.endsWith(u'.'))
        return;
    if (!IsValidDayMonth(t, QDate(year, 1, 1))) {
        information(QStringLiteral("Datum nemá korektní tvar. Opravte jej prosím."));
        return;
    }
    field.lightRed = false;
    // Every pair is checked on its raw texts; any reversed pair stops here with edit_[k] empty, so
    // this date is not kept.
    for (int j = 1; j < Fields; j += 2) {
        if (fields_[j].text.isEmpty() || fields_[j + 1].text.isEmpty())
            continue;
        const QDate first = dayMonthDate(fields_[j].text, yearOf(j));
        const QDate last = dayMonthDate(fields_[j + 1].text, yearOf(j));
        if (first.isValid() && last.isValid() && last < first) {
            information(
                QStringLiteral("Máte prohazen začátek a konec dovolené. Opravte jej prosím."));
            return;
        }
    }
    weekday_ = dayMonthWeekday(t, year);
    edit_[k] = t;
    // Counts are inclusive: 1.7. to 14.7. gives 13 + 1 = 14 days. Only pairs whose both ends were
    // accepted get a count.
    for (int j = 1; j < Fields; j += 2) {
        if (fields_[j].text.isEmpty() || fields_[j + 1].text.isEmpty())
            continue;
        const QDate first = dayMonthDate(edit_[j], yearOf(j));
        const QDate last = dayMonthDate(edit_[j + 1], yearOf(j));
        if (!edit_[j].isEmpty() && !edit_[j + 1].isEmpty() && first.isValid() && last.isValid())
            dayCounts_[j] = QString::number(first.daysTo(last) + 1);
    }
}

void VacationEditor::clearPeriod(int s)
{
    // s must be an odd start field below Fields; clearing through setText rechecks both fields.
    if (s < 1 || s >= Fields || s % 2 == 0)
        return;
    setText(s, QString());
    setText(s + 1, QString());
}

void VacationEditor::clearYear(int year)
{
    const int shown = c_.currentYear + year;
    if (!c_.ask(editorQuestion(QStringLiteral("Opravdu chcete vymazat celý rok ")
                + QString::number(shown) + QStringLiteral(" ?"),
            EditorPrompt::Icon::Exclamation, false)))
        return;
    const int first = year == 0 ? 1 : 41;
    for (int k = first; k < first + 40; ++k)
        setText(k, QString());
    weekday_ = {};
}

void VacationEditor::accept()
{
    UserRecord& r = c_.record;
    const int m = c_.editMode;
    bool warn = false;
    for (int i = 1; i < Fields; i += 2) {
        // A pair is stored only when both ends were accepted; otherwise both slots are emptied,
        // and a pair with just one accepted end raises the warning.
        if (!edit_[i].isEmpty() && !edit_[i + 1].isEmpty()) {
            r.VacationDates[i * 2 + m].set(edit_[i]);
            r.VacationDates[(i + 1) * 2 + m].set(edit_[i + 1]);
        } else {
            r.VacationDates[i * 2 + m].set(QString());
            r.VacationDates[(i + 1) * 2 + m].set(QString());
            if (edit_[i].isEmpty() != edit_[i + 1].isEmpty())
                warn = true;
        }
    }
    r.VacationYear = int16_t(c_.currentYear);
    if (warn)
        information(QStringLiteral("Uloženy budou pouze párné a platné údaje!"));
    r.CountWorkedDaysOnly[m] = countWorkedDaysOnly ? -1 : 0;
    r.ShowVacationOnPanel[m] = showOnPanel ? -1 : 0;
    r.VacationOnFreeDays[m] = onFreeDaysEnabled() && onFreeDays ? -1 : 0;
    r.SharedVacation = sharedVacation ? -1 : 0;
    // Copies every slot of this mode, emptied ones too, over the other mode's slots.
    if (sharedVacation) {
        for (int k = 1; k <= Fields; ++k)
            r.VacationDates[k * 2 + (1 - m)] = r.VacationDates[k * 2 + m];
    }
}
