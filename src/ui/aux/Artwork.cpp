/*
 * Supplies the program's contact strings and version text and paints its artwork. A calendar page
 * is drawn in a 64 x 64 design square and scaled into any rectangle for the About picture and the
 * window icon. A splash face places that page beside title, subtitle and version text. Every
 * splash position is a fraction of the target width or height, so the face scales with the window,
 * and the public painting functions save and restore the painter so the caller's state is left as
 * it was.
 */
#include "ui/aux/Artwork.h"

#include "ui/common/PaintedIcon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QString makerEmail()
{
    return QStringLiteral("info@lomvida.cz");
}

QString makerWebAddress()
{
    return QStringLiteral("www.lomvida.cz");
}

QString programVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(LOMVIDA_VERSION_MAJOR)
        .arg(LOMVIDA_VERSION_MINOR)
        .arg(LOMVIDA_VERSION_PATCH);
}

namespace {

// The header red and its darker gradient end; pageRed also draws the ring around today.
const QColor pageRed(0xC6, 0x28, 0x28);
const QColor pageRedDark(0x9A, 0x1B, 0x1B);
const QColor ink(0x33, 0x3D, 0x4A);

// A calendar page in a 64 x 64 design square.
void paintPage(QPainter& p)
{
    // Shadow, page, red header with two rings.
    p.setPen(Qt::NoPen);
    // The shadow is the page rectangle shifted 2 units right and down, drawn first so the page
    // covers all of it but its lower-right edge.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(7, 9, 52, 52), 6, 6);

    QLinearGradient paper(0, 8, 0, 60);
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xEE, 0xF1, 0xF5));
    p.setBrush(paper);
    p.setPen(QPen(QColor(0x8A, 0x94, 0xA3), 1.2));
    p.drawRoundedRect(QRectF(5, 7, 52, 52), 6, 6);

    QPainterPath header;
    // The rounded 16-unit header is unioned with a plain rectangle over its lower half (y 15 to
    // 23), which squares off the bottom corners while the top ones stay round; winding fill and
    // simplified() merge the two into one outline.
    header.addRoundedRect(QRectF(5, 7, 52, 16), 6, 6);
    header.addRect(QRectF(5, 15, 52, 8));
    header.setFillRule(Qt::WindingFill);
    QLinearGradient red(0, 7, 0, 23);
    red.setColorAt(0, pageRed.lighter(115));
    red.setColorAt(1, pageRedDark);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPath(header.simplified());

    p.setBrush(QColor(0x55, 0x5F, 0x6B));
    // Binder rings sit at x 18 and 44, each 5 wide and running from y 2 to 13, so they cross the
    // header's top edge at y 7.
    for (qreal x : { 18.0, 44.0 }) {
        p.drawRoundedRect(QRectF(x - 2.5, 2, 5, 11), 2.5, 2.5);
    }

    // Day grid: five rows of days, weekend columns green.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Cells are 4.8 units on a 6.6 pitch across and 7 down; the last column starts at 9 +
            // 6 x 6.6 = 48.6 and ends at 53.4, inside the page's right edge at 57.
            const QRectF cell(9 + col * 6.6, 28 + row * 7, 4.8, 4.8);
            // Columns 5 and 6 take the green.
            QColor c = col >= 5 ? QColor(0x3F, 0xA3, 0x4D) : QColor(0xA8, 0xB2, 0xBF);
            p.setBrush(c);
            p.drawRoundedRect(cell, 1, 1);
        }
    }
    // Today ringed.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pageRed, 2.2));
    // The ring is centred on the cell in column 3, row 2: x = 9 + 19.8 + 2.4 = 31.2 and y = 28 +
    // 14 + 2.4 = 44.4, where 2.4 is half the cell size.
    p.drawEllipse(QPointF(9 + 3 * 6.6 + 2.4, 28 + 2 * 7 + 2.4), 5.2, 5.2);
}

} // namespace

void paintProgramPicture(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(rect.width(), rect.height());
    // The largest square that fits is centred in rect and the 64-unit design square is scaled onto
    // it: a 100 x 80 rect at the origin gives side 80, a square starting 10 units in from the
    // left, and a scale of 1.25.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 64.0, side / 64.0);
    paintPage(painter);
    painter.restore();
}

QIcon programIcon()
{
    // The icon's pixels come from paintedIcon, which is handed the same drawing routine as the
    // About picture.
    return paintedIcon([](QPainter& p, const QRectF& r) { paintProgramPicture(p, r); });
}

