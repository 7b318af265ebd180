/*
 * Drives the day rows of the shift cycle editor over the user's record held in the Context. open
 * copies the cycle and colours. StarPrg redraws every row from record.ShiftCycle and recomputes
 * cycleLength, and the per-day handlers edit the record in place as the user ticks days, chooses
 * kinds and marks today. todayCycleDay_ is the anchor the rows show, and VypoctiHodnotuTrvale
 * turns it into CycleStartIndex. close and Puvodni put back the copies taken by open. The toolbar
 * commands move the cycle and colours to and from the template file, asking first through the
 * context's ask callback.
 */
#include "core/ShiftCycleEditor.h"

#include "rules/ShiftCycle.h"

ShiftCycleEditor::ShiftCycleEditor(Context context)
    : c_(context)
{
}

void ShiftCycleEditor::open()
{
    // The copies are taken before StarPrg runs. CycleStartIndex is not copied, so close leaves
    // whatever start index StarPrg or accept last wrote.
    savedCycle_ = c_.record.ShiftCycle;
    savedColors_ = c_.record.ShiftColors;
    StarPrg(false);
    templateKnown_ = ShiftTemplateFile(c_.templatePath).exists();
    // Opened on an empty cycle there is nothing to save or to empty during this visit.
    noveUlozEnabled_ = c_.cycleLength != 0;
}

void ShiftCycleEditor::recomputeLength()
{
    c_.cycleLength = CycleLengthOf(c_.record);
}

void ShiftCycleEditor::StarPrg(bool eventsOn)
{
    const auto colorOf = [this](int kind) {
        // Kinds outside 1..5 get the button-face colour, so a stray stored value shows as an
        // unfilled tick.
        return kind >= 1 && kind <= 5 ? int32_t(c_.paletteColors[kind]) : ButtonFace;
    };
    todayCycleDay_ = 0;
    UserRecord& r = c_.record;
    // VypoctiDnesniDen derives today's cycle day from the stored cycle, start index and year for
    // c_.today. A result of 0 puts the today text on day 1 below.
    todayCycleDay_
        = VypoctiDnesniDen(r.ShiftCycle, r.CycleStartIndex, r.CycleYear.text(), c_.today);
    recomputeLength();
    // The start index is rewritten at once from that day and the fresh length, so the record
    // matches the cycle shown.
    r.CycleStartIndex = int16_t(
        VypoctiHodnotuTrvale(todayCycleDay_, c_.cycleLength, r.CycleYear.text(), c_.today));

    // Every row's text is cleared first so that exactly one row shows TodayText.
    for (int d = 1; d <= Days; ++d)
        days_[d].todayText.clear();
    days_[todayCycleDay_ != 0 ? todayCycleDay_ : 1].todayText = TodayText;

    for (int d = 1; d <= Days; ++d) {
        Day& day = days_[d];
        // A filled day gets its tick and today option enabled. An empty day is reset like
        // emptyDay, but its record entry is left alone.
        const int kind = r.ShiftCycle[d];
        if (kind != 0) {
            // Setting a cleared tick while the window listens counts as the user's tick.
            if (!day.ticked && eventsOn)
                day.optionsEnabled = true;
            day.ticked = true;
            day.tickEnabled = true;
            day.tickColor = colorOf(kind);
            day.kind = kind >= 1 && kind <= 5 ? kind : 0;
            day.todayEnabled = true;
            // okEnabled_ is only ever switched on, here or in chooseKind; nothing in this file
            // switches it off.
            okEnabled_ = true;
        } else {
            day.ticked = false;
            day.tickEnabled = false;
            day.tickColor = ButtonFace;
            day.optionsEnabled = false;
            day.kind = 0;
            day.todayEnabled = false;
        }
    }
    // The first day after the cycle gets its tick enabled so the cycle can grow by one day. For
    // example, a length of 7 opens day 8. A full 56-day cycle has no such day.
    if (c_.cycleLength < Days)
        days_[c_.cycleLength + 1].tickEnabled = true;
}

