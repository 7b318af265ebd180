/*
 * Builds the settings window's two appointment panels: a regular one with one day per month, and
 * an irregular one with dated fields, a name and a colour for one set. Each panel owns an editor
 * created from the session (and, for the irregular one, the window model's working copies). Every
 * widget change goes to the editor first, then refresh() rewrites all widgets from the editor's
 * state. Text is rewritten only when it differs and with signals blocked, so refresh never sends a
 * field's text back to the editor. openFor() reloads the editor before showing the panel, and OK
 * closes the panel only when the editor reports success.
 */
#include "ui/settings/AppointmentPanels.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/DayMonthField.h"
#include "ui/common/EditorPrompts.h"
#include "ui/common/WeekdayLabel.h"
#include "ui/settings/Place.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// The buttons in the bottom right corner of a panel of `size`, from the right.
QRect cornerButton(QSize size, int fromRight)
{
    // Buttons are 80 wide with an 8 gap, kept 12 from the right and bottom edges. Example: a width
    // of 640 gives x = 548 for fromRight 0 and x = 460 for fromRight 1, ending 8 before the first.
    constexpr int width = 80, height = 25, gap = 8;
    return QRect(size.width() - 12 - (fromRight + 1) * width - fromRight * gap,
        size.height() - 12 - height, width, height);
}

// Leaves an unchanged field alone, so refresh does not rewrite the text the user is typing.
void setText(DayMonthField* field, const QString& text)
{
    if (field->text() != text) {
        // The blocker lasts to the end of the block, so this write does not reach the textChanged
        // handler and the editor.
        const QSignalBlocker quiet(field);
        field->setText(text);
    }
}
}

