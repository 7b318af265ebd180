/*
 * Builds the two hours panels of the settings window: one with a single daily working-week field,
 * and one with four shift fields for weekdays and four for weekends. hoursField makes every field,
 * fills it from the model's HoursEdit slot and sends each edit back through setHoursText, so the
 * model always holds what is typed. On OK a panel asks the model to commit. With no refusal the
 * panel closes. A refusal keeps it open, shows the refusal's message, puts the stored text back
 * into the refused field and selects it for retyping.
 */
#include "ui/settings/HoursPanels.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "platform/gui/Dialogs.h"
#include "ui/settings/HoursField.h"
#include "ui/settings/Place.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {
// `field` is the model slot: 0 is the working-week field and 1 to 8 are the shift fields, so one
// HoursEdit array serves both panels. The lambda keeps a reference to the model, so the model must
// live as long as the field can emit.
HoursField* hoursField(
    QWidget* parent, const QString& name, QRect place, SettingsWindowModel& model, int field)
{
    HoursField* edit = placed<HoursField>(parent, name, place);
    // The text is set before the connect, so filling the field does not echo back into
    // setHoursText.
    edit->setText(model.HoursEdit[size_t(field)]);
    QObject::connect(edit, &QLineEdit::textChanged, edit,
        [&model, field](const QString& text) { model.setHoursText(field, text); });
    return edit;
}

// Index 0 is empty so that shift numbers 1 to 4 index directly. For the weekend row i = 7,
// ordinals[7 - 4] is "třetí".
const char* const ordinals[5] = { nullptr, "první", "druhou", "třetí", "čtvrtou" };
}

WorkingWeekHoursPanel::WorkingWeekHoursPanel(SettingsHost& host)
    : SettingsPanel(host)
{
    setObjectName(QStringLiteral("PracovniDobaPanel"));
    setProperty("helpChapter", QStringLiteral("pracovni-doba"));
    QGroupBox* frame = placed<QGroupBox>(this, QStringLiteral("Frame2"), QRect(20, 16, 594, 80),
        QStringLiteral(" Rovnoměrná pracovní doba "));
    placed<QLabel>(frame, QStringLiteral("Label7"), QRect(20, 36, 170, 24),
        QStringLiteral("Denní pracovní doba:"));
    // Slot 0 is the working-week figure.
    text1_ = hoursField(frame, QStringLiteral("Text1"), QRect(196, 34, 70, 26), host.model, 0);
    placed<QLabel>(
        frame, QStringLiteral("Label8"), QRect(276, 36, 200, 24), QStringLiteral(" max. 16 hod."));
    helpLabel(this, QStringLiteral("Label1_15"), QRect(20, 110, 594, 120),
        settingsHelpText(QStringLiteral("Label1_15"), host.session.EditMode));

    QPushButton* ok = placed<QPushButton>(this, QStringLiteral("CommPracovniDobaOK"),
        QRect(398, 290, 100, 28), QStringLiteral("&OK"));
    QPushButton* close = placed<QPushButton>(this, QStringLiteral("CommPracovniDobaZavrit"),
        QRect(514, 290, 100, 28), QStringLiteral("&Zavřít"));
    connect(ok, &QPushButton::clicked, this, &WorkingWeekHoursPanel::confirm);
    // What was typed stays in the field for the next opening.
    connect(close, &QPushButton::clicked, this, &CoverPanel::closePanel);
}

// commitWorkHours returns an empty value when it accepts and a refusal otherwise.
void WorkingWeekHoursPanel::confirm()
{
    const auto refusal = host().model.commitWorkHours();
    if (!refusal) {
        closePanel();
        return;
    }
    host().dialogs().message(window(), refusal->message, MessageIcon::Information);
    // This setText is made after the connect, so it also writes storedText back into the model
    // through setHoursText, and the field and the model agree again.
    text1_->setText(refusal->storedText);
    text1_->setFocus();
    text1_->selectAll();
}

