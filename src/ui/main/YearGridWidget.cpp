/*
 * Paints a year grid model, laid out in twips and scaled, and lets the user move a date cursor
 * over it with the mouse and keys. paintGrid draws labels, cell backs, cell texts, borders and
 * change marks, then the month and quarter boxes. It reuses laid-out texts from a GridTextCache
 * that setScale discards. The widget keeps the cursor date and a pending date: a move that leaves
 * the shown year stores its target in pending_ only while it emits a request, and gridChanged,
 * called through setGrid, puts the cursor on that target if the grid is replaced during that emit.
 * Cursor moves emit cursorMoved and are reported to screen readers through the YearGridAccessible
 * functions.
 */
#include "ui/main/YearGridWidget.h"

#include "ui/main/GridFonts.h"
#include "ui/main/YearGridAccessible.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace GridGeometry;

namespace {

// Fills the whole widget before the grid, so any area the grid leaves blank is still painted, as
// WA_OpaquePaintEvent needs.
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor BoxEdge(0x80, 0x80, 0x80);
const QColor NumeralBlue = colorFromBgr(0xC00000);
const QColor VacationRed = colorFromBgr(0x0000FF);
const QColor CursorBlue(0x00, 0x00, 0xC0);

QRectF cellRectF(const GridCell& c)
{
    // Every cell has the same size in twips; only its position varies.
    return twipRectF({ c.x, c.y, CellWidth, CellHeight });
}

// A one-pixel line just inside the rectangle, sharp at any device pixel ratio.
void drawEdge(QPainter& p, const QRectF& r, const QColor& color)
{
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen, insetting by half a pixel puts the line on the pixel row just inside
    // the edge instead of across it.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void drawBox(QPainter& p, const QRectF& r, const QColor& back)
{
    p.fillRect(r, back);
    // The edge is drawn after the fill so the fill never covers it.
    drawEdge(p, r, BoxEdge);
}

// A point moved to the nearest whole device pixel.
QPointF onWholePixels(const QPainter& p, QPointF at)
{
    // Only translation and scale are snapped; rotated or sheared transforms return the point as it
    // is. At scale 1.5, x 10.4 maps to 15.6 device pixels, rounds to 16 and maps back to about
    // 10.667.
    const QTransform& device = p.deviceTransform();
    if (device.type() > QTransform::TxScale)
        return at;
    const QPointF pixel = device.map(at);
    return device.inverted().map(QPointF(std::round(pixel.x()), std::round(pixel.y())));
}

// Text centred in a rectangle, in the painter's current font (regular or bold). It starts on
// a whole device pixel: a figure then looks the same in every cell, and its glyphs are drawn
// once, not once for each fraction of a pixel that a cell's centre falls on.
void drawCentered(
    QPainter& p, GridTextCache& texts, const QRectF& r, const QString& text, bool bold)
{
    const QStaticText& laidOut = texts.text(text, p.font(), bold);
    const QSizeF size = laidOut.size();
    p.drawStaticText(onWholePixels(p,
                         QPointF(r.left() + (r.width() - size.width()) / 2,
                             r.top() + (r.height() - size.height()) / 2)),
        laidOut);
}

// A label inside a box: top in twips from the box top, one cell line high.
void drawBoxLabel(
    QPainter& p, GridTextCache& texts, const QRectF& box, int topTwips, const QString& text)
{
    // Empty labels draw nothing, so boxes without a figure stay blank.
    if (text.isEmpty())
        return;
    const QRectF r(
        box.left(), box.top() + twipsToPixels(topTwips), box.width(), twipsToPixels(195));
    drawCentered(p, texts, r, text, false);
}

void drawLabel(
    QPainter& p, GridTextCache& texts, const GridLabel& l, const QFont& regular, const QFont& bold)
{
    // Hidden labels are skipped. Centred labels go through the text cache; any other alignment is
    // drawn each time, without clipping, so its text may run past its rect.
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

namespace {
QPolygonF changeMark(const QRectF& cell)
{
    // The mark is a right triangle in the cell's top-right corner with legs 40% of the shorter
    // side, so a 20 by 15 cell gives legs of 6.
    const double side = std::min(cell.width(), cell.height()) * 0.4;
    const QPointF corner = cell.topRight();
    return { corner, corner - QPointF(side, 0), corner + QPointF(0, side) };
}

void prepareChangeMarks(QPainter& p)
{
    // A dark corner with a light seam: it reads on light and dark shift colours alike.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(QColor(0x20, 0x20, 0x20));
}
}

void drawChangeMark(QPainter& p, const QRectF& cell)
{
    // save and restore keep the antialiasing, pen and brush changes from reaching later drawing.
    // paintGrid does this once for all its marks.
    p.save();
    prepareChangeMarks(p);
    p.drawPolygon(changeMark(cell));
    p.restore();
}

const QStaticText& GridTextCache::text(const QString& text, const QFont& font, bool bold)
{
    // Bold and regular texts have separate caches keyed only by text. The font is used only when a
    // text is first laid out, so every call must pass the same font for the same bold flag until
    // setScale resets the cache.
    QHash<QString, QStaticText>& cache = bold ? bold_ : regular_;
    auto it = cache.find(text);
    if (it == cache.end()) {
        // Past 4000 entries the cache is emptied whole, not trimmed.
        if (cache.size() > 4000)
            cache.clear(); // hour texts of many settings; never in ordinary use
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        staticText.prepare(QTransform(), font);
        it = cache.insert(text, staticText);
    }
    // The reference points into the hash and may be invalidated by the next insertion or clear, so
    // callers use it at once.
    return *it;
}

void paintGrid(QPainter& p, const YearGrid& grid, GridTextCache* cache)
{
    GridTextCache localCache;
    // Without a caller's cache, a local one lives for this call only, so each text is still laid
    // out once per paint.
    GridTextCache& texts = cache ? *cache : localCache;
    const QFont regular = arialFont(8.25);
    const QFont bold = arialFont(8.25, true);
    p.save();
    // Antialiasing stays off so fills and edges keep hard pixel borders; only text is smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(Qt::black);
    // Labels are drawn before the cells, so the cells paint over any overlap.
    for (const GridLabel& l : grid.Lb2)
        drawLabel(p, texts, l, regular, bold);
    drawLabel(p, texts, grid.Label14, regular, bold);
    drawLabel(p, texts, grid.Label3, regular, bold);

    // Cells: backs first, then the texts grouped by font to keep font switches few.
    for (int i = 1; i <= grid.usedCells; ++i) {
        // Cells are stored from index 1 to usedCells. A hidden cell gets no back, text, border or
        // mark.
        const GridCell& c = grid.Lb1[std::size_t(i)];
        if (!c.hidden)
            p.fillRect(cellRectF(c), colorFromBgr(c.back));
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 draws the regular texts and pass 1 the bold ones, so the font is set only twice.
        const bool boldPass = pass == 1;
        p.setFont(boldPass ? bold : regular);
        p.setPen(Qt::black);
        for (int i = 1; i <= grid.usedCells; ++i) {
            const GridCell& c = grid.Lb1[std::size_t(i)];
            if (c.hidden || c.bold != boldPass || c.text.isEmpty())
                continue;
            drawCentered(p, texts, cellRectF(c), c.text, boldPass);
        }
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= grid.usedCells; ++i) {
        const GridCell& c = grid.Lb1[std::size_t(i)];
        if (!c.hidden && c.border)
            drawEdge(p, cellRectF(c), Qt::black);
    }
    if (!grid.changes.isEmpty()) {
        // One set-up for all marks: a year may have a change on every day.
        p.save();
        prepareChangeMarks(p);
        for (int i = 1; i <= grid.usedCells; ++i) {
            const GridCell& c = grid.Lb1[std::size_t(i)];
            if (!c.hidden && c.changed)
                p.drawPolygon(changeMark(cellRectF(c)));
        }
        p.restore();
    }

    // Month boxes and names.
    for (int m = 1; m <= 12; ++m) {
        const MonthBox& box = grid.months[m];
        // A box with no height is not drawn at all.
        if (box.height <= 0)
            continue;
        const QColor back = colorFromBgr(box.back);
        const QRectF days = twipRectF(box.daysRect());
        const QRectF hours = twipRectF(box.hoursRect());
        drawBox(p, days, back);
        drawBox(p, hours, back);
        p.setFont(regular);
        // The vacation labels, Label15 and Label16, sit 120 twips below the box top in red. The
        // other labels count up from the bottom: Label10 and Label11 one line up, and Label21 two
        // lines up in the hours column.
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
        // After moving to the name rect's centre and turning -90 degrees, width and height swap.
        // The text rect is therefore built height by width, and the name runs from bottom to top.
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
        // Quarter labels use the same bottom-up placement as the month labels and have no vacation
        // line.
        drawBoxLabel(p, texts, days, box.height - 195, box.Label12);
        drawBoxLabel(p, texts, hours, box.height - 390, box.Label23);
        drawBoxLabel(p, texts, hours, box.height - 195, box.Label13);
        p.setFont(numeralFont);
        p.setPen(NumeralBlue);
        p.drawText(twipRectF(box.numeralRect()), Qt::AlignCenter | Qt::TextDontClip, box.numeral);
    }
    p.restore();
}

int cellOfDate(const YearGrid& grid, QDate date)
{
    // Dates that are invalid or belong to another year have no cell and give 0.
    if (!date.isValid() || date.year() != grid.year)
        return 0;
    const QString day = QString::number(date.day());
    for (int i = 1; i <= grid.usedCells; ++i) {
        // Only the first seven columns of each row are searched, in cells of the date's month
        // whose text equals the day number, and the first match wins. A day not shown gives 0.
        if (grid.CellMonth[std::size_t(i)] == date.month() && (i - 1) % CellsPerRow < 7
            && grid.Lb1[std::size_t(i)].text == day)
            return i;
    }
    return 0;
}

YearGridWidget::YearGridWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("YearGrid"));
    // paintEvent fills every pixel, which WA_OpaquePaintEvent relies on. StrongFocus lets both Tab
    // and clicks give the keyboard cursor focus. The factory is installed here so it exists before
    // Qt asks for this widget's interface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    installYearGridAccessibility();
}

void YearGridWidget::setGrid(const YearGrid* grid)
{
    // Only the pointer is kept; the grid must stay alive while it is shown here.
    grid_ = grid;
    gridChanged();
}

void YearGridWidget::gridChanged()
{
    QDate next;
    // The new cursor is chosen in order: a pending target in the year, the old cursor if it is in
    // the year, today if it is in the year, the old month and day moved into the year with the day
    // clamped, or else 1 January. A 29 February cursor moved into a common year becomes 28
    // February. Without a grid or a valid year, the cursor becomes invalid.
    if (grid_ && grid_->year >= 1) {
        const int year = grid_->year;
        if (pending_.isValid() && pending_.year() == year)
            next = pending_;
        else if (cursor_.isValid() && cursor_.year() == year)
            next = cursor_;
        else if (grid_->today.isValid() && grid_->today.year() == year)
            next = grid_->today;
        else if (cursor_.isValid())
            next = QDate(year, cursor_.month(),
                std::min(cursor_.day(), QDate(year, cursor_.month(), 1).daysInMonth()));
        else
            next = QDate(year, 1, 1);
    }
    // pending_ is cleared whatever is chosen. NameChanged is sent on every grid change, but the
    // cursor is announced only when the date differs.
    pending_ = {};
    const bool moved = next != cursor_;
    cursor_ = next;
    update();
    notifyYearGridChanged(this);
    if (moved)
        announceCursor();
}

void YearGridWidget::setScale(double scale)
{
    // Scales of zero or less, or the same scale again, are ignored. A new scale starts an empty
    // text cache and asks for a new size and a repaint.
    if (scale <= 0 || scale == scale_)
        return;
    scale_ = scale;
    textCache_ = GridTextCache();
    updateGeometry();
    update();
}

int YearGridWidget::cellAt(QPoint point) const
{
    if (!grid_)
        return 0;
    // Widget pixels turn into twips through TwipsPerPixel divided by the scale. Flooring keeps a
    // point on a cell's left or top edge inside that cell; at scale 2, x 30 is the same twip as x
    // 15 at scale 1.
    const double perPixel = TwipsPerPixel / scale_;
    return grid_->cellAt(
        int(std::floor(point.x() * perPixel)), int(std::floor(point.y() * perPixel)));
}

QPoint YearGridWidget::cellCenter(int index) const
{
    return cellRect(index).center();
}

QRect YearGridWidget::cellRect(int index) const
{
    // Indexes outside 1..CellCount, or no grid, give an empty rect.
    if (!grid_ || index < 1 || index > CellCount)
        return {};
    const GridCell& c = grid_->Lb1[std::size_t(index)];
    return widgetRect({ c.x, c.y, CellWidth, CellHeight });
}

QRect YearGridWidget::widgetRect(const TwipRect& twips) const
{
    // The twip rect is scaled to widget pixels and rounded outward by toAlignedRect, so it covers
    // every pixel the cell touches.
    const QRectF r = twipRectF(twips);
    return QRectF(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_)
        .toAlignedRect();
}

int YearGridWidget::cursorCell() const
{
    // Gives 0 when there is no grid or the cursor day has no cell.
    return grid_ ? cellOfDate(*grid_, cursor_) : 0;
}

QSize YearGridWidget::sizeHint() const
{
    return QSize(
        qRound(twipsToPixels(AreaWidth) * scale_), qRound(twipsToPixels(AreaHeight) * scale_));
}

void YearGridWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background goes down before the grid check, so a widget with no grid is still fully
    // painted.
    p.fillRect(rect(), Silver);
    if (!grid_)
        return;
    // The painter is scaled once here; paintGrid then draws in unscaled pixel units from twips.
    p.scale(scale_, scale_);
    paintGrid(p, *grid_, &textCache_);
    // The cursor shows where the keys act, only while they do; two pixels of blue around
    // the cell, unlike today's thin black frame inside it.
    const int cell = hasFocus() ? cursorCell() : 0;
    if (cell != 0) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(CursorBlue, 2));
        p.setBrush(Qt::NoBrush);
        // Growing the rect by one unit puts the 2-wide pen, centred on that edge, in the band just
        // outside the cell.
        p.drawRect(cellRectF(grid_->Lb1[std::size_t(cell)]).adjusted(-1, -1, 1, 1));
    }
}

