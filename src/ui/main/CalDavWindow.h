#pragma once

#include <QString>
#include <QWidget>

class CalDavPublishing;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Session;

// FormCalDav, "Publikování kalendáře...": the shown user's CalDAV address, login, password,
// what and how many years to publish, automatic publishing, "Publikovat nyní" and the last
// result. Everything but the password is kept in the database; the password goes to the
// keyring (or, without one, into memory for this run) and is never shown back.
class CalDavWindow : public QWidget {
    Q_OBJECT
public:
    CalDavWindow(Session& session, CalDavPublishing& publishing, QWidget* parent);

    // Shows the settings of the user now shown.
    void showUser();
    // Stores what the window holds; false (with a message) when the address is refused.
    bool store();
    void publishNow();

private:
    void updateStatus();

    Session& session_;
    CalDavPublishing& publishing_;
    QString userKey_;
    QLabel* user_ = nullptr;
    QLineEdit* url_ = nullptr;
    QLineEdit* login_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* passwordNote_ = nullptr;
    QCheckBox* kinds_[5] {};
    QSpinBox* years_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    QPushButton* publish_ = nullptr;
    QLabel* status_ = nullptr;
};
