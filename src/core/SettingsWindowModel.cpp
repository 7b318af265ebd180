/*
 * The model behind the settings window. Its constructor copies the program settings in memory and
 * the current user's record into edit buffers (switches, colours, hours, shift names, irregular
 * dates). The window's controls change those buffers through the click and set methods. commit()
 * writes the buffers back into the record and the settings and saves the user. Some clicks act at
 * once instead: a switch is written to the settings store, and AutoStart, the favourite and two
 * record flags change the session directly. SettingsChanged records whether commit must ask the
 * main window to redraw. settingsHelpText supplies the Czech help shown for a label.
 */
#include "core/SettingsWindowModel.h"

#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "platform/SettingsStore.h"
#include "rules/Numbers.h"

#include <QDate>

namespace {

// The six day colours' keys, in swatch order.
const char* const dayColorKeys[DayColors::Count] = { "BarvaSobota", "BarvaNedele", "BarvaStSvatek",
    "BarvaAktTyden", "BarvaDovolena", "BarvaPravTermin" };

// Flag fields of the record hold -1 for true and 0 for false; the constructor reads them back with
// != 0.
int16_t boolValue(bool value)
{
    return value ? -1 : 0;
}
}

// Returned inside HoursRefusal by commitWorkHours and commitShiftHours when a field is out of
// range.
const QString SettingsWindowModel::WorkHoursRefused = QStringLiteral(
    "Zadaná pracovní doba je mimo limit 1 - 16 hod.\nTento údaj nemůže být uložen");
const QString SettingsWindowModel::ShiftHoursRefused = QStringLiteral(
    "Zadaná pracovní doba je mimo limit 1 - 24 hod.\nTento údaj nemůže být uložen");
const QString SettingsWindowModel::PaletteColorTwice = QStringLiteral(
    "Nelze použít dvakrát stéjnou barvu pro označení dnů. Vyberte si jinou barvu z palety.");

// Pairs each window control with the settings key it mirrors. Position i in this table is index i
// of boxes_, so ticked, clickSwitch, commit and the constructor all depend on this order. The
// function-local static is built once, on first use.
const std::array<SettingsWindowModel::Switch, 10>& SettingsWindowModel::switches()
{
    static const std::array<Switch, 10> table { {
        { "Check1", "StSvatky" },
        { "Check2", "DnesniDen" },
        { "Check13", "BarevnyTyden" },
        { "Check5", "Dekada" },
        { "Check12", "ZobrazeniDekady" },
        { "Check14", "PocitatDovolenou" },
        { "Check16", "UkazatPravidelneTerminy" },
        { "Check15", "ZobrazitNep" },
        { "CheckSvatkyPodleZakona", "SvatkyPodleZakona" },
        { "Check3", "Start" },
    } };
    return table;
}

SettingsWindowModel::SettingsWindowModel(Session& session, QObject* parent)
    : QObject(parent)
    , session(session)
{
    // A copy of the settings: the switch values read here are the ones in memory, not the store's.
    ProgramSettings s = session.settings;
    const UserRecord& r = session.store.record;
    SettingsChanged = false;
    const int year = session.today().year();
    // The number of days from 1 February to 1 March of today's year: 29 in a leap year, otherwise
    // 28.
    FebruaryLength = int(QDate(year, 2, 1).daysTo(QDate(year, 3, 1)));

    for (size_t i = 0; i < switches().size(); ++i)
        boxes_[i] = *s.flag(QLatin1String(switches()[i].key));
    option3_ = s.StartOblibeneho;
    check8_ = r.ShowHolidaysInShiftCalendar != 0;

    DayColorsEdit = s.colors;
    // Palette slots run from 1 to 5. Index 0 of PaletteColors is never filled here, and
    // paletteDistinct skips it.
    for (int k = 1; k <= 5; ++k)
        PaletteColors[size_t(k)] = quint32(r.ShiftColors[size_t(k)]);

    // Reads the flag of the calendar selected by EditMode at opening. clickWeekendHoursDiffer
    // writes under whatever EditMode is current, and enterTab may have changed it since.
    check7_ = r.WeekendHoursDiffer[size_t(session.EditMode)] != 0;
    // HoursEdit[0] is the working-week hours; HoursEdit[1..8] are the shift hours.
    HoursEdit[0] = r.WorkHours.text();
    for (int i = 1; i <= 8; ++i)
        HoursEdit[size_t(i)] = r.ShiftHours[size_t(i)].text();

    for (int k = 1; k <= 5; ++k)
        ShiftNamesEdit[size_t(k)] = r.ShiftNames[size_t(k)].text();

    // Two irregular sets. Their dates are interleaved in the record at slot * 2 + set, so slot 1
    // is at 2 and 3, and slot 20 is at 40 and 41.
    for (int set = 0; set <= 1; ++set) {
        IrregularColorsEdit[size_t(set)] = quint32(r.IrregularColors[size_t(set)]);
        IrregularSetNamesEdit[size_t(set)] = r.IrregularSetNames[size_t(set)].text();
        for (int slot = 1; slot <= 20; ++slot)
            irregularDate(slot, set) = r.IrregularDates[size_t(slot * 2 + set)].text();
    }
}

