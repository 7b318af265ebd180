/*
 * Paints a month overview as a fixed-size table and makes it usable by mouse, keyboard and screen
 * reader. The free functions share one geometry, so painting, hit testing and cell rectangles
 * always agree. That geometry is a name column, one column per day, two sum columns, a header, one
 * row per user and a footer. MonthOverviewWidget keeps the model and the cursor marks. setOverview
 * takes each new model, re-clamps the cursor and resizes; setCursor moves the cursor, informs
 * accessibility and emits cursorMoved. An accessibility factory, installed once, exposes the
 * widget as a table whose cells are lightweight interfaces numbered row * dayCount + day - 1. Each
 * cell answers from the model as it is at that moment.
 */
#include "ui/main/MonthOverviewWidget.h"

#include "ui/common/Colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStaticText>

#include <mutex>

using namespace MonthTableGeometry;

namespace {

// Indexed by dayOfWeek() - 1, so Monday, which QDate numbers 1, takes the first initial.
const char16_t WeekdayInitials[] = u"PÚSČPSN";

int dayX(int day)
{
    // Day 1 starts right after the name column. dayX(dayCount + 1) is the left edge of the first
    // sum column, which paintMonthTable uses as sumsX.
    return NameWidth + (day - 1) * DayWidth;
}

int rowY(int row)
{
    return HeaderHeight + row * RowHeight;
}

// Cell texts repeat (a handful of short shift names): laid out once per painting.
class CentredTexts {
public:
    void draw(QPainter& painter, const QRect& rect, const QString& text)
    {
        // Layouts are cached per text for one painting only. Separate caches are kept for the
        // normal and bold fonts because a layout is prepared with the painter's font at its first
        // use.
        auto it = texts_.find(text);
        if (it == texts_.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(painter.transform(), painter.font());
            it = texts_.insert(text, laidOut);
        }
        const QSizeF size = it->size();
        // Centres the prepared layout in the rectangle by its measured size rather than by font
        // metrics.
        painter.drawStaticText(QPointF(rect.x() + (rect.width() - size.width()) / 2,
                                   rect.y() + (rect.height() - size.height()) / 2),
            *it);
    }

private:
    QHash<QString, QStaticText> texts_;
};

} // namespace

QSize monthTableSize(const MonthOverview& overview)
{
    // Width covers the name column, every day and two sum columns. Height covers the header, one
    // row per user and the footer. For example, 31 days and 4 users give NameWidth + 31*DayWidth +
    // 2*SumWidth by HeaderHeight + 4*RowHeight + FooterHeight.
    return QSize(NameWidth + overview.dayCount * DayWidth + 2 * SumWidth,
        HeaderHeight + int(overview.rows.size()) * RowHeight + FooterHeight);
}

QRect monthCellRect(const MonthOverview& overview, int row, int day)
{
    if (row < 0 || row >= int(overview.rows.size()) || day < 1 || day > overview.dayCount)
        return {};
    return QRect(dayX(day), rowY(row), DayWidth, RowHeight);
}

bool monthCellAt(const MonthOverview& overview, QPoint point, int* row, int* day)
{
    // Points left of or above the cells are rejected before dividing. Integer division truncates
    // toward zero, so a slightly negative offset would otherwise land on day 1 or row 0.
    if (point.x() < NameWidth || point.y() < HeaderHeight)
        return false;
    const int d = (point.x() - NameWidth) / DayWidth + 1;
    const int r = (point.y() - HeaderHeight) / RowHeight;
    // d > dayCount also rejects clicks on the two sum columns, and r >= rows rejects the footer.
    if (d > overview.dayCount || r >= int(overview.rows.size()))
        return false;
    *row = r;
    *day = d;
    return true;
}

