/*
 * Holds the regular appointment panel's logic. NactiTerminy fills twelve month fields and two
 * switches from the record for one calendar (editMode 0 or 1). setText runs change, which checks a
 * day against the month's length and shows its weekday in the shown year. ComOK_Termin writes the
 * days back with today's year. The check boxes write the record at once, while the days reach it
 * only through OK. Months are indexed 1..12, and fields_[0] stays unused.
 */
#include "core/RegularAppointmentEditor.h"

#include "rules/Numbers.h"

RegularAppointmentEditor::RegularAppointmentEditor(Context context)
    : c_(context)
{
}

QString RegularAppointmentEditor::monthName(int month)
{
    static const char16_t* const names[] = { u"Leden", u"Únor", u"Březen", u"Duben", u"Květen",
        u"Červen", u"Červenec", u"Srpen", u"Září", u"Říjen", u"Listopad", u"Prosinec" };
    // A month outside 1..12 gives an empty text instead of reading past the table.
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

int RegularAppointmentEditor::februaryLength() const
{
    // Without a valid today, 2001 is used, which is not a leap year, so February has 28 days.
    const int year = c_.today.isValid() ? c_.today.year() : 2001;
    // Counts the days from 1 February to 1 March, which is 29 in a leap year such as 2024.
    return QDate(year, 2, 1).daysTo(QDate(year, 3, 1));
}

int RegularAppointmentEditor::maxDay(int month) const
{
    switch (month) {
    case 2:
        return februaryLength();
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

QString RegularAppointmentEditor::rangeHint(int month) const
{
    return QStringLiteral("( 1 - %1 )").arg(maxDay(month));
}

bool RegularAppointmentEditor::anyFilled() const
{
    for (int m = 1; m <= 12; ++m) {
        if (!fields_[m].trimmed().isEmpty())
            return true;
    }
    return false;
}

void RegularAppointmentEditor::NactiTerminy(int editMode)
{
    editMode_ = editMode == 1 ? 1 : 0;
    const UserRecord& r = c_.record;
    for (int m = 1; m <= 12; ++m) {
        // Each month has one slot per calendar: month 3 of calendar 1 reads index 7.
        const QString stored = r.RegularDates[m * 2 + editMode_].text();
        // The day number of the stored date, without a leading zero; nothing for a damaged text.
        const int day
            = stored.isEmpty() ? 0 : roundHalfEven(leadingNumber(stored.section(u'.', 0, 0)));
        // A day of zero or below leaves the field empty.
        fields_[m] = day >= 1 ? QString::number(day) : QString();
    }
    // Filling is no typing: the record's switches are shown as they are, and the boxes
    // can be used as soon as some month holds a day.
    checksEnabled_ = anyFilled();
    check20_ = r.ShowRegularDate[editMode_] != 0;
    check21_ = r.RemindRegularDate[editMode_] != 0;
}

void RegularAppointmentEditor::setText(int month, const QString& text)
{
    if (month < 1 || month > 12 || fields_[month] == text)
        return;
    fields_[month] = text;
    change(month);
}

void RegularAppointmentEditor::change(int month)
{
    // Emptying the last field unticks both boxes, and setCheck20/21 also clear the record's
    // switches.
    if (anyFilled()) {
        checksEnabled_ = true;
    } else {
        checksEnabled_ = false;
        if (check20_)
            setCheck20(false);
        if (check21_)
            setCheck21(false);
    }
    const QString text = fields_[month];
    const double v = leadingDecimal(text);
    // refuse empties the field through setText. That re-enters change with an empty text, which
    // returns before prompting again.
    const auto refuse = [&](const QString& message) {
        c_.ask(editorMessage(message, EditorPrompt::Icon::Exclamation));
        weekday_ = {};
        setText(month, QString());
    };
    // A non-empty text whose leading number is below 1 is refused.
    if (!text.isEmpty() && v < 1) {
        refuse(QStringLiteral("Datum nemá korektní tvar, napište jej znovu, prosím. "));
        return;
    }
    if (text.isEmpty())
        return;
    // For example, "31" in April exceeds 30. February is checked by today's year, even though the
    // date is built in shownYear.
    if (v > maxDay(month)) {
        refuse(QStringLiteral("Datum nemá korektní tvar, napište jej znovu, prosím"));
        return;
    }
    const int day = roundHalfEven(v);
    const QDate date(c_.shownYear, month, day);
    // A 29 that passed by today's leap year can be invalid in the shown year, and then the weekday
    // display is cleared.
    if (date.isValid()) {
        weekday_.text = QStringLiteral(" %1. %2. %3 -  %4")
                            .arg(day)
                            .arg(month)
                            .arg(c_.shownYear)
                            .arg(weekdayName(date));
        weekday_.date = date;
    } else {
        weekday_ = {};
    }
    okEnabled_ = true;
}

void RegularAppointmentEditor::setCheck20(bool ticked)
{
    check20_ = ticked;
    // The record stores -1 for ticked and 0 for unticked.
    c_.record.ShowRegularDate[editMode_] = ticked ? -1 : 0;
    okEnabled_ = true;
}

void RegularAppointmentEditor::setCheck21(bool ticked)
{
    check21_ = ticked;
    c_.record.RemindRegularDate[editMode_] = ticked ? -1 : 0;
    okEnabled_ = true;
}

bool RegularAppointmentEditor::ComOK_Termin()
{
    int filled = 0;
    for (int m = 1; m <= 12; ++m)
        filled += fields_[m].trimmed().isEmpty() ? 0 : 1;
    // Only a partly filled year asks; with no field or all twelve filled, OK stores without a
    // question. Declining keeps the fields and returns false.
    if (filled > 0 && filled < 12
        && !c_.ask(editorQuestion(
            QStringLiteral(
                "Není zadáno včech 12 položek v roce. Chcete termíny uložit v této podobě?"),
            EditorPrompt::Icon::Exclamation, false)))
        return false;
    const int year = c_.today.year();
    for (int m = 1; m <= 12; ++m) {
        // An empty field clears the stored date; a filled one stores, for example, day 5 of March
        // as "5.3.<year>".
        FixedText<10>& stored = c_.record.RegularDates[m * 2 + editMode_];
        if (fields_[m].trimmed().isEmpty())
            stored.set(QString());
        else
            stored.set(QStringLiteral("%1.%2.%3")
                           .arg(roundHalfEven(leadingDecimal(fields_[m])))
                           .arg(m)
                           .arg(year));
    }
    // Only the show switch is written here; setCheck21 has already written the reminder switch.
    c_.record.ShowRegularDate[editMode_] = check20_ ? -1 : 0;
    noveEnabled_ = true;
    okEnabled_ = false;
    return true;
}

void RegularAppointmentEditor::ComNove_Termin()
{
    // Each field goes through setText, so change runs for every non-empty field, and the last one
    // unticks both boxes.
    for (int m = 1; m <= 12; ++m)
        setText(m, QString());
    weekday_ = {};
}
