#pragma once

#include "ui/main/MonthOverview.h"

#include <QDate>
#include <QRectF>

class QPainter;

// The printed month: heading "Směny – <month> <year>", the table scaled to the page, a
// legend per distinct palette and the print date, on a white page.
void paintMonthPage(
    QPainter& painter, const QRectF& target, const MonthOverview& overview, QDate printDate);
