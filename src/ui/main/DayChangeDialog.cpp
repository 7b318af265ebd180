/*
 * Builds the modal window in which one date gets another worked shift. It shows the date and its
 * planned shift, five radio buttons with colour swatches, a note field and OK/Cancel. Button ids
 * equal the shift kinds 1..5, so chosenKind reads the kind straight from the group. OK runs
 * confirm, which passes the kind and the note to the caller's commit. The dialog closes only when
 * commit returns an empty text.
 */
#include "ui/main/DayChangeDialog.h"

#include "platform/gui/Dialogs.h"
#include "store/Database.h"
#include "ui/aux/Artwork.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/Fonts.h"
#include "ui/main/YearGridAccessible.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DayChangeDialog::DayChangeDialog(QDate date, int plannedKind, const std::array<Shift, 6>& shifts,
    int chosenKind, const QString& note, Dialogs& dialogs, Commit commit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , dialogs_(dialogs)
    , commit_(std::move(commit))
{
    setObjectName(QStringLiteral("FormZmenaDne"));
    setProperty("helpChapter", QStringLiteral("zmeny-smen"));
    setWindowTitle(QStringLiteral("Změna směny v jednom dni"));
    setWindowIcon(programIcon());
    setFont(arialPointFont(9));

    auto* day = new QLabel(longCzechDate(date), this);
    day->setObjectName(QStringLiteral("LabelDatum"));
    QFont bold = font();
    bold.setBold(true);
    day->setFont(bold);
    // A planned kind outside 1..5 means no planned shift.
    const QString plannedName = plannedKind >= 1 && plannedKind <= 5
        ? shifts[std::size_t(plannedKind)].name.trimmed()
        : QStringLiteral("bez směny");
    auto* planned = new QLabel(QStringLiteral("Podle plánu: ") + plannedName, this);
    planned->setObjectName(QStringLiteral("LabelPlan"));

    auto* choice = new QGroupBox(QStringLiteral("Odpracováno"), this);
    auto* grid = new QGridLayout(choice);
    group_ = new QButtonGroup(this);
    for (int k = 1; k <= 5; ++k) {
        const Shift& shift = shifts[std::size_t(k)];
        auto* swatch = new ColorSwatch(QString(), choice);
        swatch->setColor(shift.color);
        swatch->setFixedSize(20, 16);
        auto* option = new QRadioButton(shift.name.trimmed(), choice);
        option->setObjectName(QStringLiteral("OptionZmena_%1").arg(k));
        group_->addButton(option, k);
        options_[std::size_t(k)] = option;
        grid->addWidget(swatch, k - 1, 0);
        grid->addWidget(option, k - 1, 1);
    }
    grid->setColumnStretch(1, 1);
    // The preset prefers the day's current change and falls back to the plan. For example,
    // chosenKind 0 with plannedKind 2 checks option 2; with neither in range, no option is
    // checked.
    const int preset = chosenKind >= 1 && chosenKind <= 5 ? chosenKind : plannedKind;
    if (preset >= 1 && preset <= 5)
        options_[std::size_t(preset)]->setChecked(true);

    note_ = new QLineEdit(note, this);
    note_->setObjectName(QStringLiteral("TextPoznamka"));
    note_->setPlaceholderText(QStringLiteral("např. výměna s kolegou"));
    note_->setClearButtonEnabled(true);
    auto* noteLabel
        = new QLabel(QStringLiteral("&Poznámka [max. %1 znaků]:").arg(DayChangeNoteLength), this);
    noteLabel->setBuddy(note_);

    QHBoxLayout* buttons
        = okCancelRow(this, ok_, QStringLiteral("ComOKZmena"), QStringLiteral("ComZrusitZmena"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(day);
    layout->addWidget(planned);
    layout->addWidget(choice);
    layout->addWidget(noteLabel);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    // SetFixedSize gives the window exactly the layout's size hint, so it can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &DayChangeDialog::confirm);
    // Focus starts on the preset option when there is one.
    if (QAbstractButton* checked = group_->checkedButton())
        checked->setFocus(Qt::OtherFocusReason);
}

int DayChangeDialog::chosenKind() const
{
    // checkedId is -1 when nothing is checked; any id below 1 reads as 0.
    return group_->checkedId() >= 1 ? group_->checkedId() : 0;
}

void DayChangeDialog::confirm()
{
    // With no shift chosen, a message is shown and the dialog stays open.
    if (chosenKind() == 0) {
        dialogs_.message(this, QStringLiteral("Vyberte směnu, která se v tento den odpracuje."),
            MessageIcon::Exclamation);
        return;
    }
    const QString problem = commit_(chosenKind(), note_->text());
    if (!problem.isEmpty()) {
        dialogs_.message(this, problem, MessageIcon::Exclamation);
        // After a refusal the dialog stays open and focus moves to the note field.
        note_->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}
