/*
 * Exposes the painted year grid to Qt accessibility as a list whose children are every day of the
 * shown year in date order, followed by twelve month boxes and four quarter boxes. The factory
 * that installYearGridAccessibility registers creates a YearGridAccessible for each grid widget.
 * That object creates YearGridItem children on first request and keeps their registered ids. Each
 * item reads its name, rectangle and state from the widget's current grid on every call, so a
 * redrawn grid needs no rebuilt children. The name builders turn grid data into spoken Czech text.
 * The notify functions send the Focus and NameChanged events that the widget raises when its
 * cursor or grid changes.
 */
#include "ui/main/YearGridAccessible.h"

#include "platform/Text.h"
#include "rules/ShiftCycle.h"
#include "ui/main/YearGrid.h"
#include "ui/main/YearGridWidget.h"

#include <QPointer>
#include <QWindow>

#include <mutex>

namespace {

// Twelve month boxes, then four quarter boxes, follow the day children. itemRect and text read box
// indexes below 12 as months and the rest as quarters.
constexpr int BoxCount = 12 + 4;

// Indexed by dayOfWeek() - 1: QDate numbers Monday 1 to Sunday 7, so Monday comes first.
const char16_t* const WeekdayNames[]
    = { u"pondělí", u"úterý", u"středa", u"čtvrtek", u"pátek", u"sobota", u"neděle" };
// Genitive, as a date is read: "13. prosince".
const char16_t* const MonthsOfDate[] = { u"ledna", u"února", u"března", u"dubna", u"května",
    u"června", u"července", u"srpna", u"září", u"října", u"listopadu", u"prosince" };
// Nominative month names, used as titles of the month boxes and indexed by month - 1.
const char16_t* const MonthNames[] = { u"leden", u"únor", u"březen", u"duben", u"květen", u"červen",
    u"červenec", u"srpen", u"září", u"říjen", u"listopad", u"prosinec" };

// Days in the grid's year, which is also the number of day children. A year below 1 gives 0, so no
// day children exist.
int daysOf(const YearGrid& grid)
{
    return grid.year >= 1 ? QDate(grid.year, 1, 1).daysInYear() : 0;
}

// A count with its noun in the Czech plural: 1 den, 3 dny, 21 dnů.
QString counted(
    const QString& number, const char16_t* one, const char16_t* few, const char16_t* many)
{
    // Text that does not parse as an int takes the many form. Only 2 to 4 take the few form, so 1
    // gives "den", 3 gives "dny", and 0, 5, 21 and 22 give "dnů".
    bool whole = false;
    const int n = number.toInt(&whole);
    const char16_t* noun = !whole ? many : n == 1 ? one : (n >= 2 && n <= 4) ? few : many;
    return number + u' ' + QString::fromUtf16(noun);
}

QString days(const QString& number)
{
    return counted(number, u"den", u"dny", u"dnů");
}

QString hours(const QString& number)
{
    return counted(number, u"hodina", u"hodiny", u"hodin");
}

// "20 + 1*" reads "20 dnů + 1 svátek"; a plain count reads "21 dnů".
QString daysPart(const QString& text)
{
    // Only text that holds " + " and ends in '*' is split. For "20 + 1*", left(plus) gives "20",
    // mid(plus + 3) gives "1*", and chopped(1) gives "1", which reads "20 dnů + 1 svátek".
    const QString trimmed = text.trimmed();
    const int plus = trimmed.indexOf(QLatin1String(" + "));
    if (plus < 0 || !trimmed.endsWith(u'*'))
        return days(trimmed);
    return days(trimmed.left(plus)) + QStringLiteral(" + ")
        + counted(trimmed.mid(plus + 3).chopped(1), u"svátek", u"svátky", u"svátků");
}

QString figuresName(const QString& title, const QString& dayCount, const QString& hourCount,
    const QString& hoursWithHolidays, const QString& vacation = {},
    const QString& vacationHours = {})
{
    // Builds "title: days, hours" and adds the holiday hours and the vacation only when given. For
    // example, "leden", "20 + 1*", "160" and "168*" read "leden: 20 dnů + 1 svátek, 160 hodin, se
    // svátky 168 hodin".
    QString name = title + QStringLiteral(": ") + daysPart(dayCount) + QStringLiteral(", ")
        + hours(hourCount.trimmed());
    if (!hoursWithHolidays.isEmpty()) {
        QString withHolidays = hoursWithHolidays.trimmed();
        if (withHolidays.endsWith(u'*'))
            withHolidays.chop(1);
        name += QStringLiteral(", se svátky ") + hours(withHolidays);
    }
    // Vacation is spoken only when its text starts with "dov:". Those four characters are dropped
    // and the rest is read as days, so "dov: 5" adds ", dovolená 5 dnů".
    if (vacation.startsWith(QLatin1String("dov:"))) {
        name += QStringLiteral(", dovolená ") + days(vacation.mid(4).trimmed());
        if (!vacationHours.isEmpty())
            name += QStringLiteral(", ") + hours(vacationHours.trimmed());
    }
    return name;
}

// Where child `index` lies in the widget: a day's cell, or a box's two columns together.
QRect itemRect(const YearGridWidget& widget, int index)
{
    const YearGrid& grid = *widget.grid();
    const int days = daysOf(grid);
    // Day index i is 1 January plus i days, mapped to the cell that shows that date. When
    // cellOfDate finds no cell it returns 0, and cellRect gives an empty rect for that.
    if (index < days)
        return widget.cellRect(cellOfDate(grid, QDate(grid.year, 1, 1).addDays(index)));
    const int box = index - days;
    const auto both = [&widget](const TwipRect& a, const TwipRect& b) {
        return widget.widgetRect(a).united(widget.widgetRect(b));
    };
    // Months and quarters are stored from index 1, so boxes 0..11 map to months 1..12 and boxes
    // 12..15 map to quarters 1..4.
    if (box < 12) {
        const MonthBox& month = grid.months[std::size_t(box + 1)];
        return both(month.daysRect(), month.hoursRect());
    }
    const QuarterBox& quarter = grid.quarters[std::size_t(box - 12 + 1)];
    return both(quarter.daysRect(), quarter.hoursRect());
}

// One day or figure box of the grid. It holds no copy of the model: every question is
// answered from the grid as it is drawn now.
class YearGridItem : public QAccessibleInterface {
public:
    // Holds only a guarded pointer and the child index. The QPointer becomes null when the widget
    // is destroyed, which makes isValid false.
    YearGridItem(YearGridWidget* widget, int index)
        : widget_(widget)
        , index_(index)
    {
    }