// Table controls are checked first. Check4 reads AutoStart from the settings in memory, which
// clickAutoStart updates at once. Check7 and Check8 read this model's own flags, and any other
// control reads as unticked.
bool SettingsWindowModel::ticked(const QString& control) const
{
    for (size_t i = 0; i < switches().size(); ++i) {
        if (control == QLatin1String(switches()[i].control))
            return boxes_[i];
    }
    if (control == u"Check4")
        return session.settings.AutoStart;
    if (control == u"Check7")
        return check7_;
    if (control == u"Check8")
        return check8_;
    return false;
}

// The switch goes to the settings store immediately, but session.settings only takes it at commit.
// An unknown control changes nothing, not even SettingsChanged.
void SettingsWindowModel::clickSwitch(const QString& control, bool checked)
{
    for (size_t i = 0; i < switches().size(); ++i) {
        if (control != QLatin1String(switches()[i].control))
            continue;
        boxes_[i] = checked;
        ProgramSettings::writeBool(
            session.platform.settings, QLatin1String(switches()[i].key), checked);
        SettingsChanged = true;
        return;
    }
}

// Takes effect at once: it is announced through applySettings, then written to the store.
// SettingsChanged stays untouched. Because commit starts from session.settings, the value survives
// OK.
void SettingsWindowModel::clickAutoStart(bool checked)
{
    ProgramSettings next = session.settings;
    next.AutoStart = checked;
    session.applySettings(next);
    ProgramSettings::writeBool(session.platform.settings, QStringLiteral("AutoStart"), checked);
}

// Writes straight into the current record, so the value is in memory even before commit saves it.
void SettingsWindowModel::clickHolidaysInShiftCalendar(bool checked)
{
    check8_ = checked;
    session.store.record.ShowHolidaysInShiftCalendar = boolValue(checked);
    SettingsChanged = true;
}

// Also goes straight into the record, but it does not mark the settings as changed, so it alone
// triggers no redraw.
void SettingsWindowModel::clickWeekendHoursDiffer(bool checked)
{
    check7_ = checked;
    session.store.record.WeekendHoursDiffer[size_t(session.EditMode)] = boolValue(checked);
}

// i is 1-based: i = 1 edits DayColorsEdit[0], which commit stores under BarvaSobota. A colour of 0
// is refused, and the edit buffer is left as it was.
bool SettingsWindowModel::setDayColor(int i, quint32 color)
{
    if (i < 1 || i > DayColors::Count || color == 0)
        return false;
    DayColorsEdit[i - 1] = color;
    SettingsChanged = true;
    emit dayColorsChanged();
    return true;
}

// Only the buffer is reset; the store gets the default colours at commit.
void SettingsWindowModel::restoreDayColors()
{
    DayColorsEdit = DayColors {};
    SettingsChanged = true;
    emit dayColorsChanged();
}

