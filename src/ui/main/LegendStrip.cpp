/*
 * Paints a strip of coloured squares with captions and provides the widget that shows it.
 * paintLegendItems lays out each visible item from twip coordinates, and the print legend calls it
 * too. The widget's size is fixed from its twip size hint, and it repaints only when setLegend
 * receives a different legend.
 */
#include "ui/main/LegendStrip.h"

#include "ui/main/GridFonts.h"

#include <QPainter>

namespace {
constexpr int SquareY = 60, SquareSize = 315, CaptionY = 120;
constexpr int StripWidth = 5700, StripHeight = 420;
} // namespace

void paintLegendItems(QPainter& p, const std::array<LegendItem, 7>& items)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(arialFont(9));
    // Slot 0 of the seven-item array is never drawn, so the painted items are indices 1 to 6, and
    // invisible ones are skipped.
    for (int i = 1; i <= 6; ++i) {
        const LegendItem& item = items[std::size_t(i)];
        if (!item.visible)
            continue;
        const QRectF square = twipRectF({ item.squareX, SquareY, SquareSize, SquareSize });
        p.fillRect(square, colorFromBgr(item.color));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
        const QRectF caption = twipRectF({ item.captionX, CaptionY, 1500, SquareSize });
        p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, item.caption);
    }
    p.restore();
}

LegendStrip::LegendStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture3"));
    setFixedSize(sizeHint());
}

void LegendStrip::setLegend(const Legend& legend)
{
    // An equal legend returns early, so redrawing the calendar with an unchanged legend schedules
    // no repaint.
    if (legend == legend_)
        return;
    legend_ = legend;
    update();
}

QSize LegendStrip::sizeHint() const
{
    return QSize(twipsToPixelsRounded(StripWidth), twipsToPixelsRounded(StripHeight));
}

void LegendStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintLegendItems(p, legend_.strip);
}
