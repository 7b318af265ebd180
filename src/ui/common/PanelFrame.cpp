/*
 * A widget that paints its whole rect: the background, an etched frame whose top edge runs through
 * the middle of the caption line, and the caption on a background patch that cuts the frame.
 * Caption height and line position are taken from the caption font's metrics at each call, so
 * setCaptionFont changes them from the next paint.
 */
#include "ui/common/PanelFrame.h"

#include <QPainter>

PanelFrame::PanelFrame(
    const QString& caption, const QFont& captionFont, const QColor& background, QWidget* parent)
    : QWidget(parent)
    , caption_(caption)
    , captionFont_(captionFont)
    , background_(background)
{
    // paintEvent fills every pixel, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelFrame::setCaptionFont(const QFont& font)
{
    captionFont_ = font;
    update();
}

int PanelFrame::captionHeight() const
{
    return QFontMetrics(captionFont_).height();
}

int PanelFrame::frameLineY() const
{
    // A font 16 pixels high puts the line at y 8, through the caption's middle.
    return QFontMetrics(captionFont_).height() / 2;
}

void PanelFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    const QFontMetrics metrics(captionFont_);
    const int lineY = frameLineY();
    // Half-pixel offsets put the 1-pixel lines on pixel centres; the right and bottom come in 1.5
    // to leave room for the white copy one pixel lower right.
    const QRectF frame = QRectF(rect()).adjusted(0.5, lineY + 0.5, -1.5, -1.5);
    // Etched: a dark line with a light one beside it.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(frame);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(frame.translated(1, 1));
    p.setFont(captionFont_);
    const int textWidth = metrics.horizontalAdvance(caption_);
    const QRect captionRect(8, 0, textWidth, metrics.height());
    // The patch behind the text breaks both frame lines where the caption sits, 8 pixels from the
    // left.
    p.fillRect(captionRect, background_);
    p.setPen(Qt::black);
    p.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, caption_);
}