// The trimmed name is written to the store and put in force at once, not deferred to commit.
void SettingsWindowModel::chooseFavourite(const QString& name)
{
    // In memory at once too: the main window's button follows the announced change.
    ProgramSettings next = session.settings;
    next.Oblibeny = name.trimmed();
    ProgramSettings::writeText(
        session.platform.settings, QStringLiteral("Oblibeny"), next.Oblibeny);
    session.applySettings(next);
    emit favouriteChanged(next.Oblibeny);
}

void SettingsWindowModel::cancelFavourite()
{
    ProgramSettings next = session.settings;
    next.Oblibeny.clear();
    ProgramSettings::writeText(session.platform.settings, QStringLiteral("Oblibeny"), QString());
    session.applySettings(next);
    emit favouriteChanged(QString());
}

// Tab 4 edits the working-week calendar and tab 5 the continuous-operation one; any other tab
// leaves EditMode as it was.
void SettingsWindowModel::enterTab(int tab)
{
    if (tab == 4)
        session.EditMode = 0;
    else if (tab == 5)
        session.EditMode = 1;
}

// Modes outside 0..2 are ignored and leave the name as it was.
void SettingsWindowModel::choosePrintHeaderMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    session.PrintHeaderMode = mode;
    // Choosing another name starts from an empty field.
    if (mode == 2)
        session.PrintHeaderName.clear();
}

// The text is clipped to PrintNameWidth characters.
void SettingsWindowModel::setPrintHeaderName(const QString& text)
{
    session.PrintHeaderName = text.left(PrintNameWidth);
}

// The field shows text only in mode 2; the other modes show it empty.
QString SettingsWindowModel::printHeaderNameShown() const
{
    return session.PrintHeaderMode == 2 ? session.PrintHeaderName : QString();
}

void SettingsWindowModel::openPanel(Panel panel)
{
    // The irregular panel marks the settings as changed only through its own buttons.
    if (panel != Panel::IrregularAppointments)
        SettingsChanged = true;
}

void SettingsWindowModel::openEditor(Editor)
{
    SettingsChanged = true;
}

// Field indexes outside 0..8 are ignored. The text is kept trimmed, but nothing reaches the record
// until a commit step.
void SettingsWindowModel::setHoursText(int field, const QString& text)
{
    if (field < 0 || field > 8)
        return;
    HoursEdit[size_t(field)] = text.trimmed();
}

// The number that the range checks of the two commit steps compare, obtained through
// leadingDecimal.
double SettingsWindowModel::hoursValue(const QString& text)
{
    return leadingDecimal(text);
}

// A value below 1 or above MaxWorkHours, such as 0.5, puts the record's own text back into the
// field. It returns field 0 with the message and that restored text. An accepted text is clipped
// to HoursWidth before it is stored.
std::optional<SettingsWindowModel::HoursRefusal> SettingsWindowModel::commitWorkHours()
{
    UserRecord& r = session.store.record;
    const double v = hoursValue(HoursEdit[0]);
    if (v < 1 || v > MaxWorkHours) {
        HoursEdit[0] = r.WorkHours.text();
        return HoursRefusal { 0, WorkHoursRefused, HoursEdit[0] };
    }
    r.WorkHours.set(HoursEdit[0].left(HoursWidth));
    return std::nullopt;
}

// Stops at the first field out of range. The fields before it are already written into the record,
// and the later ones are neither checked nor written.
std::optional<SettingsWindowModel::HoursRefusal> SettingsWindowModel::commitShiftHours()
{
    UserRecord& r = session.store.record;
    for (int i = 1; i <= 8; ++i) {
        const double v = hoursValue(HoursEdit[size_t(i)]);
        if (v < 1 || v > MaxShiftHours) {
            HoursEdit[size_t(i)] = r.ShiftHours[size_t(i)].text();
            return HoursRefusal { i, ShiftHoursRefused, HoursEdit[size_t(i)] };
        }
        r.ShiftHours[size_t(i)].set(HoursEdit[size_t(i)].left(HoursWidth));
    }
    return std::nullopt;
}

// Compares every pair among slots 1..5, ten comparisons in all; any equal pair fails.
bool SettingsWindowModel::paletteDistinct(const std::array<quint32, 6>& colors)
{
    for (int a = 1; a <= 5; ++a) {
        for (int b = a + 1; b <= 5; ++b) {
            if (colors[size_t(a)] == colors[size_t(b)])
                return false;
        }
    }
    return true;
}