void YearGridWidget::mousePressEvent(QMouseEvent* event)
{
    // Only the left button records a pressed cell. A press on a day cell moves the cursor at once,
    // before any click is known.
    pressedCell_ = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : 0;
    if (pressedCell_ != 0 && grid_) {
        const QDate date = grid_->dateOf(pressedCell_);
        if (date.isValid())
            placeCursor(date);
    }
}

// A click is a press and a release on the same cell.
void YearGridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int cell = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : 0;
    // cellClicked needs a press and a release over the same cell. pressedCell_ is reset after
    // every release, so a release alone never clicks.
    if (cell != 0 && cell == pressedCell_)
        emit cellClicked(cell);
    pressedCell_ = 0;
}

void YearGridWidget::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift alone does not block the keys below, but Ctrl, Alt or Meta do. Those keys, and every
    // key while there is no grid or cursor, go to QWidget.
    if (!grid_ || !cursor_.isValid() || mods != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto sameDayIn = [this](int year) {
        // Keeps the month and day in another year, clamping the day to that month's length, so 29
        // February becomes 28 February in a common year.
        const int day = std::min(cursor_.day(), QDate(year, cursor_.month(), 1).daysInMonth());
        return QDate(year, cursor_.month(), day);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        // Arrow keys move by a day or a week and may cross into the next or previous year;
        // moveCursorTo then asks for that year.
        moveCursorTo(cursor_.addDays(-1));
        break;
    case Qt::Key_Right:
        moveCursorTo(cursor_.addDays(1));
        break;
    case Qt::Key_Up:
        moveCursorTo(cursor_.addDays(-7));
        break;
    case Qt::Key_Down:
        moveCursorTo(cursor_.addDays(7));
        break;
    case Qt::Key_PageUp:
        moveCursorTo(sameDayIn(grid_->year - 1));
        break;
    case Qt::Key_PageDown:
        moveCursorTo(sameDayIn(grid_->year + 1));
        break;
    case Qt::Key_Home:
        // When today lies outside the shown year, Home asks the frame for today's year, with today
        // pending so the new grid puts the cursor on it. Otherwise the cursor goes to today in
        // this year; placeCursor ignores an invalid today.
        if (grid_->today.isValid() && grid_->today.year() != grid_->year) {
            pending_ = grid_->today;
            emit todayRequested();
            pending_ = {};
        } else {
            placeCursor(grid_->today);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter, Return and Space act as a click on the cursor cell, but only when that cell is
        // shown.
        if (const int cell = cursorCell())
            emit cellClicked(cell);
        break;
    case Qt::Key_Menu:
        requestDayMenuAtCursor();
        break;
    case Qt::Key_F10:
        // Shift+F10 opens the day menu, as the Menu key does; plain F10 is left to QWidget.
        if (!(event->modifiers() & Qt::ShiftModifier)) {
            QWidget::keyPressEvent(event);
            return;
        }
        requestDayMenuAtCursor();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only handled keys reach this point; every other path has already passed the event to QWidget
    // and returned.
    event->accept();
}

void YearGridWidget::moveCursorTo(QDate date)
{
    // Dates before year 1 are refused. Inside the shown year, the cursor moves at once.
    if (!grid_ || !date.isValid() || date.year() < 1)
        return;
    if (date.year() == grid_->year) {
        placeCursor(date);
        return;
    }
    // The frame draws the year (or refuses it); the drawing places the cursor.
    pending_ = date;
    const int delta = date.year() - grid_->year;
    emit yearStepRequested(delta);
    pending_ = {};
}

void YearGridWidget::placeCursor(QDate date)
{
    // Dates outside the shown year, or equal to the cursor, are ignored, so cursorMoved fires only
    // on a real move.
    if (!grid_ || !date.isValid() || date.year() != grid_->year || date == cursor_)
        return;
    cursor_ = date;
    update();
    announceCursor();
}

void YearGridWidget::announceCursor()
{
    // cursorMoved always goes out. The screen reader's focus event goes out only while the widget
    // has focus, because only then is the cursor day the focused child.
    emit cursorMoved(cursor_);
    if (hasFocus())
        notifyYearGridFocus(this);
}

void YearGridWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The repaint shows or hides the cursor frame, which paintEvent draws only with focus. The
    // focus event tells the reader which day now holds focus.
    update();
    notifyYearGridFocus(this);
}

void YearGridWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The repaint removes the cursor frame once the keys no longer act here.
    update();
}

void YearGridWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (!grid_)
        return;
    // A menu opened by the mouse acts on the clicked cell and moves the cursor there first; a
    // click off a day cell shows no menu. Menus opened any other way use the cursor day.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const int cell = cellAt(event->pos());
        const QDate date = cell != 0 ? grid_->dateOf(cell) : QDate();
        if (!date.isValid())
            return;
        placeCursor(date);
        emit dayMenuRequested(date, event->globalPos());
        return;
    }
    requestDayMenuAtCursor();
}

void YearGridWidget::requestDayMenuAtCursor()
{
    // From the keyboard: the cursor day, the menu at its cell.
    const int cell = cursorCell();
    // No menu appears when the cursor day has no cell. The menu opens at the screen position of
    // the cell's centre.
    if (cell != 0)
        emit dayMenuRequested(cursor_, mapToGlobal(cellRect(cell).center()));
}
