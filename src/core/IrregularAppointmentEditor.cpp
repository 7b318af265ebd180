/*
 * Holds the editing state of one of two irregular-appointment sets. Field texts and flags live in
 * fields_, while accepted dates, colours and names go straight into the window's working copies in
 * the Context. Every text change runs change(), which clears the stored date and stores it again
 * only when the text has the short form, is a valid day and month, and appears neither in another
 * slot of this set nor in the other set. Problems are shown through ask. open picks the set that
 * change, pickColor, reset and accept work on.
 */
#include "core/IrregularAppointmentEditor.h"

#include "rules/Vacation.h"

IrregularAppointmentEditor::IrregularAppointmentEditor(Context context)
    : c_(context)
{
}

QString IrregularAppointmentEditor::defaultName(int set)
{
    return set == 0 ? QStringLiteral("Příklad #1") : QStringLiteral("Příklad #2");
}

void IrregularAppointmentEditor::open(int set)
{
    // Any value other than 1 means set 0, so editedSet stays 0 or 1 and 1 - s in change is always
    // the other set.
    c_.editedSet = set == 1 ? 1 : 0;
    const int s = c_.editedSet;
    for (int i = 1; i <= Fields; ++i) {
        Field& field = fields_[i];
        const QString text = c_.dates[s][i].trimmed();
        // With no change call, okEnabled_ and the field's flags stay untouched.
        if (text.isEmpty() && field.text.isEmpty()) {
            // Nothing changes in an empty field: it stays white, not "not yet accepted".
            c_.dates[s][i].clear();
            field = Field();
            continue;
        }
        // Every other fill runs the checks, also when the field already shows that text.
        field.text = text;
        // Fields run from 1 to 20 while later slots still hold their stored dates, so each field
        // is checked against all other slots of the set. A duplicate is emptied here already.
        change(i);
    }
    name_ = c_.names[s].trimmed();
}

void IrregularAppointmentEditor::setText(int i, const QString& text)
{
    // An index outside 1..20 or an unchanged text does nothing, so the checks run only on real
    // changes.
    if (i < 1 || i > Fields || fields_[i].text == text)
        return;
    fields_[i].text = text;
    change(i);
}

void IrregularAppointmentEditor::change(int i)
{
    const int s = c_.editedSet;
    const int o = 1 - s;
    Field& field = fields_[i];
    // The field starts light red and its stored date is dropped; only a text that passes every
    // check below is stored again, so no stale date stays behind.
    field.lightRed = true;
    field.clearEnabled = !field.text.isEmpty();
    c_.dates[s][i].clear();

    const QString t = field.text.trimmed();
    // The form check needs 4 to 6 characters ending in a dot, such as "1.5." or "24.12.". A text
    // like "1.5" stays light red without a message.
    if (t.size() < 4 || t.size() > 6 || !t.endsWith(u'.'))
        return;
    okEnabled_ = true;
    field.lightRed = false;
    if (!IsValidDayMonth(t, c_.today)) {
        c_.ask(editorMessage(QStringLiteral("Datum nemá korektní tvar. Opravte jej prosím."),
            EditorPrompt::Icon::Critical));
        field.lightRed = true;
        return;
    }
    for (int j = 1; j <= Fields; ++j) {
        // Compares with the stored, already trimmed dates of the other slots. setText then runs
        // change on the empty text, which leaves the clear button off.
        if (j != i && c_.dates[s][j].trimmed() == t) {
            c_.ask(editorMessage(
                QStringLiteral("Tento termím byl již jednou zapsán. Opravte jej prosím."),
                EditorPrompt::Icon::Information));
            setText(i, QString());
            fields_[i].lightRed = true;
            return;
        }
    }
    for (int j = 1; j <= Fields; ++j) {
        // All 20 slots of the other set count, including slot i. The message names that set by the
        // name stored in the record, padded to 15 characters.
        if (c_.dates[o][j].trimmed() == t) {
            c_.ask(editorMessage(QStringLiteral("Tento termím byl již jednou zapsán v: ")
                    + c_.record.IrregularSetNames[o].text().leftJustified(15, u' ')
                    + QLatin1Char('\n') + QStringLiteral("Nelze použít dvakrát stéjné datum."),
                EditorPrompt::Icon::Exclamation));
            setText(i, QString());
            fields_[i].lightRed = true;
            return;
        }
    }
    // The weekday display moves only when a date is accepted.
    weekday_ = dayMonthWeekday(t, c_.shownYear);
    c_.dates[s][i] = t;
}

void IrregularAppointmentEditor::clearField(int i)
{
    // Enabled only when the field held text at its last change.
    if (i >= 1 && i <= Fields && fields_[i].clearEnabled)
        setText(i, QString());
}

// A picked 0 keeps the colour but still runs the same-colour check. A colour equal to the other
// set's is refused, and the previous one is restored.
void IrregularAppointmentEditor::pickColor(quint32 picked)
{
    const int s = c_.editedSet;
    const quint32 remembered = c_.colors[s];
    if (picked != 0)
        c_.colors[s] = picked;
    if (sameColors()) {
        c_.ask(editorMessage(
            QStringLiteral("Nelze použít dvakrát stéjnou barvu pro označení dnů NEPRAVIDELNÝCH "
                           "TERMÍNŮ. Vyberte si jinou barvu z palety."),
            EditorPrompt::Icon::Critical));
        c_.colors[s] = remembered;
    }
}

// Every field is emptied through setText and then shown white. The colour returns to the set's
// default unless the other set already has it: set 0's 0xFF80FF is refused while set 1 uses it.
// settingsChanged and okEnabled_ are set even when nothing differed.
void IrregularAppointmentEditor::reset()
{
    const int s = c_.editedSet;
    const quint32 remembered = c_.colors[s];
    weekday_ = {};
    for (int i = 1; i <= Fields; ++i) {
        setText(i, QString());
        fields_[i].lightRed = false;
    }
    c_.colors[s] = DefaultColors[s];
    name_ = defaultName(s);
    if (sameColors()) {
        c_.ask(editorMessage(QStringLiteral("Nelze použít dvakrát stéjnou barvu pro označení dnů. "
                                            "Vyberte si jinou barvu z palety."),
            EditorPrompt::Icon::Critical));
        c_.colors[s] = remembered;
    }
    c_.settingsChanged = true;
    okEnabled_ = true;
}

// Each non-empty invalid date first asks whether to remove it, with Yes preselected. No ends with
// that field's focus, and Yes empties it and shows it white. Then the name must be non-blank, or
// focus goes to it (0). Dates were already written by change, so on success only the name is
// stored.
IrregularAppointmentEditor::Outcome IrregularAppointmentEditor::accept()
{
    for (int i = 1; i <= Fields; ++i) {
        const QString t = fields_[i].text.trimmed();
        if (t.isEmpty() || IsValidDayMonth(t, c_.today))
            continue;
        if (!c_.ask(editorQuestion(QStringLiteral("Zadané datum: ") + t
                    + QStringLiteral(" nemá korektní tvar, chcete jej odstranit?"),
                EditorPrompt::Icon::Exclamation, true)))
            return { false, i };
        setText(i, QString());
        fields_[i].lightRed = false;
    }
    if (name_.trimmed().isEmpty()) {
        c_.ask(editorMessage(
            QStringLiteral("Není zadáno pojmenování pro tyto termíny. Opravte jej prosím."),
            EditorPrompt::Icon::Information));
        return { false, 0 };
    }
    c_.names[c_.editedSet] = name_;
    c_.settingsChanged = true;
    return { true, -1 };
}