// Kinds outside 1..5 return Ignored. A colour of 0 changes nothing, yet the duplicate check still
// runs, so a palette already holding two equal colours returns Twice. A pick that makes a
// duplicate is undone before the palette is announced.
SettingsWindowModel::ColorPick SettingsWindowModel::choosePaletteColor(int kind, quint32 color)
{
    if (kind < 1 || kind > 5)
        return ColorPick::Ignored;
    const quint32 old = PaletteColors[size_t(kind)];
    const bool chosen = color != 0;
    if (chosen)
        PaletteColors[size_t(kind)] = color;
    // Checked after every pick, also one that changed nothing.
    if (!paletteDistinct(PaletteColors)) {
        PaletteColors[size_t(kind)] = old;
        emit paletteChanged();
        return ColorPick::Twice;
    }
    emit paletteChanged();
    return chosen ? ColorPick::Taken : ColorPick::Ignored;
}

// Resets both the colours and the names of the five kinds in the buffers only; the record changes
// at commit.
void SettingsWindowModel::restoreDefaultPalette()
{
    for (int k = 1; k <= 5; ++k) {
        PaletteColors[size_t(k)] = DefaultShiftColors[size_t(k)];
        ShiftNamesEdit[size_t(k)] = defaultShiftName(k);
    }
    emit paletteChanged();
    emit shiftNamesChanged();
}

// Takes the colours back from the record, discarding picks not yet committed.
void SettingsWindowModel::revertPaletteColors()
{
    for (int k = 1; k <= 5; ++k)
        PaletteColors[size_t(k)] = quint32(session.store.record.ShiftColors[size_t(k)]);
    emit paletteChanged();
}

// Kinds outside 1..5 are ignored; the name is clipped to ShiftNameWidth.
void SettingsWindowModel::setShiftName(int kind, const QString& text)
{
    if (kind < 1 || kind > 5)
        return;
    ShiftNamesEdit[size_t(kind)] = text.left(ShiftNameWidth);
}

// Starts from session.settings, so AutoStart and the favourite applied earlier stay in force. The
// switches are not rewritten to the store, because clickSwitch already wrote them. StartOblibeneho
// and the six day colours are written here. The result is saveUser's, false when the save fails or
// no user file is current.
bool SettingsWindowModel::commit()
{
    UserRecord& r = session.store.record;
    SettingsStore& store = session.platform.settings;

    if (SettingsChanged)
        session.RedrawAfterSettings = true;

    ProgramSettings next = session.settings;
    for (size_t i = 0; i < switches().size(); ++i)
        *next.flag(QLatin1String(switches()[i].key)) = boxes_[i];
    next.StartOblibeneho = option3_;
    ProgramSettings::writeBool(store, QStringLiteral("StartOblibeneho"), next.StartOblibeneho);

    for (int k = 1; k <= 5; ++k)
        r.ShiftColors[size_t(k)] = int32_t(PaletteColors[size_t(k)]);

    next.colors = DayColorsEdit;
    for (int i = 0; i < DayColors::Count; ++i)
        ProgramSettings::writeColor(store, QLatin1String(dayColorKeys[i]), DayColorsEdit[i]);

    // Unchanged texts keep their bytes as read.
    for (int k = 1; k <= 5; ++k) {
        // Names are compared after trimming, so a name that changed only in surrounding spaces
        // keeps its stored bytes.
        const QString name = ShiftNamesEdit[size_t(k)].trimmed();
        if (name != r.ShiftNames[size_t(k)].text())
            r.ShiftNames[size_t(k)].set(name);
    }

    for (int set = 0; set <= 1; ++set) {
        r.IrregularColors[size_t(set)] = int32_t(IrregularColorsEdit[size_t(set)]);
        for (int slot = 1; slot <= 20; ++slot) {
            const QString date = irregularDate(slot, set).trimmed();
            FixedText<6>& stored = r.IrregularDates[size_t(slot * 2 + set)];
            if (date != stored.text())
                stored.set(date);
        }
        // Compared trimmed, but a changed set name is stored as typed.
        const QString& name = IrregularSetNamesEdit[size_t(set)];
        if (name.trimmed() != r.IrregularSetNames[size_t(set)].text())
            r.IrregularSetNames[size_t(set)].set(name);
    }

    session.applySettings(next);
    return session.saveUser();
}

