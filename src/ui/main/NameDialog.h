#pragma once

#include <QDialog>

#include <functional>

class Dialogs;
class QLineEdit;
class QPushButton;
class UserStore;

// Form10: asks for a user name. The caller's commit does the file work for a name
// that passed the checks; the window closes only when it succeeds.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { NewUser = 1, Rename = 2, SaveAsNew = 3 };
    using Commit = std::function<bool(const QString& name)>;

    // selectedEntry: the list entry shown in mode Rename (trimmed there).
    NameDialog(Mode mode, const QString& selectedEntry, const UserStore& store, Dialogs& dialogs,
        Commit commit, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    QString oldName() const { return oldName_; }
    QLineEdit* textBox() const { return text1_; }
    QPushButton* okButton() const { return ok_; }

    static QString titleFor(Mode mode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ComOKJmeno();
    void refuse(const QString& text);

    Mode mode_;
    const UserStore& store_;
    Dialogs& dialogs_;
    Commit commit_;
    QString oldName_;
    QLineEdit* text1_;
    QPushButton* ok_;
};
