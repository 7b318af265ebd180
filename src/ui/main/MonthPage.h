#pragma once

#include "ui/main/MonthOverview.h"

#include <QDate>
#include <QRectF>

class QPainter;

// The printed month: heading "Směny – <month> <year>", the table scaled to the page, a
// legend per distinct palette and the print date, on a white page.
void paintMonthPage(
    QPainter& painter, const QRectF& target, const MonthOverview& overview, QDate printDate);

// One user's month in large cells, a week a row: the calendar for the fridge.
void paintUserMonthPage(QPainter& painter, const QRectF& target, const MonthOverview& overview,
    int row, QDate printDate);

// The page of the overview as shown: one user's month when exactly one row is shown, else
// the table of all shown rows.
void paintMonthPrint(
    QPainter& painter, const QRectF& target, const MonthOverview& overview, QDate printDate);