RegularAppointmentPanel::RegularAppointmentPanel(SettingsHost& host)
    : SettingsPanel(host)
{
    setObjectName(QStringLiteral("RegularAppointmentPanel"));
    // The editor works on the store's record for the shown year and today, and asks its questions
    // through the host's dialogs.
    editor_ = std::make_unique<RegularAppointmentEditor>(
        RegularAppointmentEditor::Context { host.session.store.record, host.session.shownYear(),
            host.session.today(), promptsThrough(host.dialogs(), host.window) });
    // The cover area's size places the corner buttons.
    const QSize size = coverArea().size();

    const DayMonthField::Options dayField { 2, true, true };
    // The months fill three columns of four rows. Example: m = 7 gives column 1 and row 2, so x =
    // 224 and y = 88.
    for (int m = 1; m <= 12; ++m) {
        const int column = (m - 1) / 4;
        const int row = (m - 1) % 4;
        const int x = 24 + column * 200;
        const int y = 20 + row * 34;
        auto* month = placed<QLabel>(this, QStringLiteral("LabelMesic_%1").arg(m),
            QRect(x, y, 72, 24), RegularAppointmentEditor::monthName(m));
        month->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Indices 1..12 match month numbers, and slot 0 of the 13-slot arrays stays empty.
        fields_[m] = placed<DayMonthField>(
            this, QStringLiteral("Text3_%1").arg(m), QRect(x + 80, y, 34, 24), dayField);
        hints_[m] = placed<QLabel>(
            this, QStringLiteral("Label11_%1").arg(m), QRect(x + 120, y, 76, 24), QString());
        // A typed day can change what the editor shows elsewhere, so every field and hint is
        // rewritten after each edit.
        connect(fields_[m], &QLineEdit::textChanged, this, [this, m](const QString& text) {
            editor_->setText(m, text);
            refresh();
        });
    }
    auto* caption = placed<QLabel>(this, QStringLiteral("LabelDenVTydnu"), QRect(24, 168, 96, 26),
        QStringLiteral("Den v týdnu"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    weekday_ = placed<WeekdayLabel>(this, QStringLiteral("Label8"), QRect(128, 166, 240, 28));

    // Both boxes react to clicked, not toggled, so setChecked in refresh does not call back into
    // the editor.
    check20_ = placed<QCheckBox>(this, QStringLiteral("Check20"), QRect(24, 210, 420, 24),
        QStringLiteral("Zobrazit nastavený termín na panelu"));
    check21_ = placed<QCheckBox>(this, QStringLiteral("Check21"), QRect(24, 238, 420, 24),
        QStringLiteral("Upozornit na termín po spuštění programu"));
    connect(check20_, &QCheckBox::clicked, this, [this](bool on) {
        editor_->setCheck20(on);
        refresh();
    });
    connect(check21_, &QCheckBox::clicked, this, [this](bool on) {
        editor_->setCheck21(on);
        refresh();
    });

    // From the right: close, OK, then the button that calls ComNove_Termin.
    auto* close = placed<QPushButton>(
        this, QStringLiteral("ComZrusit_Termin"), cornerButton(size, 0), QStringLiteral("&Zavřit"));
    ok_ = placed<QPushButton>(
        this, QStringLiteral("ComOK_Termin"), cornerButton(size, 1), QStringLiteral("&OK"));
    nove_ = placed<QPushButton>(
        this, QStringLiteral("ComNove_Termin"), cornerButton(size, 2), QStringLiteral("&Nové"));
    connect(nove_, &QPushButton::clicked, this, [this] {
        editor_->ComNove_Termin();
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // refresh runs before the panel may close, so the widgets match the editor whether or not
        // the save worked.
        const bool stored = editor_->ComOK_Termin();
        refresh();
        if (stored)
            closePanel();
    });
    // The days typed stay in the fields while the window is open; nothing is stored.
    connect(close, &QPushButton::clicked, this, &CoverPanel::closePanel);

    // The panel is filled once at construction for the current EditMode, and openFor fills it
    // again each time it opens.
    editor_->NactiTerminy(host.session.EditMode);
    refresh();
}

RegularAppointmentPanel::~RegularAppointmentPanel() = default;

// The argument is not used; the calendar comes from the session's EditMode.
void RegularAppointmentPanel::openFor(int)
{
    editor_->NactiTerminy(host().session.EditMode);
    refresh();
    openPanel();
}

// The editor holds all state; this only copies it into the widgets, including which controls are
// enabled.
void RegularAppointmentPanel::refresh()
{
    const RegularAppointmentEditor& e = *editor_;
    for (int m = 1; m <= 12; ++m) {
        setText(fields_[m], e.text(m));
        hints_[m]->setText(e.rangeHint(m));
    }
    weekday_->setWeekday(e.weekday());
    // Both check boxes follow the same single switch from the editor.
    check20_->setEnabled(e.checksEnabled());
    check21_->setEnabled(e.checksEnabled());
    check20_->setChecked(e.check20());
    check21_->setChecked(e.check21());
    ok_->setEnabled(e.okEnabled());
    nove_->setEnabled(e.noveEnabled());
}

IrregularAppointmentPanel::IrregularAppointmentPanel(SettingsHost& host)
    : SettingsPanel(host)
{
    setObjectName(QStringLiteral("IrregularAppointmentPanel"));
    SettingsWindowModel& model = host.model;
    // The editor gets the model's working copies of dates, colours, set names, the edited set and
    // the changed flag, so its edits land in the window's copies.
    editor_ = std::make_unique<IrregularAppointmentEditor>(
        IrregularAppointmentEditor::Context { host.session.store.record, model.IrregularDatesEdit,
            model.IrregularColorsEdit, model.IrregularSetNamesEdit, model.EditedSet,
            model.SettingsChanged, host.session.shownYear(), host.session.today(),
            promptsThrough(host.dialogs(), host.window) });
    const QSize size = coverArea().size();

    // The help text depends on the session's EditMode.
    helpLabel(this, QStringLiteral("Label24"), QRect(16, 8, size.width() - 32, 36),
        settingsHelpText(QStringLiteral("Label24"), host.session.EditMode));

    swatch_
        = placed<ColorSwatch>(this, QStringLiteral("Label30"), QRect(16, 56, 200, 28), QString());
    // The button paints its choice into the swatch, and the lock it is given comes from the host.
    colorButton_ = new ColorButton(host.dialogs(), QStringLiteral("Nastavit barvu"), swatch_, this);
    colorButton_->setObjectName(QStringLiteral("ComNepravBarva"));
    colorButton_->setGeometry(224, 56, 120, 28);
    colorButton_->setLock(&host.lock);
    // refresh then recolours the swatch from the editor.
    connect(colorButton_, &ColorButton::colorChosen, this, [this](quint32 color) {
        editor_->pickColor(color);
        refresh();
    });

    placed<QLabel>(this, QStringLiteral("LabelNazev"), QRect(370, 44, 250, 20),
        QStringLiteral("Vlastní název pro termín [max. 15 ]"));
    name_ = placed<DayMonthField>(this, QStringLiteral("Text6"), QRect(370, 64, 160, 24),
        DayMonthField::Options { 15, false, true });
    // The swatch's caption follows the typed name at once, with no refresh.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        editor_->setName(text);
        swatch_->setText(text);
    });

    auto* caption = placed<QLabel>(this, QStringLiteral("LabelDenVTydnu"), QRect(16, 92, 96, 26),
        QStringLiteral("Den v týdnu"));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    weekday_ = placed<WeekdayLabel>(this, QStringLiteral("Label23"), QRect(112, 90, 240, 28));

    placed<QLabel>(this, QStringLiteral("LabelTvar"), QRect(16, 124, 250, 20),
        QStringLiteral("Data termínů ve tvaru  d.m."));
    const DayMonthField::Options dateField { 6, false, false };
    // Fields run down columns of five. Example: i = 7 gives column 1 and row 1, so x = 166 and y =
    // 174. Slot 0 of each array stays empty.
    for (int i = 1; i <= IrregularAppointmentEditor::Fields; ++i) {
        const int column = (i - 1) / 5;
        const int row = (i - 1) % 5;
        const int x = 16 + column * 150;
        const int y = 146 + row * 28;
        fields_[i] = placed<DayMonthField>(
            this, QStringLiteral("Text4_%1").arg(i), QRect(x, y, 76, 24), dateField);
        connect(fields_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            editor_->setText(i, text);
            refresh();
        });
        // Each date field has its own clear button just to its right.
        clears_[i] = placed<QPushButton>(this, QStringLiteral("CommVymazatData_%1").arg(i),
            QRect(x + 80, y, 26, 24), QStringLiteral(" X "));
        connect(clears_[i], &QPushButton::clicked, this, [this, i] {
            editor_->clearField(i);
            refresh();
        });
    }

    auto* close = placed<QPushButton>(this, QStringLiteral("ComZavriNepravidelne"),
        cornerButton(size, 0), QStringLiteral("&Zavřít"));
    ok_ = placed<QPushButton>(
        this, QStringLiteral("ComOKNepravidelne"), cornerButton(size, 1), QStringLiteral("&OK"));
    // The reset button takes only the right end of the third corner slot. Example: a width of 640
    // gives a slot from 372 to 451, so the button spans 425..451, 27 wide.
    QRect resetPlace = cornerButton(size, 2);
    resetPlace.setLeft(resetPlace.right() - 26);
    auto* reset = placed<QPushButton>(
        this, QStringLiteral("CommVymazatNepravidelny_0"), resetPlace, QStringLiteral(" X "));
    connect(reset, &QPushButton::clicked, this, [this] {
        editor_->reset();
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        const IrregularAppointmentEditor::Outcome outcome = editor_->accept();
        refresh();
        // A closed outcome closes the panel. Otherwise focus 0 points at the name, a positive
        // focus selects that date field, and a negative focus moves nothing.
        if (outcome.closed) {
            closePanel();
        } else if (outcome.focus == 0) {
            name_->setFocus();
        } else if (outcome.focus > 0) {
            fields_[outcome.focus]->setFocus();
            fields_[outcome.focus]->selectAll();
        }
    });
    // Dates and colour are in the working copies already; the typed name is not taken.
    connect(close, &QPushButton::clicked, this, &CoverPanel::closePanel);
    refresh();
}

