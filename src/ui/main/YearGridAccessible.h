#pragma once

#include <QAccessibleWidget>
#include <QDate>

#include <vector>

class YearGridWidget;
struct YearGrid;

// Screen readers see the painted grid as a list with one child per day of the shown year
// (in date order), then one per month box and one per quarter box. The cursor day is the
// focused child.
class YearGridAccessible : public QAccessibleWidget {
public:
    explicit YearGridAccessible(YearGridWidget* widget);
    ~YearGridAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    YearGridWidget* gridWidget() const;

private:
    mutable std::vector<QAccessible::Id> children_;
};

// Child index of a date of the grid's year, or -1.
int accessibleIndexOfDate(const YearGrid& grid, QDate date);
// "čtvrtek 24. prosince 2026"
QString longCzechDate(QDate date);
// What a reader says for a day of the grid's year: "pondělí 13. prosince 2026, dnes".
QString accessibleDayName(const YearGrid& grid, QDate date);
// What it says for month box 1..12 and for quarter box 1..4.
QString accessibleMonthName(const YearGrid& grid, int month);
QString accessibleQuarterName(const YearGrid& grid, int quarter);

// Registers the interface for YearGridWidget (once per program).
void installYearGridAccessibility();
// Tells a running screen reader that the cursor moved or the grid was redrawn.
void notifyYearGridFocus(YearGridWidget* widget);
void notifyYearGridChanged(YearGridWidget* widget);
