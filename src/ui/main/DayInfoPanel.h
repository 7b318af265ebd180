#pragma once

#include "rules/Holidays.h"
#include "rules/ShiftChanges.h"

#include <QDate>
#include <QFrame>

#include <array>

class QLabel;
#include <QStringList>
class QLineEdit;
class QPushButton;

// How the shown calendar counts working days for the date calculator.
struct DaySumRules {
    int viewMode = 0; // 0 working-week, 1 continuous-operation
    HolidayRules holidays; // the set in force
    std::array<qint16, 57> shiftCycle {};
    int cycleLength = 0;
    int startCycleDay = 0; // cycle day of the selected date
    ShiftChanges changes; // continuous-operation: the days after it worked otherwise
};

// The day information panel Picture5 with the date calculator.
class DayInfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit DayInfoPanel(QWidget* parent = nullptr);

    // Fills the panel for a day; holidayName is empty on ordinary days. The notes (a change
    // of the shift plan and its note) stand below the holiday; the panel grows by their lines.
    void showDay(QDate date, const QString& holidayName, const DaySumRules& rules,
        const QStringList& notes = {});
    // Keeps the panel's size right at this scale of the calendar area.
    void setScale(double scale);
    QDate selectedDate() const { return selectedDate_; }
    // SelectedDate as the text "d.m.yyyy".
    QString selectedDateText() const;
    // The day count takes the keys, so a number can be typed at once.
    void focusDayCount();

    static constexpr int WidthTwips = 6615, HeightTwips = 4755;

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSums();

    void fitHeight();

    QDate selectedDate_;
    double scale_ = 1.0;
    QLabel* notes_ = nullptr;
    DaySumRules rules_;
    std::array<QLabel*, 7> label9_ {};
    QLineEdit* text1_ = nullptr;
    QPushButton* close_ = nullptr;
};