    // An item stays valid only while the grid still has that many children. Going from a 366-day
    // year to a 365-day year drops the count from 382 to 381, so index 381 turns invalid.
    bool isValid() const override { return widget_ && widget_->grid() && index_ < count(); }
    // Items are not QObjects; they are reached through the parent's registered child ids.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    // Items are leaves: they have no children, and their name cannot be set from outside.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }

    QString text(QAccessible::Text t) const override
    {
        // Only the Name text is given. Day children read the full Czech date with its marks, and
        // boxes read the figures of their month or quarter.
        if (t != QAccessible::Name || !isValid())
            return {};
        const YearGrid& grid = *widget_->grid();
        const int days = daysOf(grid);
        if (index_ < days)
            return accessibleDayName(grid, date());
        const int box = index_ - days;
        return box < 12 ? accessibleMonthName(grid, box + 1)
                        : accessibleQuarterName(grid, box - 12 + 1);
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // itemRect is in widget coordinates, but accessibility wants screen coordinates. Only the
        // top-left corner is mapped, and the size is kept.
        const QRect local = itemRect(*widget_, index_);
        return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override
    {
        // Days are list items that can be selected and focused; boxes are plain static text.
        return isDay() ? QAccessible::ListItem : QAccessible::StaticText;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        if (isDay()) {
            s.focusable = true;
            s.selectable = true;
            // The cursor day is the selected child. It is also focused only while the widget holds
            // keyboard focus, matching the cursor frame that paintEvent draws only then.
            if (widget_->cursorDate() == date()) {
                s.selected = true;
                s.focused = widget_->hasFocus();
            }
        }
        if (!widget_->isVisible())
            s.invisible = true;
        return s;
    }

    // Used by indexOfChild to check that an item belongs to this widget and to read its position.
    YearGridWidget* widget() const { return widget_; }
    int index() const { return index_; }

private:
    // The day count plus the sixteen boxes, or 0 when the widget has no grid.
    int count() const { return widget_->grid() ? daysOf(*widget_->grid()) + BoxCount : 0; }
    bool isDay() const { return widget_ && widget_->grid() && index_ < daysOf(*widget_->grid()); }
    // Meaningful only for day indexes: index 0 is 1 January, and index 59 is 1 March in a common
    // year.
    QDate date() const { return QDate(widget_->grid()->year, 1, 1).addDays(index_); }

    QPointer<YearGridWidget> widget_;
    int index_;
};

QAccessibleInterface* yearGridFactory(const QString& className, QObject* object)
{
    // Qt asks each installed factory for an interface by class name. Only YearGridWidget is
    // answered here; returning nullptr leaves other classes to other factories and to Qt's own.
    if (className == QLatin1String("YearGridWidget") && object && object->isWidgetType())
        return new YearGridAccessible(static_cast<YearGridWidget*>(object));
    return nullptr;
}

} // namespace

// The widget is presented as a list, matching the ListItem role of its day children.
YearGridAccessible::YearGridAccessible(YearGridWidget* widget)
    : QAccessibleWidget(widget, QAccessible::List)
{
}

YearGridAccessible::~YearGridAccessible()
{
    // Slots still 0 were never created. Registered items belong to Qt's registry, so they are
    // removed through it.
    for (QAccessible::Id id : children_) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

YearGridWidget* YearGridAccessible::gridWidget() const
{
    return static_cast<YearGridWidget*>(widget());
}

QString YearGridAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const YearGrid* grid = gridWidget()->grid();
        // The grid's caption names the list. With no grid, or an empty caption, the name is
        // "Kalendář".
        return grid && !grid->caption.isEmpty() ? grid->caption : QStringLiteral("Kalendář");
    }
    return QAccessibleWidget::text(t);
}