void paintMonthTable(QPainter& painter, const MonthOverview& o, const MonthTableMarks& marks)
{
    const QSize size = monthTableSize(o);
    const int rows = int(o.rows.size());
    const int sumsX = dayX(o.dayCount + 1);
    const QColor grid(160, 160, 160);
    const QColor rowMark(255, 255, 200);
    const QColor todayMark(255, 230, 150);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);
    // The whole table is filled first, because the widget declares opaque painting and nothing
    // else clears the background.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    CentredTexts cellTexts, boldTexts;

    // Header: day number over the weekday initial, weekend and holiday colours.
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 0, NameWidth - 8, HeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Uživatel"));
    for (int d = 1; d <= o.dayCount; ++d) {
        const QRect head(dayX(d), 0, DayWidth, HeaderHeight);
        const std::size_t i = std::size_t(d - 1);
        QColor back = colorFromBgr(o.headerBack[i]);
        // When today is highlighted, its header colour replaces any weekend or holiday colour.
        if (marks.highlightToday && d - 1 == o.todayColumn())
            back = todayMark;
        painter.fillRect(head, back);
        boldTexts.draw(painter, QRect(head.x(), 2, DayWidth, HeaderHeight / 2), QString::number(d));
        boldTexts.draw(painter, QRect(head.x(), HeaderHeight / 2, DayWidth, HeaderHeight / 2 - 2),
            QString(QChar(WeekdayInitials[o.dateOf(d).dayOfWeek() - 1])));
    }
    painter.drawText(
        QRect(sumsX, 0, SumWidth, HeaderHeight), Qt::AlignCenter, QStringLiteral("Dny"));
    painter.drawText(QRect(sumsX + SumWidth, 0, SumWidth, HeaderHeight), Qt::AlignCenter,
        QStringLiteral("Hodiny"));

    for (int r = 0; r < rows; ++r) {
        const MonthRow& row = o.rows[std::size_t(r)];
        const int y = rowY(r);
        // The main window's user gets a tinted, bold name cell here, and a blue frame later over
        // the grid lines.
        const bool shown = marks.highlightShownUser && r == o.shownPosition;
        if (shown)
            painter.fillRect(QRect(0, y, NameWidth, RowHeight), rowMark);
        painter.setFont(shown ? bold : font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y, NameWidth - 8, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(row.user, Qt::ElideRight, NameWidth - 8));
        painter.setFont(font);
        painter.setPen(Qt::black);
        // An unreadable user's note is drawn in dark red across the day columns. The continue also
        // skips that row's sum columns.
        if (!row.note.isEmpty()) {
            painter.setPen(QColor(160, 0, 0));
            painter.drawText(QRect(dayX(1) + 4, y, o.dayCount * DayWidth - 8, RowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, row.note);
            continue;
        }
        // Bounded by the row's own day count as well, so a row with fewer days than the header is
        // never read past its end.
        for (int d = 1; d <= o.dayCount && d <= int(row.days.size()); ++d) {
            const MonthDay& day = row.days[std::size_t(d - 1)];
            const QRect cell(dayX(d), y, DayWidth, RowHeight);
            painter.fillRect(cell, colorFromBgr(day.back));
            if (!day.text.isEmpty())
                cellTexts.draw(painter, cell, day.text);
            // A filled black triangle in the cell's top-right corner, about 8 px on each side.
            if (day.changed) {
                // The year grid's change mark: a corner in the top right.
                const QPolygon corner(
                    { QPoint(cell.right() - 7, cell.top()), QPoint(cell.right() + 1, cell.top()),
                        QPoint(cell.right() + 1, cell.top() + 8) });
                painter.setBrush(Qt::black);
                painter.drawPolygon(corner);
                painter.setBrush(Qt::NoBrush);
            }
        }
        painter.setPen(Qt::black);
        painter.drawText(QRect(sumsX, y, SumWidth, RowHeight), Qt::AlignCenter, row.shiftDays);
        painter.drawText(
            QRect(sumsX + SumWidth, y, SumWidth, RowHeight), Qt::AlignCenter, row.hours);
    }

    // Footer: how many users work that day.
    const int footY = rowY(rows);
    painter.setFont(bold);
    painter.drawText(QRect(4, footY, NameWidth - 8, FooterHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("V práci"));
    // Reads working per day, so the overview must already have gone through finishMonthOverview,
    // as buildMonthOverview does.
    for (int d = 1; d <= o.dayCount; ++d)
        boldTexts.draw(painter, QRect(dayX(d), footY, DayWidth, FooterHeight),
            QString::number(o.working[std::size_t(d - 1)]));

    // Lines, then the marks over them.
    painter.setPen(grid);
    // Horizontal lines at the top of every row from the header's bottom edge down to the footer's
    // top edge, then one at the footer's last pixel. For example, 3 rows give 5 lines.
    for (int r = 0; r <= rows + 1; ++r) {
        const int y = r <= rows ? rowY(r) : footY + FooterHeight - 1;
        painter.drawLine(0, y, size.width() - 1, y);
    }
    // Vertical lines at every day's left edge and the first sum column (dayX up to dayCount + 1),
    // then at the next two column edges of the sums.
    for (int d = 1; d <= o.dayCount + 3; ++d) {
        const int x = d <= o.dayCount + 1 ? dayX(d) : sumsX + (d - o.dayCount - 1) * SumWidth;
        painter.drawLine(x, 0, x, size.height() - 1);
    }
    painter.setBrush(Qt::NoBrush);
    // The today and shown-user frames and the cursor are drawn last so they sit over the grid
    // lines.
    if (marks.highlightToday && o.todayColumn() >= 0) {
        painter.setPen(QPen(QColor(220, 120, 0), 2));
        const int x = dayX(o.todayColumn() + 1);
        painter.drawRect(QRect(x + 1, 1, DayWidth - 2, size.height() - 2));
    }
    if (marks.highlightShownUser && o.shownPosition >= 0) {
        painter.setPen(QPen(QColor(0, 90, 200), 2));
        painter.drawRect(QRect(1, rowY(o.shownPosition) + 1, size.width() - 2, RowHeight - 2));
    }
    // monthCellRect returns an empty rectangle for row -1, which paintEvent sets when the widget
    // lacks focus, so no cursor is drawn then.
    const QRect cursor = monthCellRect(o, marks.cursorRow, marks.cursorDay);
    if (cursor.isValid()) {
        painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
        painter.drawRect(cursor.adjusted(2, 2, -2, -2));
    }
}

MonthOverviewWidget::MonthOverviewWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrehledTabulka"));
    setFocusPolicy(Qt::StrongFocus);
    // Opaque painting is allowed because paintMonthTable fills every pixel of the table.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Called on every construction; the function itself installs the factory only once.
    installMonthOverviewAccessibility();
}