ShiftHoursPanel::ShiftHoursPanel(SettingsHost& host)
    : SettingsPanel(host)
{
    setObjectName(QStringLiteral("NepretrzitaPracovniDobaPanel"));
    setProperty("helpChapter", QStringLiteral("pracovni-doba"));
    SettingsWindowModel& model = host.model;
    QGroupBox* weekdays = placed<QGroupBox>(this, QStringLiteral("Frame3"), QRect(10, 4, 614, 122),
        QStringLiteral(" Pracovní doba v nepretržitém provoze "));
    static const char* const weekdayRows[5]
        = { nullptr, "Denní pracovní doba pro první směnu", "Denní pracovní doba pro druhou směnu",
              "Denní pracovní doba pro třetí směnu", "Denní pracovní doba pro čtvrtou směnu" };
    // Weekday rows are 24 px apart. i = 1 gives y 22 and i = 4 gives y 94.
    for (int i = 1; i <= 4; ++i) {
        const int y = 22 + (i - 1) * 24;
        placed<QLabel>(weekdays, QStringLiteral("Label10_%1").arg(i), QRect(16, y, 330, 22),
            QString::fromUtf8(weekdayRows[i]));
        // Weekday shift i uses model slot i (1 to 4), and text2_ is indexed the same way, which
        // leaves text2_[0] unused.
        text2_[size_t(i)] = hoursField(
            weekdays, QStringLiteral("Text2_%1").arg(i), QRect(356, y, 64, 22), model, i);
        placed<QLabel>(weekdays, QStringLiteral("Label11_%1").arg(i), QRect(428, y, 150, 22),
            QStringLiteral(" max. 24 hod."));
    }
    helpLabel(this, QStringLiteral("Label1_1"), QRect(12, 130, 612, 20),
        settingsHelpText(QStringLiteral("Label1_1"), host.session.EditMode));
    check7_ = placed<QCheckBox>(this, QStringLiteral("Check7"), QRect(12, 150, 600, 22),
        QStringLiteral("Rozdílná pracovní doba o víkendech"));

    weekend_ = placed<QGroupBox>(this, QStringLiteral("Frame6"), QRect(10, 172, 614, 116),
        QStringLiteral(" Víkendová pracovní doba v nepretržitém provoze "));
    // Weekend rows are 23 px apart. i = 5 gives y 22 and i = 8 gives y 91.
    for (int i = 5; i <= 8; ++i) {
        const int y = 22 + (i - 5) * 23;
        placed<QLabel>(weekend_, QStringLiteral("Label10_%1").arg(i), QRect(16, y, 330, 22),
            QStringLiteral("Pracovní doba pro %1 směnu: sobota a neděle")
                .arg(QString::fromUtf8(ordinals[i - 4])));
        // Weekend shifts 1 to 4 use model slots 5 to 8.
        text2_[size_t(i)] = hoursField(
            weekend_, QStringLiteral("Text2_%1").arg(i), QRect(356, y, 64, 22), model, i);
        placed<QLabel>(weekend_, QStringLiteral("Label11_%1").arg(i), QRect(428, y, 150, 22),
            QStringLiteral(" max. 24 hod."));
    }
    // setChecked does not emit clicked, so the model is not told about this initial state. That is
    // why the weekend frame is enabled by hand on the next line.
    check7_->setChecked(model.weekendHoursDiffer());
    enableWeekend(check7_->isChecked());
    // Only the user's clicks reach clickWeekendHoursDiffer, and each click also enables or
    // disables the weekend frame.
    connect(check7_, &QCheckBox::clicked, this, [this, &model](bool on) {
        model.clickWeekendHoursDiffer(on);
        enableWeekend(on);
    });

    QPushButton* ok = placed<QPushButton>(
        this, QStringLiteral("CommandPracDobaOK"), QRect(398, 296, 100, 28), QStringLiteral("&OK"));
    QPushButton* close = placed<QPushButton>(
        this, QStringLiteral("Command2"), QRect(514, 296, 100, 28), QStringLiteral("&Zavřít"));
    connect(ok, &QPushButton::clicked, this, &ShiftHoursPanel::confirm);
    connect(close, &QPushButton::clicked, this, &CoverPanel::closePanel);
}

void ShiftHoursPanel::enableWeekend(bool on)
{
    // Disabling the group box also disables the four weekend fields inside it.
    weekend_->setEnabled(on);
}

void ShiftHoursPanel::confirm()
{
    // Fields before a refused one stay stored.
    const auto refusal = host().model.commitShiftHours();
    if (!refusal) {
        closePanel();
        return;
    }
    host().dialogs().message(window(), refusal->message, MessageIcon::Information);
    // refusal->field is a model slot, so it indexes text2_ directly. Slot 6, for example, is the
    // second weekend field.
    HoursField* field = text2_[size_t(refusal->field)];
    field->setText(refusal->storedText);
    field->setFocus();
    field->selectAll();
}
