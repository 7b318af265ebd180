#pragma once

#include "exchange/KeptCalendarFile.h"
#include "rules/ShiftTimes.h"

#include <QDialog>

#include <array>
#include <functional>

class Dialogs;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QLineEdit;
class QPushButton;
class Session;

// FormCasySmen: when each working shift starts, with its end computed from the shift's hours,
// how long before a start the other calendars ring, and the calendar file kept current for
// them. The caller's commit stores both and returns why it could not (a Czech sentence), so the
// window stays open to mend it.
class ShiftTimesWindow : public QDialog {
    Q_OBJECT
public:
    struct Shift {
        QString name;
        quint32 color = 0xFFFFFF; // 0xBBGGRR
    };
    using Commit = std::function<QString(const ShiftTimes& times, const KeptFileSettings& file)>;

    // shifts 1..4 (0 unused); hours: the user's shift hours, for the ends shown; currentYear
    // names the years of the file.
    ShiftTimesWindow(const std::array<Shift, 5>& shifts, const ShiftHourTexts& hours,
        const ShiftTimes& times, const KeptFileSettings& file, int currentYear, Dialogs& dialogs,
        Commit commit, QWidget* parent = nullptr);

    QLineEdit* timeField(int kind) const { return times_[std::size_t(kind)]; }
    QLabel* endLabel(int kind) const { return ends_[std::size_t(kind)]; }
    QLineEdit* alarmField() const { return alarm_; }
    QPushButton* okButton() const { return ok_; }
    QCheckBox* fileCheck() const { return fileOn_; }
    KeptFileSettings fileSettings() const;

private:
    void chooseFile();
    void enableFileControls();
    void showEnds();
    void confirm();
    // The times typed, or the first field that cannot be read (its kind; 5: the alarm).
    ShiftTimes typedTimes(int* wrongField) const;

    std::array<Shift, 5> shifts_;
    ShiftHourTexts hours_;
    Dialogs& dialogs_;
    Commit commit_;
    std::array<QLineEdit*, 5> times_ {};
    std::array<QLabel*, 5> ends_ {};
    QLineEdit* alarm_ = nullptr;
    QPushButton* ok_ = nullptr;
    QCheckBox* fileOn_ = nullptr;
    QLineEdit* filePath_ = nullptr;
    QPushButton* choosePath_ = nullptr;
    std::array<QCheckBox*, 5> fileKinds_ {};
    QRadioButton* oneYear_ = nullptr;
    QRadioButton* twoYears_ = nullptr;
    QGroupBox* fileGroup_ = nullptr;
};

// "Časy směn...": the window for the shown user; true when something was stored (the
// session's CalendarWatch is told).
bool editShiftTimes(Session& session, QWidget* parent);
