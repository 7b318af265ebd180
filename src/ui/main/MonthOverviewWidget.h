#pragma once

#include "ui/main/MonthOverview.h"

#include <QRect>
#include <QWidget>

class QPainter;

// Sizes of the month table in pixels at 96 dpi; the print scales them to the page.
namespace MonthTableGeometry {
constexpr int NameWidth = 170;
constexpr int DayWidth = 30;
constexpr int SumWidth = 52; // shift days, then hours
constexpr int HeaderHeight = 36; // day number and weekday initial
constexpr int RowHeight = 24;
constexpr int FooterHeight = 24; // users working
} // namespace MonthTableGeometry

struct MonthTableMarks {
    int cursorRow = -1; // 0-based rows of the model
    int cursorDay = 0; // 1-based
    bool highlightToday = true;
    bool highlightShownUser = true;
};

QSize monthTableSize(const MonthOverview& overview);
QRect monthCellRect(const MonthOverview& overview, int row, int day);
// Row (0-based) and day (1-based) at a point, or false.
bool monthCellAt(const MonthOverview& overview, QPoint point, int* row, int* day);
void paintMonthTable(
    QPainter& painter, const MonthOverview& overview, const MonthTableMarks& marks);

// The table of the month overview, painted in one go: no widget per cell.
class MonthOverviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit MonthOverviewWidget(QWidget* parent = nullptr);

    void setOverview(MonthOverview overview);
    const MonthOverview& overview() const { return overview_; }
    int cursorRow() const { return marks_.cursorRow; }
    int cursorDay() const { return marks_.cursorDay; }
    void setCursor(int row, int day);
    QRect cellRect(int row, int day) const { return monthCellRect(overview_, row, day); }

    QSize sizeHint() const override;

signals:
    void cellActivated(int row, int day); // click or Enter
    void cursorMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MonthOverview overview_;
    MonthTableMarks marks_;
};

// Registers the accessible interface of the table (one child per user and day).
void installMonthOverviewAccessibility();
