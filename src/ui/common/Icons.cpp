/*
 * Builds the toolbar icons by drawing vector pictures instead of loading images. toolbarIcon maps
 * a key to one paint function, and makeIcon scales the 24 x 24 design square into whatever
 * rectangle paintedIcon asks for. Shared pieces such as the person, badge, calendar page and
 * strike are combined by the paint functions. Variants like the struck palm reuse a picture and
 * draw over it. An unknown key yields a null icon.
 */
#include "ui/common/Icons.h"

#include "ui/common/PaintedIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <iterator>

// Every picture is drawn in a 24 x 24 design square.
namespace {

// Colours shared by several pictures, so outlines and accents match across the toolbar.
const QColor outline(0x3A, 0x44, 0x52);
const QColor blue(0x1F, 0x6F, 0xC5);
const QColor red(0xD3, 0x2F, 0x2F);
const QColor green(0x2E, 0x9D, 0x46);
const QColor gold(0xF2, 0xB1, 0x34);

// Head and shoulders in the left part of the square, leaving the lower right free for a badge or
// pencil. The shirt colour tells the actions apart.
void person(QPainter& p, const QColor& shirt)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0xF3, 0xC9, 0xA5));
    p.drawEllipse(QPointF(9, 7.5), 4, 4.2);
    QPainterPath body;
    body.moveTo(2, 21.5);
    body.cubicTo(2, 14, 5, 12.5, 9, 12.5);
    body.cubicTo(13, 12.5, 16, 14, 16, 21.5);
    body.closeSubpath();
    p.setBrush(shirt);
    p.drawPath(body);
}

// A disc centred at (17.5, 17.5). Its white rim separates it from the person, so it must be drawn
// after person.
void badge(QPainter& p, const QColor& color)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(color);
    p.drawEllipse(QPointF(17.5, 17.5), 5.8, 5.8);
}

// Two strokes of half-length r through c. The round caps add half the pen width at each end, so r
// = 3 covers about 8 units.
void plus(QPainter& p, QPointF c, qreal r)
{
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

// r is half the side of the square the diagonals span: with r = 2.6 each stroke covers 5.2 units
// across and down.
void cross(QPainter& p, QPointF c, qreal r, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() + r, c.y() - r), QPointF(c.x() - r, c.y() + r));
}

// A red stroke over a picture: "hide".
void strike(QPainter& p)
{
    // The wider white stroke goes first and the red one on top. This leaves a white edge of (4.2 -
    // 2.4) / 2 = 0.9 units on each side of the red against any picture.
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
    p.setPen(QPen(red, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

void calendarPage(QPainter& p, const QColor& header)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 3.5, 19, 18), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(header);
    // A rounded rectangle joined with a plain one over its lower part, so only the header's top
    // corners are round. simplified() merges them into one outline under winding fill.
    QPainterPath top;
    top.addRoundedRect(QRectF(3, 4, 18, 5), 1.5, 1.5);
    top.addRect(QRectF(3, 6.5, 18, 2.5));
    top.setFillRule(Qt::WindingFill);
    p.drawPath(top.simplified());
    p.setBrush(outline);
    // The two rings are drawn last, so they lie across the page's top edge and the header.
    p.drawRoundedRect(QRectF(6.5, 1.5, 2, 4.5), 1, 1);
    p.drawRoundedRect(QRectF(15.5, 1.5, 2, 4.5), 1, 1);
}

void dayGrid(QPainter& p)
{
    p.setPen(Qt::NoPen);
    // Three rows of five squares on a 3.0 by 3.3 pitch, with the last two columns green. For
    // example, row 2, column 4 lies at (4.8 + 12, 11 + 6.6) = (16.8, 17.6).
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            p.setBrush(col >= 3 ? green : QColor(0x9A, 0xA5, 0xB3));
            p.drawRect(QRectF(4.8 + col * 3.0, 11 + row * 3.3, 2.2, 2.2));
        }
    }
}