IrregularAppointmentPanel::~IrregularAppointmentPanel() = default;

void IrregularAppointmentPanel::openFor(int set)
{
    // The editor loads the chosen set first, and the name is then copied out of it.
    editor_->open(set);
    {
        // Blocked so that loading the name does not call setName on the editor again.
        const QSignalBlocker quiet(name_);
        name_->setText(editor_->name());
    }
    // Set here by hand because the blocked handler does not update the swatch.
    swatch_->setText(editor_->name());
    refresh();
    openPanel();
}

void IrregularAppointmentPanel::refresh()
{
    const IrregularAppointmentEditor& e = *editor_;
    for (int i = 1; i <= IrregularAppointmentEditor::Fields; ++i) {
        setText(fields_[i], e.text(i));
        // Each date field is marked light red as the editor reports it.
        fields_[i]->setLightRed(e.lightRed(i));
        clears_[i]->setEnabled(e.clearEnabled(i));
    }
    // The name and swatch are rewritten only when the editor's name differs, for example after
    // reset.
    if (name_->text() != e.name()) {
        const QSignalBlocker quiet(name_);
        name_->setText(e.name());
        swatch_->setText(e.name());
    }
    swatch_->setColor(e.color());
    weekday_->setWeekday(e.weekday());
    ok_->setEnabled(e.okEnabled());
}