// Returns the help text for a label, or an empty text for any other label. editModeAtOpening 1
// picks the 1 - 24 hour range sentence; any other value picks 1 - 16.
QString settingsHelpText(const QString& label, int editModeAtOpening)
{
    if (label == u"Label1_1")
        return QStringLiteral("Zde si můžete nastavit pracovní dobu, pokud je jiná během týdne a "
                              "jiná přes sobotu a neděli ");
    if (label == u"Label5")
        return QStringLiteral("Zde si můžete nastavit vlastní barevnou paletu pro kalendář s "
                              "nepřetržitým provozem.  ")
            + QStringLiteral("Pro různé směny nelze použít stejnou barevu z palety. Pro každého "
                             "uživatele lze nastavit vlastní barevná paleta. ");
    if (label == u"Label6")
        return QStringLiteral("Zde si můžete nastavit vlastní barevnou paletu pro zobrazení "
                              "některých dnů v týdny (sobota a neděle) a dále pro dny označené "
                              "jako státní svátek.")
            + QStringLiteral("Tato barevná paleta je pro všechny uživatele společná, jako i pro "
                             "nepřetržitý provoz. ");
    if (label == u"Label1_15")
        return QStringLiteral("Zde si můžete nastavit vlastní délku pracovní doby. Lomvida má "
                              "jednu pracovní dobu, nepřetržité provozy každý svou.")
            + QStringLiteral(" Nepřetržité provozy mají možnost zadat i rozdílné délky pracovní "
                             "doby o sobotách a nedělích. Čas můžete nastavit i desetinách "
                             "hodiny. (např. 7.25).  ")
            + QStringLiteral(" Desetinné místo oddělujte tečkou!")
            + (editModeAtOpening == 1 ? QStringLiteral(" Rozsah nastavení je 1 - 24 hod.")
                                      : QStringLiteral(" Rozsah nastavení je 1 - 16 hod."));
    if (label == u"Label12")
        return QStringLiteral("Zde si můžete nastavit parametry pro Lomvida. Tyto parametry jsou "
                              "individuální pro každého uživatele zvlášť.")
            + QStringLiteral("Dále si můžete nastavit pravidelně opakující se termíny, vždy jeden "
                             "v kalendářním měsíci a také nepravidelné termíny ve dvou sadách ")
            + QStringLiteral(" po dvaceti termínech. Můžete si zadat jejich název i barevné "
                             "označení");
    if (label == u"Label13")
        return QStringLiteral("Zde si můžete nastavit parametry pro kalendář nepřetržitého "
                              "provozu. Tyto parametry jsou individuální pro každého uživatele "
                              "zvášť.");
    if (label == u"Label14")
        return QStringLiteral("Zde si můžete nastavit který uživatel bude označen jako oblíbený. "
                              "Takto označený uživatel se může objevit hned při zapnutí programy, "
                              "nebo jej lze volat pomocí ikony na hlavím panelu. ");
    if (label == u"Label15")
        return QStringLiteral("Poklikem na jednu položku seznamu uživateů si vyberete tu, kerá "
                              "bude napříště označená jako oblíbený uživatel. Změnu provedete "
                              "opětovým poklikem na novou položku.  ");
    if (label == u"Label18")
        return QStringLiteral("V záhlaví tištěného pracovního nebo nepřetržitého kalendáře je "
                              "uvedeno jméno, které odpovídá jménu nastaveného uživatele. Zde si, "
                              "pro potřebu tisku, můžete toto jméno upravit.    ");
    if (label == u"Label24")
        return QStringLiteral("Vlastní NEPRAVIDELNÉ termíny. Můžete zadat vlastní název, barevné "
                              "označení a až 20 termínů ve tvaru d.m. Termíny můžou být "
                              "napřeskáčku. ");
    return {};
}