int YearGridAccessible::childCount() const
{
    const YearGrid* grid = gridWidget()->grid();
    return grid && grid->year >= 1 ? daysOf(*grid) + BoxCount : 0;
}

QAccessibleInterface* YearGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Ids are made on first request and cached, so each index yields one interface for the life of
    // this object. The vector only grows, to index + 1, and new slots start at 0, meaning not yet
    // registered. It is mutable because child() is const.
    if (children_.size() <= std::size_t(index))
        children_.resize(std::size_t(index) + 1, 0);
    QAccessible::Id& id = children_[std::size_t(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new YearGridItem(gridWidget(), index));
    return QAccessible::accessibleInterface(id);
}

int YearGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only items of this widget count. An item of another grid, or one whose index lies past the
    // current child count, gives -1.
    const auto* item = dynamic_cast<const YearGridItem*>(child);
    if (!item || item->widget() != gridWidget() || item->index() >= childCount())
        return -1;
    return item->index();
}

QAccessibleInterface* YearGridAccessible::childAt(int x, int y) const
{
    YearGridWidget* w = gridWidget();
    const YearGrid* grid = w->grid();
    if (!grid)
        return nullptr;
    // The screen point is mapped into the widget first. A day cell yields its date's child, but a
    // cell with no date in the grid's year yields none.
    const QPoint local = w->mapFromGlobal(QPoint(x, y));
    if (const int cell = w->cellAt(local)) {
        const int index = accessibleIndexOfDate(*grid, grid->dateOf(cell));
        return index >= 0 ? child(index) : nullptr;
    }
    // Off the cells, the sixteen box rectangles are tried in order, and the first one that holds
    // the point wins.
    const int days = daysOf(*grid);
    for (int box = 0; box < BoxCount; ++box) {
        if (itemRect(*w, days + box).contains(local))
            return child(days + box);
    }
    return nullptr;
}

QAccessibleInterface* YearGridAccessible::focusChild() const
{
    const YearGrid* grid = gridWidget()->grid();
    if (!grid)
        return nullptr;
    // The focused child is the cursor day. A cursor outside the shown year gives none.
    const int index = accessibleIndexOfDate(*grid, gridWidget()->cursorDate());
    return index >= 0 ? child(index) : nullptr;
}

int accessibleIndexOfDate(const YearGrid& grid, QDate date)
{
    // The child index is the day of the year minus one: 1 January is 0, and 31 December is 364 or
    // 365. Dates of other years give -1.
    if (!date.isValid() || date.year() != grid.year)
        return -1;
    return date.dayOfYear() - 1;
}

QString longCzechDate(QDate date)
{
    if (!date.isValid())
        return {};
    // The weekday comes first, then the day number with a dot, the genitive month and the year.
    // For example, dayOfWeek 4 picks "čtvrtek" and month 12 picks "prosince".
    return QString::fromUtf16(WeekdayNames[date.dayOfWeek() - 1]) + u' '
        + QString::number(date.day()) + QStringLiteral(". ")
        + QString::fromUtf16(MonthsOfDate[date.month() - 1]) + u' ' + QString::number(date.year());
}

