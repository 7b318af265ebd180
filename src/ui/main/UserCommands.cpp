/*
 * Owns the user list Combo2 and runs the user commands around it: picking a user, the favourite,
 * new, save as new, rename, delete and rereading the list. Every change of the current entry ends
 * in userSwitch, which asks Session::switchUser and reports through userShown. Refills and
 * selections made by code block the combo's signals and call userSwitch themselves, so each switch
 * runs once with the chosen saveOnLeave. Create, rename and delete go through Session and show its
 * refusal or a fallback sentence. On success they refill the list from the UserStore, select the
 * affected user and emit signals that tell the window what to redraw.
 */
#include "ui/main/UserCommands.h"

#include <algorithm>

#include <QFileInfo>

#include "core/Session.h"
#include "platform/gui/Dialogs.h"
#include "ui/common/Fonts.h"
#include "ui/common/Twips.h"

#include <QComboBox>

// The QObject parent is the window, so this object is deleted with it; the combo box belongs to
// listParent.
UserCommands::UserCommands(Session& session, QWidget* window, QWidget* listParent)
    : QObject(window)
    , session_(session)
    , window_(window)
    , userList_(new QComboBox(listParent))
{
    userList_->setObjectName(QStringLiteral("Combo2"));
    userList_->setEditable(false);
    userList_->setInsertPolicy(QComboBox::NoInsert);
    userList_->setFont(arialPointFont(9, true));
    userList_->setToolTip(QStringLiteral("Seznam uživatelů"));
    userList_->setAccessibleName(QStringLiteral("Seznam uživatelů"));
    userList_->setFixedWidth(twipsToPixelsRounded(2295));
    userList_->setMaxVisibleItems(20);
    // A pick made by the user switches with saving on leave; picks made by code arrive blocked and
    // go through selectPosition.
    connect(userList_, &QComboBox::currentIndexChanged, this,
        [this](int index) { userSwitch(index, true); });
}

// Adds at most UserCount entries, and no more than the names present. It leaves no entry selected
// and emits nothing, so a caller must select afterwards for a user to be shown.
void UserCommands::FillUserList()
{
    const QSignalBlocker blocker(userList_);
    userList_->clear();
    const UserStore& store = session_.store;
    for (int i = 0; i < store.UserCount && i < store.UserNames.size(); ++i) {
        userList_->addItem(store.UserNames[i]);
        // Read without the blanks that pad the stored name.
        userList_->setItemData(i, store.UserNames[i].trimmed(), Qt::AccessibleTextRole);
    }
    userList_->setCurrentIndex(-1);
}

// Positions outside the list are ignored, including -1 from positionOf when a name is not found.
void UserCommands::selectPosition(int position, bool saveOnLeave)
{
    if (position < 0 || position >= userList_->count())
        return;
    {
        const QSignalBlocker blocker(userList_);
        // Blocked so that the signal handler does not run a second switch with saveOnLeave true.
        userList_->setCurrentIndex(position);
    }
    // Selecting the selected entry again still runs the switch.
    userSwitch(position, saveOnLeave);
}

// Keeps the shown name across the reread. When that name is gone, findText gives -1 and max turns
// it into 0, so the first user is shown.
void UserCommands::readListAgain()
{
    const QString shown = userList_->currentText();
    session_.store.ListUsers();
    FillUserList();
    const bool present = userList_->count() > 0;
    emit usersPresent(present);
    if (!present) {
        // With no users left, no user file stays current.
        session_.store.UserFilePath.clear();
        emit userShown(true);
        return;
    }
    // Nothing of the vanished file is written anywhere.
    selectPosition(std::max(0, userList_->findText(shown)), false);
}

void UserCommands::userSwitch(int index, bool saveOnLeave)
{
    // -1 comes from an emptied or deselected list and shows nothing.
    if (index < 0)
        return;
    // Session knows the first selection and a deleted current user.
    const bool switched = session_.switchUser(userList_->itemText(index), saveOnLeave, index);
    emit userShown(switched);
}

