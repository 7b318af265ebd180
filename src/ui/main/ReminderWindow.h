#pragma once

#include "exchange/Reminders.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Session;

// FormPripominky: what the shown user is reminded of by desktop notifications, each with a
// time of day or a lead time, and whether the program stays in the tray when its window is
// closed. OK stores both; Zrušit leaves everything as it was.
class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(Session& session, QWidget* parent = nullptr);

    QCheckBox* check(int index) const { return checks_[std::size_t(index - 1)]; } // 1..4
    QLineEdit* field(int index) const { return fields_[std::size_t(index - 1)]; } // 1..4
    QLineEdit* eveningField() const { return evening_; }
    QCheckBox* backgroundCheck() const { return background_; }
    QPushButton* okButton() const { return ok_; }

    // What the fields say, or the Czech reason they cannot be stored.
    std::optional<ReminderSettings> entered(QString* problem) const;

private:
    void confirm();
    void showValidity();

    Session& session_;
    ReminderSettings stored_;
    std::array<QCheckBox*, 4> checks_ {};
    std::array<QLineEdit*, 4> fields_ {};
    QLineEdit* evening_ = nullptr;
    QCheckBox* background_ = nullptr;
    QPushButton* ok_ = nullptr;
};
