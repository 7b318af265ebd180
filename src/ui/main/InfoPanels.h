#pragma once

#include "ui/common/PanelFrame.h"
#include "ui/main/YearGrid.h"

#include <QStringList>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

// Frame1(1): what the symbols and colours of the calendar mean, and the user count.
class SymbolLegendPanel : public PanelFrame {
    Q_OBJECT
public:
    explicit SymbolLegendPanel(QWidget* parent = nullptr);

    void setSymbols(const std::array<LegendItem, 7>& symbols);
    void setUserCount(int count);
    // The row for the mark of a changed day, after the described rows: only while the
    // continuous-operation calendar is drawn. The panel grows by the row.
    void setChangeMarkShown(bool shown, double scale);
    bool changeMarkShown() const { return changeMarkShown_; }

private:
    QLabel* userCount_ = nullptr;
    QWidget* changeMarkBox_ = nullptr;
    QLabel* changeMarkCaption_ = nullptr;
    bool changeMarkShown_ = false;
    std::array<QLabel*, 7> squares_ {}; // LbN(1..6)
    std::array<QLabel*, 7> captions_ {}; // Lbi(1..6)
};

// Frame1(2) and Frame1(3): the overview of the Czech or Slovak public holidays.
class HolidayOverviewPanel : public PanelFrame {
    Q_OBJECT
public:
    HolidayOverviewPanel(bool czech, QWidget* parent = nullptr);

    // Puts "9.duben -" style dates in front of the moving feasts.
    void setMovingFeastDates(const QString& easterMonday, const QString& goodFriday);
    // With the holidays of the start year by law, the lines follow them: a holiday that is
    // not in force is left out, one that is no longer a day off says so. Without: the fixed
    // lines of the 2002 sets.
    void followLaw(std::optional<HolidayTable> startYear);
    // The texts of the lines shown.
    QStringList lines() const;

private:
    void refresh();

    bool czech_;
    QList<QLabel*> lines_;
    QString easterMonday_, goodFriday_;
    std::optional<HolidayTable> startYear_;
};

// The small picture in the top right corner of the holiday panels.
class HolidayIcon : public QWidget {
    Q_OBJECT
public:
    explicit HolidayIcon(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "9.duben -": day, point, the nominative month name of the regional settings, a blank, a dash.
QString movingFeastPrefix(QDate date);