QString accessibleDayName(const YearGrid& grid, QDate date)
{
    if (!date.isValid())
        return {};
    QString name = longCzechDate(date);
    // Parts are added in a fixed order, each after ", ", and empty parts are skipped, so the date
    // always leads.
    auto add = [&name](const QString& part) {
        if (!part.isEmpty())
            name += QStringLiteral(", ") + part;
    };
    // i indexes the per-day bit sets by day of year from 0, the same as the child index.
    const std::size_t i = std::size_t(date.dayOfYear() - 1);
    // The holiday table is looked up by day and month; a negative slot means the day is no
    // holiday.
    const int slot = grid.holidays.find(date.day(), date.month());
    if (slot >= 0)
        add(QStringLiteral("státní svátek ") + grid.holidays.names[std::size_t(slot)].trimmed());
    // Shift information is spoken only when viewMode is 1.
    if (grid.viewMode == 1) {
        const auto change = grid.changes.constFind(date);
        // A recorded change on this date replaces the cycle: its kind's legend caption is read
        // after "změněno na", then its note. A change whose kind lies outside 1..5 falls back to
        // the cycle.
        if (change != grid.changes.cend() && change->kind >= 1 && change->kind <= 5) {
            add(QStringLiteral("změněno na ")
                + grid.legend.symbols[std::size_t(change->kind)].caption.trimmed());
            add(change->note.trimmed());
        } else {
            // The cycle's kind for this date comes from the year's cycle start index and the cycle
            // length. Kinds outside 1..5 add nothing.
            const int kind = shiftKindOf(
                grid.shiftCycle, date, grid.yearCycleStartIndex, cycleLengthOf(grid.shiftCycle));
            if (kind >= 1 && kind <= 5)
                add(grid.legend.symbols[std::size_t(kind)].caption.trimmed());
        }
    }
    if (grid.vacationDays.test(i))
        add(QStringLiteral("dovolená"));
    // Two irregular-day sets are checked. Set 0 takes the caption of legend symbol 1 and set 1
    // that of symbol 3; an empty caption reads "nepravidelný termín".
    for (int set = 0; set < 2; ++set) {
        if (!grid.irregularDays[std::size_t(set)].test(i))
            continue;
        const QString setName = grid.legend.symbols[set == 0 ? 1 : 3].caption.trimmed();
        add(setName.isEmpty() ? QStringLiteral("nepravidelný termín") : setName);
    }
    if (grid.regularDays.test(i))
        add(QStringLiteral("pravidelný termín"));
    if (date == grid.today)
        add(QStringLiteral("dnes"));
    return name;
}

QString accessibleMonthName(const YearGrid& grid, int month)
{
    // Months outside 1..12 give empty text. The month array is indexed from 1.
    if (month < 1 || month > 12)
        return {};
    const MonthBox& box = grid.months[std::size_t(month)];
    // The labels are passed in figuresName's order: day count, hours, hours with holidays, then
    // the vacation pair.
    return figuresName(QString::fromUtf16(MonthNames[month - 1]), box.Label10, box.Label11,
        box.Label21, box.Label15, box.Label16);
}

QString accessibleQuarterName(const YearGrid& grid, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return {};
    const QuarterBox& box = grid.quarters[std::size_t(quarter)];
    // Quarters have no vacation figures, so only four figures are passed. Quarter 2, for example,
    // is titled "2. čtvrtletí".
    return figuresName(QString::number(quarter) + QStringLiteral(". čtvrtletí"), box.Label12,
        box.Label13, box.Label23);
}

void installYearGridAccessibility()
{
    static std::once_flag once;
    // Every widget constructor calls this, and call_once installs the factory a single time.
    std::call_once(once, [] { QAccessible::installFactory(yearGridFactory); });
}

void notifyYearGridFocus(YearGridWidget* widget)
{
    // Events go out only when an assistive client is active and the cursor date lies in the shown
    // year. The Focus event carries the cursor day's child index, so the reader speaks that day.
    if (!QAccessible::isActive() || !widget->grid())
        return;
    const int index = accessibleIndexOfDate(*widget->grid(), widget->cursorDate());
    if (index < 0)
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void notifyYearGridChanged(YearGridWidget* widget)
{
    if (!QAccessible::isActive())
        return;
    // One NameChanged event on the widget is enough, because the children answer from the current
    // grid whenever asked.
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
