/*
 * Builds and paints the printed year page. printHeading and printFigures turn the session's values
 * into the heading and the four status captions, and makePrintPage bundles them with the grid.
 * paintPrintPage maps the page's twip layout onto the target with one uniform scale and centres
 * it. It then paints the grey background, the heading, the print legend for the continuous
 * calendar, the grid shifted down by the toolbar row, and the figures row.
 */
#include "ui/main/PrintPage.h"

#include "ui/main/GridFonts.h"
#include "ui/main/LegendStrip.h"
#include "ui/main/YearGridWidget.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace PrintGeometry;

QString printHeadingNamePart(int mode, const QString& userName, const QString& headerName)
{
    // Mode 1 and any other value give no name part.
    switch (mode) {
    case 0:
        return QStringLiteral("  -  ") + userName.trimmed();
    case 2:
        return QStringLiteral("  -  ") + headerName;
    default:
        return QString();
    }
}

QString printHeading(
    const QString& shownYear, int mode, const QString& userName, const QString& headerName)
{
    return QStringLiteral("LOMVIDA PRO ROK ") + shownYear
        + printHeadingNamePart(mode, userName, headerName);
}

std::array<QString, 4> printFigures(const StatusFigures& status)
{
    // The status bar's caption panels 3, 5, 7 and 9.
    const QString gap = QStringLiteral("  ");
    return { QStringLiteral("Pracovní doba:") + gap + status.dailyHours,
        QStringLiteral("Počet hodin v roce: ") + gap + status.yearHours,
        QStringLiteral("Počet pracovních dnů:") + gap + status.workDays,
        QStringLiteral("Počet volných dnů: ") + gap + status.freeDays };
}

PrintPageContent makePrintPage(const YearGrid& grid, const QString& heading)
{
    return { grid, heading, printFigures(grid.status) };
}

void paintPrintPage(QPainter& p, const QRectF& target, const PrintPageContent& page)
{
    // One factor for both directions keeps the window's proportions.
    const double logicalWidth = twipsToPixels(PageWidth);
    const double logicalHeight = twipsToPixels(PageHeight);
    // The smaller ratio fits the whole page. For a target proportionally wider than the page, the
    // height sets the scale, and the leftover width is split equally on both sides by the
    // translation below.
    const double scale = std::min(target.width() / logicalWidth, target.height() / logicalHeight);
    p.save();
    p.translate(target.left() + (target.width() - logicalWidth * scale) / 2,
        target.top() + (target.height() - logicalHeight * scale) / 2);
    p.scale(scale, scale);

    p.fillRect(QRectF(0, 0, logicalWidth, logicalHeight), QColor(0xC0, 0xC0, 0xC0));

    // Heading Label2, sized to its text.
    const QFont headingFont = arialFont(9.75, true);
    p.setFont(headingFont);
    p.setPen(Qt::black);
    // Measured against the painter's device so the width matches the text as it will be drawn
    // there.
    const QFontMetricsF metrics(headingFont, p.device());
    const double headingWidth = metrics.horizontalAdvance(page.heading);
    const double rowHeight = twipsToPixels(AreaTop);
    const bool continuous = page.grid.viewMode == 1;
    // The continuous calendar keeps the heading at a fixed left position to leave room for the
    // legend; the other calendar centres it.
    const double headingX
        = continuous ? twipsToPixels(HeadingX) : (logicalWidth - headingWidth) / 2;
    // Two extra units plus TextDontClip keep the last glyph from being cut off.
    p.drawText(QRectF(headingX, 0, headingWidth + 2, rowHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, page.heading);

    // The print legend Picture4 beside the heading, only for the shift calendar.
    if (continuous) {
        p.save();
        // The legend starts LegendGap after the heading's measured end, so it follows the
        // heading's length.
        p.translate(headingX + headingWidth + twipsToPixels(LegendGap), 0);
        paintLegendItems(p, page.grid.legend.print);
        p.restore();
    }

    p.save();
    // The grid is drawn one toolbar row lower, inside its own save/restore so the shift does not
    // move the figures.
    p.translate(0, rowHeight);
    paintGrid(p, page.grid);
    p.restore();

    p.setFont(arialFont(9));
    p.setPen(Qt::black);
    for (std::size_t i = 0; i < page.figures.size(); ++i) {
        // Each figure starts at its FigureX and is centred vertically in the band from FiguresY to
        // the page bottom.
        p.drawText(twipRectF({ FigureX[i], FiguresY, FigureWidth, PageHeight - FiguresY }),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, page.figures[i]);
    }
    // Matches the first save, undoing the scale and translation for the caller.
    p.restore();
}