void ShiftCycleEditor::emptyDay(int d)
{
    Day& day = days_[d];
    day.tickEnabled = false;
    day.ticked = false;
    day.tickColor = ButtonFace;
    day.optionsEnabled = false;
    day.kind = 0;
    day.todayEnabled = false;
    // Unlike the reset in StarPrg, this also zeroes the record's entry for the day.
    c_.record.ShiftCycle[d] = 0;
}

void ShiftCycleEditor::setTicked(int d, bool ticked)
{
    if (d < 1 || d > Days)
        return;
    Day& day = days_[d];
    if (ticked) {
        if (!day.tickEnabled || day.ticked)
            return;
        day.ticked = true;
        day.optionsEnabled = true;
        day.todayEnabled = true;
        return;
    }
    if (!day.ticked)
        return;
    // Unticking day d empties d and every later day, so the cycle keeps no gaps. For example,
    // unticking day 3 of a 7-day cycle leaves only days 1 and 2.
    for (int e = d; e <= Days; ++e)
        emptyDay(e);
    recomputeLength();
    // The tick is re-enabled after emptyDay cleared it, so the emptied day can be ticked again as
    // the next day to fill.
    day.tickEnabled = true;
    // A mark left on an emptied day would anchor the cycle outside it: OK asks again.
    if (todayCycleDay_ >= d) {
        days_[todayCycleDay_].todayText.clear();
        todayCycleDay_ = 0;
        days_[1].todayText = TodayText;
    }
}

void ShiftCycleEditor::chooseKind(int d, int kind)
{
    // A kind is accepted only on a day whose options are enabled, that is, one ticked by the user
    // or redrawn with events on.
    if (d < 1 || d > Days || kind < 1 || kind > 5 || !days_[d].optionsEnabled)
        return;
    Day& day = days_[d];
    c_.record.ShiftCycle[d] = int16_t(kind);
    day.kind = kind;
    day.tickColor = int32_t(c_.paletteColors[kind]);
    // Choosing a kind opens the next day's tick, so the cycle grows one day at a time.
    if (d < Days)
        days_[d + 1].tickEnabled = true;
    recomputeLength();
    okEnabled_ = true;
}

void ShiftCycleEditor::markToday(int d)
{
    if (d < 1 || d > Days || !days_[d].todayEnabled)
        return;
    for (int e = 1; e <= Days; ++e)
        days_[e].todayText.clear();
    todayCycleDay_ = d;
    days_[d].todayText = TodayText;
}

bool ShiftCycleEditor::accept()
{
    UserRecord& r = c_.record;
    // An empty day 1 counts as an empty cycle.
    const bool emptyCycle = r.ShiftCycle[1] == 0;
    // A mark on a ticked day without a kind lies outside the cycle: ask for it again.
    if (!emptyCycle && todayCycleDay_ != 0 && r.ShiftCycle[todayCycleDay_] == 0) {
        days_[todayCycleDay_].todayText.clear();
        todayCycleDay_ = 0;
        days_[1].todayText = TodayText;
    }
    // An empty cycle is accepted whatever the mark is. Otherwise the mark must stand on a day that
    // has a kind.
    if (emptyCycle || todayCycleDay_ != 0) {
        recomputeLength();
        r.CycleStartIndex = int16_t(
            VypoctiHodnotuTrvale(todayCycleDay_, c_.cycleLength, r.CycleYear.text(), c_.today));
        return true;
    }
    // The window stays open until a today day has been marked.
    message(QStringLiteral("Není zadán parametr dnešní den. Doplňte jej prosím!"));
    return false;
}

void ShiftCycleEditor::close()
{
    c_.record.ShiftCycle = savedCycle_;
    // The colours go back into both the record and the palette working copy, which keeps the two
    // equal.
    for (int k = 1; k <= 5; ++k) {
        c_.record.ShiftColors[k] = savedColors_[k];
        c_.paletteColors[k] = quint32(savedColors_[k]);
    }
    // cycleLength is kept beside the record rather than derived on read, so it must follow the
    // restored cycle.
    recomputeLength();
}

void ShiftCycleEditor::message(const QString& text)
{
    c_.ask(editorMessage(text, EditorPrompt::Icon::Information));
}