void paintNew(QPainter& p)
{
    person(p, blue);
    badge(p, green);
    plus(p, QPointF(17.5, 17.5), 3);
}

void paintEdit(QPainter& p)
{
    person(p, QColor(0x7A, 0x8B, 0xA0));
    // Pencil across the lower right.
    p.save();
    // Pencil axis rotated by -45 degrees around (16.5, 15.5). save/restore keeps this transform
    // from reaching anything drawn later.
    p.translate(16.5, 15.5);
    p.rotate(-45);
    p.setPen(QPen(outline, 0.9));
    p.setBrush(gold);
    p.drawRect(QRectF(-6, -2, 10, 4));
    p.setBrush(QColor(0xF4, 0x8F, 0xB1));
    p.drawRect(QRectF(4, -2, 2.6, 4));
    QPainterPath tip;
    // The wooden tip runs from x = -6 to its point at -9.5. The dark dot near the point is drawn
    // without a pen.
    tip.moveTo(-6, -2);
    tip.lineTo(-9.5, 0);
    tip.lineTo(-6, 2);
    tip.closeSubpath();
    p.setBrush(QColor(0xF5, 0xDE, 0xB3));
    p.drawPath(tip);
    p.setBrush(outline);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(-8.9, 0), 0.9, 0.9);
    p.restore();
}

void paintDel(QPainter& p)
{
    person(p, QColor(0x7A, 0x8B, 0xA0));
    badge(p, red);
    cross(p, QPointF(17.5, 17.5), 2.6, Qt::white, 2);
}

void paintPrac(QPainter& p)
{
    calendarPage(p, blue);
    dayGrid(p);
}

void paintNep(QPainter& p)
{
    // A clock face with a turning arrow: shifts that go round.
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.setPen(Qt::NoPen);
    const QColor shifts[]
        = { QColor(0xE5, 0x73, 0x73), QColor(0x64, 0xB5, 0xF6), QColor(0x81, 0xC7, 0x84) };
    for (int i = 0; i < 3; ++i) {
        p.setBrush(shifts[i]);
        // Angles are in sixteenths of a degree, counter-clockwise positive. The slices start at
        // 90, -30 and -150 degrees and each sweeps 120 degrees clockwise, so together they fill
        // the disc.
        p.drawPie(QRectF(4.5, 4.5, 15, 15), (90 - i * 120) * 16, -120 * 16);
    }
    // A white centre over the slices leaves them as a coloured ring around the hands.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 4.6, 4.6);
    p.setPen(QPen(outline, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(12, 8.6));
    p.drawLine(QPointF(12, 12), QPointF(14.6, 12));
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::NoBrush);
    // The rim is stroked again without a brush, so it lies above the slices' edges.
    p.drawEllipse(QPointF(12, 12), 9, 9);
}

