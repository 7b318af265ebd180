#pragma once

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class Dialogs;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

// FormZmenaDne: another shift on one date. The caller's commit stores the choice and
// returns why it could not (a Czech sentence), so the window stays open to mend it.
class DayChangeDialog : public QDialog {
    Q_OBJECT
public:
    struct Shift {
        QString name;
        quint32 color = 0xFFFFFF; // 0xBBGGRR
    };
    using Commit = std::function<QString(int kind, const QString& note)>;

    // shifts 1..5 (0 unused); chosenKind and note: what the day has now.
    DayChangeDialog(QDate date, int plannedKind, const std::array<Shift, 6>& shifts, int chosenKind,
        const QString& note, Dialogs& dialogs, Commit commit, QWidget* parent = nullptr);

    int chosenKind() const;
    QRadioButton* option(int kind) const { return options_[std::size_t(kind)]; }
    QLineEdit* noteField() const { return note_; }
    QPushButton* okButton() const { return ok_; }

private:
    void confirm();

    Dialogs& dialogs_;
    Commit commit_;
    std::array<QRadioButton*, 6> options_ {};
    QButtonGroup* group_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* ok_ = nullptr;
};
