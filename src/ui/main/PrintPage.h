#pragma once

#include "ui/main/YearGrid.h"

#include <QRectF>
#include <QString>

#include <array>

class QPainter;

// The printed page: the window's client area without toolbar, status bar and
// appointment list, with the heading in the toolbar's row and the year figures in
// the status bar's row. Positions in twips, as on screen.
namespace PrintGeometry {
constexpr int PageWidth = 14130; // the client area
constexpr int PageHeight = 9720;
constexpr int AreaTop = 420; // the calendar area under the toolbar row
constexpr int FiguresY = AreaTop + GridGeometry::AreaHeight; // Label4..Label7
constexpr std::array<int, 4> FigureX { 240, 3540, 6840, 10140 };
constexpr int FigureWidth = 2835;
constexpr int HeadingX = 100; // continuous-operation calendar
constexpr int LegendGap = 300; // between the heading and the print legend
} // namespace PrintGeometry

struct PrintPageContent {
    YearGrid grid; // the shown calendar as drawn
    QString heading; // Label2
    std::array<QString, 4> figures; // Label4..Label7
};

// "  -  " and the user's name trimmed (mode 0), nothing (mode 1), "  -  " and the typed
// name (mode 2).
QString printHeadingNamePart(int mode, const QString& userName, const QString& headerName);
// "LOMVIDA PRO ROK " + year + name part.
QString printHeading(
    const QString& shownYear, int mode, const QString& userName, const QString& headerName);
// Each status caption, two blanks and its figure.
std::array<QString, 4> printFigures(const StatusFigures& status);

PrintPageContent makePrintPage(const YearGrid& grid, const QString& heading);

// Paints the page into `target` (device coordinates), scaled to fit with the window's
// proportions and centred; vector text and lines on any device.
void paintPrintPage(QPainter& painter, const QRectF& target, const PrintPageContent& page);
