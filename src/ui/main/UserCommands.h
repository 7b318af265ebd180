#pragma once

#include "ui/main/NameDialog.h"

#include <QObject>

class QComboBox;
class QWidget;
class Session;

// The user list Combo2 and what is done with users: new, save as new, rename, delete and
// the favourite. Drawing and the frame's keys stay with the frame, which the signals tell.
class UserCommands : public QObject {
    Q_OBJECT
public:
    // window: parent of the dialogs; listParent: where the user list lies.
    UserCommands(Session& session, QWidget* window, QWidget* listParent);

    QComboBox* userList() const { return userList_; }

    // Clears the list and adds UserNames(1..UserCount) in order; selects nothing.
    void FillUserList();
    // Selects a list position (runs the user switch); a negative one selects nothing.
    // Without saveOnLeave the user being left is not saved (it was just deleted).
    void selectPosition(int position, bool saveOnLeave = true);
    // The list as the data folder holds it now (another program renamed or removed the
    // shown user's file): the same name again where it is still there, else the first.
    void readListAgain();

    void NovyUzivatel();
    void UlozJakoNovy();
    void EditujNazev();
    void Vymazat();
    void Oblibeny();

signals:
    // The calendar must show the selected user, or none once the last one is deleted.
    // switched: another user's record has been loaded.
    void userShown(bool switched);
    // There are users to act on again (a new one), or no longer (the last one deleted).
    void usersPresent(bool present);
    // The favourite may name a user that is gone or renamed.
    void favouriteToCheck();
    // The user flows, by the users' files ("Jan.da3"), for what follows a user elsewhere.
    void userRenamed(const QString& fromKey, const QString& toKey);
    void userDeleting(const QString& key);
    void userDeleted(const QString& key);

private:
    void userSwitch(int index, bool saveOnLeave);
    void openNameDialog(NameDialog::Mode mode);
    bool createUser(const QString& name, bool copy);
    bool renameUser(const QString& oldName, const QString& newName);
    void complain(const QString& text);

    Session& session_;
    QWidget* window_;
    QComboBox* userList_;
};
