#pragma once

#include "rules/Holidays.h"

#include <QDate>
#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// How the shown calendar counts working days for the date calculator.
struct DaySumRules {
    int viewMode = 0; // 0 working-week, 1 continuous-operation
    HolidayRules holidays; // the set in force
    std::array<qint16, 57> shiftCycle {};
    int cycleLength = 0;
    int startCycleDay = 0; // cycle day of the selected date
};

// The day information panel Picture5 with the date calculator.
class DayInfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit DayInfoPanel(QWidget* parent = nullptr);

    // Fills the panel for a day; holidayName is empty on ordinary days.
    void showDay(QDate date, const QString& holidayName, const DaySumRules& rules);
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

    QDate selectedDate_;
    DaySumRules rules_;
    std::array<QLabel*, 7> label9_ {};
    QLineEdit* text1_ = nullptr;
    QPushButton* close_ = nullptr;
};