void MonthOverviewWidget::setOverview(MonthOverview overview)
{
    overview_ = std::move(overview);
    const int rows = int(overview_.rows.size());
    // With no rows the cursor is parked at row -1, day 0. Painting, the Enter keys and focusChild
    // all treat row -1 as no cursor.
    if (rows == 0) {
        marks_.cursorRow = -1;
        marks_.cursorDay = 0;
    } else {
        // The first model starts the cursor at the shown user's row (else 0) and today's day (else
        // 1). Later models keep the old position, clamped to the new size; for example, day 31
        // moving to a 28-day February becomes 28.
        marks_.cursorRow = std::clamp(
            marks_.cursorRow < 0 ? std::max(overview_.shownPosition, 0) : marks_.cursorRow, 0,
            rows - 1);
        const int today = overview_.todayColumn() + 1;
        marks_.cursorDay = std::clamp(
            marks_.cursorDay < 1 ? std::max(today, 1) : marks_.cursorDay, 1, overview_.dayCount);
    }
    // The widget is fixed to the table's exact size, so the cell geometry never stretches.
    setFixedSize(monthTableSize(overview_));
    update();
    // NameChanged is sent because the table's accessible name is the heading built from the new
    // year and month.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void MonthOverviewWidget::setCursor(int row, int day)
{
    if (overview_.rows.empty())
        return;
    row = std::clamp(row, 0, int(overview_.rows.size()) - 1);
    day = std::clamp(day, 1, overview_.dayCount);
    // An unchanged position returns early: no repaint, no accessibility event and no cursorMoved.
    if (row == marks_.cursorRow && day == marks_.cursorDay)
        return;
    marks_.cursorRow = row;
    marks_.cursorDay = day;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // The focused child's index matches the factory's numbering; for example, row 2, day 5 in
        // a 31-day month is 66.
        event.setChild(row * overview_.dayCount + day - 1);
        QAccessible::updateAccessibility(&event);
    }
    emit cursorMoved();
}

QSize MonthOverviewWidget::sizeHint() const
{
    return monthTableSize(overview_);
}

void MonthOverviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MonthTableMarks marks = marks_;
    // The cursor is hidden on a copy of the marks, so the real position survives losing focus.
    if (!hasFocus())
        marks.cursorRow = -1;
    paintMonthTable(painter, overview_, marks);
}

void MonthOverviewWidget::mousePressEvent(QMouseEvent* event)
{
    int row = 0, day = 0;
    // Other buttons and clicks outside the day cells go to QWidget's handling; cell clicks both
    // move the cursor and activate.
    if (event->button() != Qt::LeftButton
        || !monthCellAt(overview_, event->position().toPoint(), &row, &day))
        return QWidget::mousePressEvent(event);
    setCursor(row, day);
    emit cellActivated(row, day);
}

void MonthOverviewWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // setCursor clamps, so arrows stop at the edges, and it ignores an empty model.
        setCursor(marks_.cursorRow, marks_.cursorDay - 1);
        return;
    case Qt::Key_Right:
        setCursor(marks_.cursorRow, marks_.cursorDay + 1);
        return;
    case Qt::Key_Up:
        setCursor(marks_.cursorRow - 1, marks_.cursorDay);
        return;
    case Qt::Key_Down:
        setCursor(marks_.cursorRow + 1, marks_.cursorDay);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // cursorRow is negative only when the overview has no rows, so nothing is activated then.
        if (marks_.cursorRow >= 0)
            emit cellActivated(marks_.cursorRow, marks_.cursorDay);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

namespace {

// One user's day for a screen reader; answered from the model as it is now.
class MonthCellItem : public QAccessibleInterface {
public:
    MonthCellItem(MonthOverviewWidget* widget, int index)
        : widget_(widget)
        , index_(index)
    {
    }
    bool isValid() const override
    {
        // Checked against the model as it is now. An index beyond the current rows times days
        // turns invalid after a smaller model arrives, and the QPointer becomes null once the
        // widget is gone.
        return widget_ && index_ < int(widget_->overview().rows.size()) * days();
    }
    // Cells are not QObjects, so they have no object to return.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return monthCellName(widget_->overview(), row(), day());
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = widget_->cellRect(row(), day());
        return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        s.focusable = true;
        s.selectable = true;
        if (widget_->cursorRow() == row() && widget_->cursorDay() == day()) {
            s.selected = true;
            s.focused = widget_->hasFocus();
        }
        return s;
    }
    MonthOverviewWidget* widget() const { return widget_; }
    int index() const { return index_; }

private:
    // Never below 1, so row() and day() do not divide by zero when the model has no days.
    int days() const { return std::max(widget_->overview().dayCount, 1); }
    // For example, with 30 days, index 65 is row 2 and day 6.
    int row() const { return index_ / days(); }
    int day() const { return index_ % days() + 1; }

    QPointer<MonthOverviewWidget> widget_;
    int index_;
};

class MonthOverviewAccessible : public QAccessibleWidget {
public:
    explicit MonthOverviewAccessible(MonthOverviewWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Table)
    {
    }
    ~MonthOverviewAccessible() override
    {
        // The cell interfaces registered by child() are released together with the table's
        // interface.
        for (QAccessible::Id id : children_)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }
    MonthOverviewWidget* table() const { return static_cast<MonthOverviewWidget*>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return monthHeading(table()->overview().year, table()->overview().month);
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        const MonthOverview& o = table()->overview();
        return int(o.rows.size()) * o.dayCount;
    }
    QAccessibleInterface* child(int index) const override
    {
        // Cell interfaces are created lazily on first request, and their ids are cached so each
        // index keeps one registered interface.
        if (index < 0 || index >= childCount())
            return nullptr;
        if (children_.size() <= std::size_t(index))
            children_.resize(std::size_t(index) + 1, 0);
        QAccessible::Id& id = children_[std::size_t(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new MonthCellItem(table(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const MonthCellItem*>(child);
        // A cell belonging to another table, or one beyond the current model's size, is not
        // counted as a child.
        if (!item || item->widget() != table() || item->index() >= childCount())
            return -1;
        return item->index();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        int row = 0, day = 0;
        // Screen readers ask in global coordinates, so the point is mapped into the widget before
        // the shared hit test.
        if (!monthCellAt(table()->overview(), table()->mapFromGlobal(QPoint(x, y)), &row, &day))
            return nullptr;
        return child(row * table()->overview().dayCount + day - 1);
    }
    QAccessibleInterface* focusChild() const override
    {
        const MonthOverviewWidget* t = table();
        // A negative row means an empty overview, so no cell has focus.
        if (t->cursorRow() < 0)
            return nullptr;
        return child(t->cursorRow() * t->overview().dayCount + t->cursorDay() - 1);
    }

private:
    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* monthOverviewFactory(const QString& className, QObject* object)
{
    // Matched by class name, so this factory serves only MonthOverviewWidget and leaves every
    // other widget to the default factories.
    if (className == QLatin1String("MonthOverviewWidget") && object && object->isWidgetType())
        return new MonthOverviewAccessible(static_cast<MonthOverviewWidget*>(object));
    return nullptr;
}

} // namespace

void installMonthOverviewAccessibility()
{
    // call_once keeps repeated widget construction from installing the factory more than once.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(monthOverviewFactory); });
}
