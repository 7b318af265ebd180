#include "ui/main/YearGridWidget.h"

#include "ui/main/GridFonts.h"

#include <QMouseEvent>
#include <QPainter>

using namespace GridGeometry;

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor BoxEdge(0x80, 0x80, 0x80);
const QColor NumeralBlue = colorFromBgr(0xC00000);
const QColor VacationRed = colorFromBgr(0x0000FF);

QRectF cellRect(const GridCell& c)
{
    return twipRectF({ c.x, c.y, CellWidth, CellHeight });
}

// A one-pixel line just inside the rectangle, sharp at any device pixel ratio.
void drawEdge(QPainter& p, const QRectF& r, const QColor& color)
{
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void drawBox(QPainter& p, const QRectF& r, const QColor& back)
{
    p.fillRect(r, back);
    drawEdge(p, r, BoxEdge);
}

// Text centred in a rectangle, in the painter's current font (regular or bold).
void drawCentered(
    QPainter& p, GridTextCache& texts, const QRectF& r, const QString& text, bool bold)
{
    const QStaticText& laidOut = texts.text(text, p.font(), bold);
    const QSizeF size = laidOut.size();
    p.drawStaticText(QPointF(r.left() + (r.width() - size.width()) / 2,
                         r.top() + (r.height() - size.height()) / 2),
        laidOut);
}

// A label inside a box: top in twips from the box top, one cell line high.
void drawBoxLabel(
    QPainter& p, GridTextCache& texts, const QRectF& box, int topTwips, const QString& text)
{
    if (text.isEmpty())
        return;
    const QRectF r(
        box.left(), box.top() + twipsToPixels(topTwips), box.width(), twipsToPixels(195));
    drawCentered(p, texts, r, text, false);
}

void drawLabel(
    QPainter& p, GridTextCache& texts, const GridLabel& l, const QFont& regular, const QFont& bold)
{
    if (!l.visible)
        return;
    const QRectF r = twipRectF(l.rect);
    if (l.filled)
        p.fillRect(r, colorFromBgr(l.back));
    p.setFont(l.bold ? bold : regular);
    if (l.align == Qt::AlignCenter)
        drawCentered(p, texts, r, l.text, l.bold);
    else
        p.drawText(r, int(l.align) | Qt::TextDontClip, l.text);
}

} // namespace

const QStaticText& GridTextCache::text(const QString& text, const QFont& font, bool bold)
{
    QHash<QString, QStaticText>& cache = bold ? bold_ : regular_;
    auto it = cache.find(text);
    if (it == cache.end()) {
        if (cache.size() > 4000)
            cache.clear(); // hour texts of many settings; never in ordinary use
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        staticText.prepare(QTransform(), font);
        it = cache.insert(text, staticText);
    }
    return *it;
}