// Does nothing when the favourite is already shown or is not in the store.
void UserCommands::Oblibeny()
{
    const QString favourite = session_.settings.Oblibeny.trimmed();
    if (userList_->currentText().trimmed() == favourite)
        return;
    const int position = session_.store.positionOf(favourite);
    if (position >= 0)
        selectPosition(position);
}

void UserCommands::NovyUzivatel()
{
    openNameDialog(NameDialog::NewUser);
}

void UserCommands::UlozJakoNovy()
{
    openNameDialog(NameDialog::SaveAsNew);
}

void UserCommands::EditujNazev()
{
    if (userList_->currentIndex() < 0)
        return;
    openNameDialog(NameDialog::Rename);
    // Emitted after the dialog closes, whether or not the name changed.
    emit favouriteToCheck();
}

// The dialog's callback gives back the result of createUser or renameUser. A rename uses the
// trimmed name that was selected when the dialog opened.
void UserCommands::openNameDialog(NameDialog::Mode mode)
{
    const QString selected = userList_->currentText();
    NameDialog dialog(
        mode, selected, session_.store, session_.platform.dialogs,
        [this, mode, selected](const QString& name) {
            return mode == NameDialog::Rename ? renameUser(selected.trimmed(), name)
                                              : createUser(name, mode == NameDialog::SaveAsNew);
        },
        window_);
    dialog.exec();
}

bool UserCommands::createUser(const QString& name, bool copy)
{
    if (!session_.createUser(name, copy)) {
        const QString refusal = session_.userFlowRefusal();
        complain(!refusal.isEmpty()
                ? refusal
                : QStringLiteral("Uživatele se nepodařilo vytvořit. Zkontrolujte, zda lze "
                                 "zapisovat do složky s daty."));
        return false;
    }
    // Before the drawing, which enables "nep" only while there are users to act on.
    emit usersPresent(true);
    FillUserList();
    selectPosition(session_.store.positionOf(name));
    return true;
}

bool UserCommands::renameUser(const QString& oldName, const QString& newName)
{
    // Both file names are computed before the rename and sent with userRenamed only after it
    // succeeds.
    const QString fromKey = QFileInfo(session_.store.renameSource(oldName)).fileName();
    const QString toKey = QFileInfo(session_.store.pathFor(newName)).fileName();
    if (!session_.renameUser(oldName, newName)) {
        const QString refusal = session_.userFlowRefusal();
        complain(!refusal.isEmpty() ? refusal
                                    : QStringLiteral("Uživatele se nepodařilo přejmenovat. Jeho "
                                                     "data zůstala beze změny."));
        return false;
    }
    emit userRenamed(fromKey, toKey);
    FillUserList();
    selectPosition(session_.store.positionOf(newName));
    return true;
}

void UserCommands::Vymazat()
{
    const int position = userList_->currentIndex();
    if (position < 0)
        return;
    const QString name = userList_->itemText(position).trimmed();
    // No is the default answer, so pressing Enter keeps the user.
    const MessageResult answer = session_.platform.dialogs.message(window_,
        QStringLiteral("Opravdu chcete položku > ") + name
            + QStringLiteral(" < odstranit ze seznamu uživatelů? "),
        MessageIcon::Critical, MessageButtons::YesNo, MessageResult::No);
    if (answer != MessageResult::Yes)
        return;
    // The key is taken before deletion and used for both signals. userDeleting is sent even when
    // the delete then fails.
    const QString key = session_.userKey();
    emit userDeleting(key);
    if (!session_.deleteCurrentUser()) {
        const QString refusal = session_.userFlowRefusal();
        complain(!refusal.isEmpty() ? refusal
                                    : QStringLiteral("Uživatele se nepodařilo odstranit. Jeho "
                                                     "soubor zůstal beze změny."));
        return;
    }
    emit userDeleted(key);
    FillUserList();
    if (userList_->count() > 0) {
        // The first remaining user is shown without saving on leave.
        selectPosition(0, false);
    } else {
        emit usersPresent(false);
        // With the list empty, view mode 0 is set before the window is told that no user is shown.
        session_.setViewMode(0);
        emit userShown(false);
    }
    emit favouriteToCheck();
}

void UserCommands::complain(const QString& text)
{
    session_.platform.dialogs.message(window_, text, MessageIcon::Exclamation);
}