void ShiftCycleEditor::NovyList()
{
    // This is disabled when the editor opened on an empty cycle; only open sets the flag.
    if (!noveUlozEnabled_)
        return;
    if (!c_.ask(editorQuestion(QStringLiteral("Opravdu chcete vymazat stávajíci nastavení dat?"),
            EditorPrompt::Icon::Information, false)))
        return;
    // Every day is emptied in the record too. Only day 1 stays tickable, and it carries the today
    // text.
    todayCycleDay_ = 0;
    for (int d = 1; d <= Days; ++d) {
        emptyDay(d);
        days_[d].todayText.clear();
    }
    recomputeLength();
    days_[1].tickEnabled = true;
    days_[1].todayText = TodayText;
}

void ShiftCycleEditor::UlozMustr()
{
    if (!noveUlozEnabled_)
        return;
    const ShiftTemplateFile file(c_.templatePath);
    // Overwriting an existing template needs a yes from the user; a new file is written without
    // asking.
    if (file.exists()
        && !c_.ask(
            editorQuestion(QStringLiteral("Opravdu chcete přepsat stávajíci šabolonu novými daty?"),
                EditorPrompt::Icon::Information, false)))
        return;
    // What nobody sets (the reserved word, entries 0) goes back as it was read.
    ShiftTemplate t = c_.templateRecord;
    for (int d = 1; d <= Days; ++d)
        t.TemplateCycle[d] = c_.record.ShiftCycle[d];
    // The colours of the record, not the palette's working copy.
    for (int k = 1; k <= 5; ++k)
        t.TemplateColors[k] = c_.record.ShiftColors[k];
    t.TemplateStartIndex = c_.record.CycleStartIndex;
    QString error;
    if (!file.save(t, &error)) {
        c_.ask(editorMessage(error, EditorPrompt::Icon::Exclamation));
        return;
    }
    // templateRecord changes only after a successful save, so a failed write keeps the template
    // that was last read or saved.
    c_.templateRecord = t;
    templateKnown_ = true;
}

void ShiftCycleEditor::NactiMustr()
{
    if (!templateKnown_)
        return;
    // A load error leaves the record and the palette untouched, whether the file was unreadable or
    // refused by shiftTemplateProblem.
    const ShiftTemplateFile::Loaded loaded = ShiftTemplateFile(c_.templatePath).load();
    if (!loaded.ok) {
        c_.ask(editorMessage(loaded.error, EditorPrompt::Icon::Exclamation));
        return;
    }
    const ShiftTemplate& t = loaded.shiftTemplate;
    c_.templateRecord = t;
    // The template's colours go into the palette working copy and the record alike.
    for (int k = 1; k <= 5; ++k) {
        c_.paletteColors[k] = quint32(t.TemplateColors[k]);
        c_.record.ShiftColors[k] = t.TemplateColors[k];
    }
    for (int d = 1; d <= Days; ++d)
        c_.record.ShiftCycle[d] = t.TemplateCycle[d];
    // The anchor stays the user's, fitted to the new length by the redisplay.
    StarPrg(true);
    // Puvodni becomes available only after a template has been loaded.
    stareEnabled_ = true;
}

void ShiftCycleEditor::ZrusitSabonu()
{
    if (!templateKnown_)
        return;
    if (!c_.ask(editorQuestion(QStringLiteral("Opravdu chcete vymazat stávajíci šabolonu dat?"),
            EditorPrompt::Icon::Information, false)))
        return;
    QString error;
    if (!ShiftTemplateFile(c_.templatePath).remove(&error)) {
        c_.ask(editorMessage(error, EditorPrompt::Icon::Exclamation));
        return;
    }
    // Once this is false, loading and deleting stay disabled until a template is saved again.
    templateKnown_ = false;
}

void ShiftCycleEditor::Puvodni()
{
    if (!stareEnabled_)
        return;
    // This is the same restore as close, but StarPrg then redraws the rows with events on and
    // refits CycleStartIndex to the restored length.
    c_.record.ShiftCycle = savedCycle_;
    for (int k = 1; k <= 5; ++k) {
        c_.record.ShiftColors[k] = savedColors_[k];
        c_.paletteColors[k] = quint32(savedColors_[k]);
    }
    StarPrg(true);
    // Each load allows one Puvodni.
    stareEnabled_ = false;
}