void paintGrid(QPainter& p, const YearGrid& grid, GridTextCache* cache)
{
    GridTextCache localCache;
    GridTextCache& texts = cache ? *cache : localCache;
    const QFont regular = arialFont(8.25);
    const QFont bold = arialFont(8.25, true);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(Qt::black);
    for (const GridLabel& l : grid.Lb2)
        drawLabel(p, texts, l, regular, bold);
    drawLabel(p, texts, grid.Label14, regular, bold);
    drawLabel(p, texts, grid.Label3, regular, bold);

    // Cells: backs first, then the texts grouped by font to keep font switches few.
    for (int i = 1; i <= grid.usedCells; ++i) {
        const GridCell& c = grid.Lb1[std::size_t(i)];
        if (!c.hidden)
            p.fillRect(cellRect(c), colorFromBgr(c.back));
    }
    for (int pass = 0; pass < 2; ++pass) {
        const bool boldPass = pass == 1;
        p.setFont(boldPass ? bold : regular);
        p.setPen(Qt::black);
        for (int i = 1; i <= grid.usedCells; ++i) {
            const GridCell& c = grid.Lb1[std::size_t(i)];
            if (c.hidden || c.bold != boldPass || c.text.isEmpty())
                continue;
            drawCentered(p, texts, cellRect(c), c.text, boldPass);
        }
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= grid.usedCells; ++i) {
        const GridCell& c = grid.Lb1[std::size_t(i)];
        if (!c.hidden && c.border)
            drawEdge(p, cellRect(c), Qt::black);
    }

    // Month boxes and names.
    for (int m = 1; m <= 12; ++m) {
        const MonthBox& box = grid.months[m];
        if (box.height <= 0)
            continue;
        const QColor back = colorFromBgr(box.back);
        const QRectF days = twipRectF(box.daysRect());
        const QRectF hours = twipRectF(box.hoursRect());
        drawBox(p, days, back);
        drawBox(p, hours, back);
        p.setFont(regular);
        p.setPen(VacationRed);
        drawBoxLabel(p, texts, days, 120, box.Label15);
        drawBoxLabel(p, texts, hours, 120, box.Label16);
        p.setPen(Qt::black);
        drawBoxLabel(p, texts, days, box.height - 195, box.Label10);
        drawBoxLabel(p, texts, hours, box.height - 390, box.Label21);
        drawBoxLabel(p, texts, hours, box.height - 195, box.Label11);

        // The name reads upwards beside the month.
        const QRectF name = twipRectF(box.nameRect());
        p.save();
        p.translate(name.center());
        p.rotate(-90);
        p.setFont(bold);
        p.drawText(QRectF(-name.height() / 2, -name.width() / 2, name.height(), name.width()),
            Qt::AlignCenter | Qt::TextDontClip, box.name);
        p.restore();
    }

    // Quarter boxes with their numerals.
    const QFont numeralFont = arialFont(27.75, true);
    for (int q = 1; q <= 4; ++q) {
        const QuarterBox& box = grid.quarters[q];
        if (box.height <= 0)
            continue;
        const QColor back = colorFromBgr(box.back);
        const QRectF days = twipRectF(box.daysRect());
        const QRectF hours = twipRectF(box.hoursRect());
        drawBox(p, days, back);
        drawBox(p, hours, back);
        p.setFont(regular);
        p.setPen(Qt::black);
        drawBoxLabel(p, texts, days, box.height - 195, box.Label12);
        drawBoxLabel(p, texts, hours, box.height - 390, box.Label23);
        drawBoxLabel(p, texts, hours, box.height - 195, box.Label13);
        p.setFont(numeralFont);
        p.setPen(NumeralBlue);
        p.drawText(twipRectF(box.numeralRect()), Qt::AlignCenter | Qt::TextDontClip, box.numeral);
    }
    p.restore();
}

YearGridWidget::YearGridWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("YearGrid"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void YearGridWidget::setGrid(const YearGrid* grid)
{
    grid_ = grid;
    update();
}

int YearGridWidget::cellAt(QPoint point) const
{
    if (!grid_)
        return 0;
    return grid_->cellAt(point.x() * TwipsPerPixel, point.y() * TwipsPerPixel);
}

QPoint YearGridWidget::cellCenter(int index) const
{
    if (!grid_ || index < 1 || index > CellCount)
        return {};
    const GridCell& c = grid_->Lb1[std::size_t(index)];
    return cellRect(c).center().toPoint();
}

QSize YearGridWidget::sizeHint() const
{
    return QSize(twipsToPixelsRounded(AreaWidth), twipsToPixelsRounded(AreaHeight));
}

void YearGridWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Silver);
    if (grid_)
        paintGrid(p, *grid_, &textCache_);
}

void YearGridWidget::mousePressEvent(QMouseEvent* event)
{
    pressedCell_ = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : 0;
}

// A click is a press and a release on the same cell.
void YearGridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int cell = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : 0;
    if (cell != 0 && cell == pressedCell_)
        emit cellClicked(cell);
    pressedCell_ = 0;
}