void paintSplashArtwork(QPainter& p, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Background: deep blue fading to teal, with a soft light behind the page.
    QLinearGradient back(rect.topLeft(), rect.bottomRight());
    back.setColorAt(0, QColor(0x12, 0x2B, 0x4F));
    back.setColorAt(1, QColor(0x0E, 0x6B, 0x78));
    p.fillRect(rect, back);

    const qreal w = rect.width();
    const qreal h = rect.height();
    // The glow is centred where the page is drawn below, at 24% across and 45% down, so the light
    // sits behind the page.
    QRadialGradient glow(QPointF(rect.left() + w * 0.24, rect.top() + h * 0.45), w * 0.35);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(rect, glow);

    // Faint year grid across the right side, like a calendar seen from afar.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        // Fourteen columns read as two weeks; col % 7 >= 5 marks columns 5, 6, 12 and 13 as
        // weekend, and the last cell ends at 0.47 + 13 x 0.034 + 0.026 = 0.938 of the width.
        for (int col = 0; col < 14; ++col) {
            const QRectF cell(rect.left() + w * 0.47 + col * w * 0.034,
                rect.top() + h * 0.08 + row * h * 0.045, w * 0.026, h * 0.032);
            const bool weekend = col % 7 >= 5;
            p.setBrush(weekend ? QColor(0x7C, 0xD9, 0x8B, 60) : QColor(255, 255, 255, 28));
            p.drawRect(cell);
        }
    }

    // The program's page, slightly turned.
    p.save();
    const qreal side = h * 0.48;
    // Translating to the page's centre before rotating makes the -8 degree turn pivot on the page
    // itself, and the picture rect is centred on that origin with a side of 48% of the height.
    p.translate(rect.left() + w * 0.24, rect.top() + h * 0.45);
    p.rotate(-8);
    paintProgramPicture(p, QRectF(-side / 2, -side / 2, side, side));
    p.restore();

    // Name, purpose and version.
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPixelSize(qRound(h * 0.13));
    p.setFont(title);
    p.setPen(Qt::white);
    // The text column starts at 47% across, in line with the year grid, and the title fills 30% to
    // 48% of the height; the lines below are placed from its bottom.
    const QRectF textArea(rect.left() + w * 0.47, rect.top() + h * 0.30, w * 0.49, h * 0.18);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lomvida"));

    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(qRound(h * 0.04));
    p.setFont(subtitle);
    p.setPen(QColor(0xD6, 0xE6, 0xF2));
    p.drawText(QRectF(textArea.left(), textArea.bottom(), textArea.width(), h * 0.07),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kalendář pro zaměstnance"));
    p.drawText(QRectF(textArea.left(), textArea.bottom() + h * 0.06, textArea.width(), h * 0.07),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("pracovní doba · směny · dovolená"));

    // Accent line and version.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    // The accent bar ends at 0.30 - 0.01 + 0.008 = 0.298 of the height, just above the title area,
    // and is 12% of the width long.
    p.drawRect(QRectF(textArea.left(), textArea.top() - h * 0.01, w * 0.12, h * 0.008));

    QFont version(QStringLiteral("Arial"));
    version.setBold(true);
    version.setPixelSize(qRound(h * 0.042));
    p.setFont(version);
    p.setPen(QColor(0xF2, 0xB1, 0x34));
    // The version sits at 0.48 + 0.17 = 0.65 of the height, below both subtitle rows, which start
    // at 0.48 and 0.54.
    p.drawText(QRectF(textArea.left(), textArea.bottom() + h * 0.17, textArea.width(), h * 0.07),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("verze ") + programVersion());

    // Foot line.
    QFont foot(QStringLiteral("Arial"));
    foot.setPixelSize(qRound(h * 0.032));
    p.setFont(foot);
    p.setPen(QColor(255, 255, 255, 150));
    p.drawText(QRectF(rect.left() + w * 0.04, rect.bottom() - h * 0.10, w * 0.92, h * 0.07),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Načítám kalendář…"));
    // Both foot texts share one rectangle, the first aligned left and this one right, so they sit
    // at opposite ends of the same line.
    p.drawText(QRectF(rect.left() + w * 0.04, rect.bottom() - h * 0.10, w * 0.92, h * 0.07),
        Qt::AlignRight | Qt::AlignVCenter, makerWebAddress());

    // Thin frame, since the window has no border.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    // The half-unit inset puts the 1-unit pen on pixel centres, keeping the whole line inside
    // rect.
    p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}
