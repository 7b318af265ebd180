/*
 * Builds a fixed-size modal dialog that asks for a user name in one of three modes and passes a
 * name that clears its checks to the caller's commit callback. The constructor lays out a label, a
 * line edit capped at UserStore::NameWidth characters, and the OK and close buttons. OK stays
 * disabled after each show until the text changes. ComOKJmeno checks the trimmed text in a fixed
 * order: not empty, not already among the store's names ignoring case, accepted by
 * userNameProblem, and in Rename mode confirmed by a Yes/No question. The dialog closes only when
 * commit returns true; each refusal shows a message through Dialogs and puts the focus back in the
 * text box.
 */
#include "ui/main/NameDialog.h"

#include "core/UserStore.h"
#include "platform/gui/Dialogs.h"
#include "ui/aux/Artwork.h"
#include "ui/common/Fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The dialog keeps references to store and dialogs, so both must outlive it. Commit is moved in
// and may be empty; with an empty commit, OK never accepts.
NameDialog::NameDialog(Mode mode, const QString& selectedEntry, const UserStore& store,
    Dialogs& dialogs, Commit commit, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , mode_(mode)
    , store_(store)
    , dialogs_(dialogs)
    , commit_(std::move(commit))
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(titleFor(mode));
    setWindowIcon(programIcon());
    setFont(arialPointFont(9));
    // 4710 x 1515 twips.
    setFixedSize(314, 101);

    auto* label = new QLabel(QStringLiteral("Zadejte jméno   [max. 30 znaků]"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(10, 8, 294, 18);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // Caps typing at the store's name width, so no name longer than a stored entry can be entered.
    text1_->setMaxLength(UserStore::NameWidth);
    text1_->setGeometry(10, 28, 294, 24);
    QPalette white = text1_->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    text1_->setPalette(white);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ComOKJmeno"));
    ok_->setGeometry(110, 64, 94, 28);
    ok_->setDefault(true);
    // Disabled until the first edit; showEvent disables it again on every show.
    ok_->setEnabled(false);

    auto* close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("Command2"));
    close->setGeometry(210, 64, 94, 28);
    close->setAutoDefault(false);

    // The prefilled text is set before textChanged is connected, so it does not enable OK.
    // selectAll makes the first keystroke replace the old name. oldName_ stays empty in the other
    // modes.
    if (mode == Rename) {
        oldName_ = selectedEntry.trimmed();
        text1_->setText(oldName_);
        text1_->selectAll();
    }
    // Any change enables OK, also a change to an empty text.
    connect(text1_, &QLineEdit::textChanged, ok_, [this] { ok_->setEnabled(true); });
    connect(ok_, &QPushButton::clicked, this, &NameDialog::ComOKJmeno);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString NameDialog::titleFor(Mode mode)
{
    // A value outside the three cases falls through to an empty title.
    switch (mode) {
    case NewUser:
        return QStringLiteral("Jméno nového uživatele");
    case Rename:
        return QStringLiteral("Editace jména uživatele");
    case SaveAsNew:
        return QStringLiteral("Uložit uživalele jako");
    }
    return {};
}

void NameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Resets OK on each show, so a dialog shown again needs a fresh edit before OK can be pressed.
    ok_->setEnabled(false);
    text1_->setFocus();
}

void NameDialog::refuse(const QString& text)
{
    dialogs_.message(this, text, MessageIcon::Exclamation);
    text1_->setFocus();
}

void NameDialog::ComOKJmeno()
{
    // The trimmed text is both checked and committed: "  Anna " is stored as "Anna".
    const QString name = text1_->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Není zadáno žádné jméno. Program nedovolí uložit tuto položku. "));
        return;
    }
    const QString lower = name.toLower();
    // Bounded by both UserCount and the list size so that a count above the list length never
    // indexes past its end. Both sides are trimmed and lowercased, so "anna" matches " Anna". In
    // Rename mode the entry being renamed is in the list too, so a name equal to it ignoring case
    // is refused.
    for (int i = 0; i < store_.UserCount && i < store_.UserNames.size(); ++i) {
        if (store_.UserNames[i].trimmed().toLower() == lower) {
            refuse(QStringLiteral(
                "Toto jméno se již v seznamu nachází. Program nedovolí uložit tuto položku. "));
            return;
        }
    }
    // The name becomes a file name in the data folder: nothing may leave it.
    const QString problem = userNameProblem(name);
    // A non-empty result is the text to show; it is passed to the user unchanged.
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    if (mode_ == Rename) {
        // No is the default answer, so pressing Enter keeps the old name and the dialog stays
        // open.
        const MessageResult answer = dialogs_.message(this,
            QStringLiteral("Opravdu chcete položku > ") + oldName_
                + QStringLiteral(" < přejmenovat? "),
            MessageIcon::Information, MessageButtons::YesNo, MessageResult::No);
        if (answer != MessageResult::Yes)
            return;
    }
    // A false or missing commit leaves the dialog open with the text kept, so the user can correct
    // it.
    if (commit_ && commit_(name))
        accept();
    else
        text1_->setFocus();
}