void paintFavourite(QPainter& p)
{
    QPainterPath star;
    // Ten points, 36 degrees apart, starting straight up and alternating between radius 10.5 and
    // 4.4. The centre is lowered to y = 12.8, so the first tip lands at (12, 2.3).
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? 10.5 : 4.4;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF pt(12 + r * qCos(a), 12.8 + r * qSin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    QLinearGradient fill(0, 2, 0, 22);
    fill.setColorAt(0, QColor(0xFF, 0xD5, 0x4F));
    fill.setColorAt(1, QColor(0xF0, 0x9A, 0x1A));
    p.setPen(QPen(QColor(0xB0, 0x6A, 0x00), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(star);
}

void paintPalm(QPainter& p)
{
    // Sea, sand, sun and a palm.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawEllipse(QPointF(18, 6), 3.3, 3.3);
    p.setBrush(QColor(0x4F, 0xA8, 0xE0));
    p.drawRoundedRect(QRectF(1.5, 16, 21, 6), 2, 2);
    // The sand is drawn after the sea and covers its lower middle.
    QPainterPath sand;
    sand.moveTo(1.5, 22);
    sand.cubicTo(6, 16.5, 14, 16.5, 22.5, 22);
    sand.closeSubpath();
    p.setBrush(QColor(0xF1, 0xD3, 0x8A));
    p.drawPath(sand);
    QPainterPath trunk;
    trunk.moveTo(10.5, 19.5);
    trunk.cubicTo(10.5, 14, 9, 10, 7.5, 7.5);
    p.setPen(QPen(QColor(0x8D, 0x5A, 0x2B), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    const QPointF top(7.5, 7.5);
    for (const QPointF& end :
        { QPointF(1.5, 10), QPointF(3, 3.5), QPointF(10, 2.5), QPointF(14, 8), QPointF(12, 11) }) {
        QPainterPath leaf;
        const QPointF mid = (top + end) / 2;
        // n is the chord from top to end turned a quarter turn and scaled by 0.25. For the end
        // (14, 8), n is (-0.125, 1.625). The leaf bulges by n on the way out and comes back by
        // only 0.2 of it on the other side.
        const QPointF n(-(end.y() - top.y()) * 0.25, (end.x() - top.x()) * 0.25);
        leaf.moveTo(top);
        leaf.quadTo(mid + n, end);
        leaf.quadTo(mid - n * 0.2, top);
        p.drawPath(leaf);
    }
}

void paintBell(QPainter& p)
{
    QPainterPath bell;
    bell.moveTo(4, 17.5);
    bell.cubicTo(6, 15.5, 6, 13, 6, 10.5);
    bell.cubicTo(6, 6.5, 8.7, 4, 12, 4);
    bell.cubicTo(15.3, 4, 18, 6.5, 18, 10.5);
    bell.cubicTo(18, 13, 18, 15.5, 20, 17.5);
    bell.closeSubpath();
    QLinearGradient fill(0, 4, 0, 18);
    fill.setColorAt(0, QColor(0xFF, 0xD5, 0x4F));
    fill.setColorAt(1, QColor(0xE8, 0x9B, 0x16));
    p.setPen(QPen(QColor(0xA8, 0x64, 0x00), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(bell);
    // The rim, the clapper and the knob reuse the bell's pen and gradient, each drawn over the
    // body.
    p.drawRoundedRect(QRectF(3.5, 17, 17, 2.4), 1.2, 1.2);
    p.drawEllipse(QPointF(12, 20.8), 2, 1.8);
    p.drawEllipse(QPointF(12, 3.2), 1.3, 1.3);
}

void arrow(QPainter& p, bool right)
{
    p.save();
    if (!right) {
        // A left arrow is the right one mirrored: translating by 24 and then scaling x by -1 maps
        // x to 24 - x.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath shape;
    shape.moveTo(3, 9);
    shape.lineTo(12, 9);
    shape.lineTo(12, 4);
    shape.lineTo(21, 12);
    shape.lineTo(12, 20);
    shape.lineTo(12, 15);
    shape.lineTo(3, 15);
    shape.closeSubpath();
    QLinearGradient fill(0, 4, 0, 20);
    fill.setColorAt(0, blue.lighter(130));
    fill.setColorAt(1, blue.darker(115));
    p.setPen(QPen(blue.darker(160), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
}

void paintToday(QPainter& p)
{
    calendarPage(p, red);
    // The figure 1 of a bold Arial 10 px, as a shape: a font of its own would cost the start
    // more than all the other icons together.
    static const QPointF one[] = { { 9.84, 18.70 }, { 9.84, 17.69 }, { 11.55, 17.69 },
        { 11.55, 12.98 }, { 9.91, 14.02 }, { 9.91, 12.94 }, { 11.63, 11.83 }, { 12.92, 11.83 },
        { 12.92, 17.69 }, { 14.50, 17.69 }, { 14.50, 18.70 } };
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    // The figure is filled without a pen, so it keeps exactly the outline of its points.
    p.drawPolygon(one, int(std::size(one)));
    // The red ring goes last, over the figure and the page.
    p.setPen(QPen(red, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 15.2), 5, 4.8);
}

void paintPrinter(QPainter& p)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    // The back sheet goes first, then the body over it, then the output sheet in front. The
    // drawing order decides what overlaps.
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    QLinearGradient body(0, 8, 0, 18);
    body.setColorAt(0, QColor(0xB0, 0xBA, 0xC6));
    body.setColorAt(1, QColor(0x78, 0x85, 0x94));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB3), 1));
    p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
    p.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(18.5, 11.5), 1, 1);
}

void paintGear(QPainter& p)
{
    QPainterPath gear;
    const int teeth = 8;
    // Thirty-two points at 11.25-degree steps. The first two of every four lie on radius 10.2 and
    // the other two on 7.6, so each tooth top, flank and gap bottom spans one step.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = qDegreesToRadians(i * 360.0 / (teeth * 4));
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? 10.2 : 7.6;
        const QPointF pt(12 + r * qCos(a), 12 + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    // The hole is a second subpath. Under the path's default odd-even fill it stays empty and
    // shows what lies beneath.
    gear.addEllipse(QPointF(12, 12), 3.4, 3.4);
    QLinearGradient fill(0, 2, 0, 22);
    fill.setColorAt(0, QColor(0xA9, 0xB4, 0xC2));
    fill.setColorAt(1, QColor(0x5E, 0x6B, 0x7B));
    p.setPen(QPen(outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(gear);
}

void paintInfo(QPainter& p)
{
    // The gradient's centre sits above and left of the disc's centre, so the lighter blue falls
    // up-left.
    QRadialGradient fill(QPointF(9, 8), 14);
    fill.setColorAt(0, blue.lighter(150));
    fill.setColorAt(1, blue.darker(110));
    p.setPen(QPen(blue.darker(160), 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7), 1.7, 1.7);
    p.drawRoundedRect(QRectF(10.4, 10, 3.2, 8.5), 1, 1);
}

using Painter24 = std::function<void(QPainter&)>;

// Scales the design square to the shorter side of r and centres it. A 48 x 32 rectangle gets a
// 32-unit square starting 8 units in from the left. save/restore hands the painter back unchanged.
QIcon makeIcon(Painter24 paint)
{
    return paintedIcon([paint](QPainter& p, const QRectF& r) {
        p.save();
        const qreal side = qMin(r.width(), r.height());
        p.translate(r.center().x() - side / 2, r.center().y() - side / 2);
        p.scale(side / 24.0, side / 24.0);
        paint(p);
        p.restore();
    });
}

} // namespace

// Keys are compared exactly and case-sensitively. notDov and notTer are the palm and bell with the
// strike drawn on top, and rokMinus is the mirrored arrow.
QIcon toolbarIcon(const QString& key)
{
    if (key == u"new")
        return makeIcon(paintNew);
    if (key == u"edit")
        return makeIcon(paintEdit);
    if (key == u"del")
        return makeIcon(paintDel);
    if (key == u"prac")
        return makeIcon(paintPrac);
    if (key == u"nep")
        return makeIcon(paintNep);
    if (key == u"oblibeny")
        return makeIcon(paintFavourite);
    if (key == u"dov")
        return makeIcon(paintPalm);
    if (key == u"notDov")
        return makeIcon([](QPainter& p) {
            paintPalm(p);
            strike(p);
        });
    if (key == u"ter")
        return makeIcon(paintBell);
    if (key == u"notTer")
        return makeIcon([](QPainter& p) {
            paintBell(p);
            strike(p);
        });
    if (key == u"rokMinus")
        return makeIcon([](QPainter& p) { arrow(p, false); });
    if (key == u"dnes")
        return makeIcon(paintToday);
    if (key == u"rokPlus")
        return makeIcon([](QPainter& p) { arrow(p, true); });
    if (key == u"tisk")
        return makeIcon(paintPrinter);
    if (key == u"setup")
        return makeIcon(paintGear);
    if (key == u"info")
        return makeIcon(paintInfo);
    // Any other key gives a null QIcon.
    return {};
}
