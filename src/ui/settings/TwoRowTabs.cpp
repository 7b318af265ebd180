/*
 * Draws tabs in several rows over one QStackedWidget page area and gives screen readers a view of
 * them. The widget keeps captions and the current index, paints every tab with the style's tab
 * primitive, and turns mouse presses and arrow keys into choose(). choose() selects a tab and
 * reports the click. An accessibility factory, installed once, wraps the widget in
 * TwoRowTabsAccessible. That wrapper creates one TabItem per tab on demand and lists them before
 * the widget's own accessible children.
 */
#include "ui/settings/TwoRowTabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <mutex>

namespace {

// One tab as a screen reader meets it: its caption, selected or not, pressed to choose it.
class TabItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds the strip through a QPointer, so a deleted strip makes isValid() false instead of
    // leaving a dangling pointer.
    TabItem(TwoRowTabs* tabs, int index)
        : tabs_(tabs)
        , index_(index)
    {
    }

    // A tab index can fall out of range if the strip's count drops; every query below checks this
    // first.
    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tabs_ ? tabs_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return tabs_ ? QAccessible::queryAccessibleInterface(tabs_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    QString text(QAccessible::Text t) const override
    {
        // The captions carry blanks for the drawing; a reader needs the words.
        return t == QAccessible::Name && isValid() ? tabs_->tabText(index_).trimmed() : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = tabs_->tabRect(index_);
        // Accessibility rectangles are in screen coordinates, so the local tab rectangle's corner
        // is mapped to global while the size stays the same.
        return QRect(tabs_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        if (tabs_->currentIndex() == index_) {
            s.selected = true;
            // Only the current tab can report focus, and only while the strip itself holds
            // keyboard focus.
            s.focused = tabs_->hasFocus();
        }
        if (!tabs_->isVisible())
            s.invisible = true;
        if (!tabs_->isEnabled())
            s.disabled = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Exposes the press action through the action interface only; all other interface types
        // get null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        // Pressing a tab selects it only when the strip is enabled, matching what a mouse press
        // allows.
        if (name == pressAction() && isValid() && tabs_->isEnabled())
            tabs_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    TwoRowTabs* tabs() const { return tabs_; }
    int index() const { return index_; }

private:
    QPointer<TwoRowTabs> tabs_;
    int index_;
};

// The strip: its tabs first, then the page area as Qt gives it.
class TwoRowTabsAccessible : public QAccessibleWidget {
public:
    explicit TwoRowTabsAccessible(TwoRowTabs* tabs)
        : QAccessibleWidget(tabs, QAccessible::PageTabList)
    {
    }
    // Unregisters every TabItem this wrapper registered; 0 marks a slot never created.
    ~TwoRowTabsAccessible() override
    {
        for (QAccessible::Id id : items_) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }
    // Child order is the tabs first, then the widget's own accessible children. With 7 tabs, child
    // 7 is the widget's child 0.
    int childCount() const override { return tabs()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int tabCount = tabs()->count();
        if (index < 0)
            return nullptr;
        if (index >= tabCount)
            return QAccessibleWidget::child(index - tabCount);
        // Items are made lazily and their ids cached, so repeated queries return the same
        // registered interface.
        if (items_.size() <= std::size_t(index))
            items_.resize(std::size_t(index) + 1, 0);
        QAccessible::Id& id = items_[std::size_t(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new TabItem(tabs(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A TabItem counts as a child only if it belongs to this strip and its index is still in
        // range.
        if (const auto* item = dynamic_cast<const TabItem*>(child))
            return item->tabs() == tabs() && item->index() < tabs()->count() ? item->index() : -1;
        const int other = QAccessibleWidget::indexOfChild(child);
        // Non-tab children are shifted past the tabs, mirroring child().
        return other < 0 ? -1 : tabs()->count() + other;
    }
    QAccessibleInterface* focusChild() const override
    {
        return tabs()->hasFocus() && tabs()->currentIndex() >= 0 ? child(tabs()->currentIndex())
                                                                 : QAccessibleWidget::focusChild();
    }

private:
    // The factory only builds this wrapper for a TwoRowTabs, so the downcast matches.
    TwoRowTabs* tabs() const { return static_cast<TwoRowTabs*>(widget()); }
    mutable std::vector<QAccessible::Id> items_;
};

QAccessibleInterface* twoRowTabsFactory(const QString& className, QObject* object)
{
    // The class-name test matches this widget's meta-object name; isWidgetType guards the static
    // cast.
    if (className == QLatin1String("TwoRowTabs") && object && object->isWidgetType())
        return new TwoRowTabsAccessible(static_cast<TwoRowTabs*>(object));
    return nullptr;
}

} // namespace

TwoRowTabs::TwoRowTabs(int tabsPerRow, QWidget* parent)
    : QWidget(parent)
    , perRow_(tabsPerRow)
    , pages_(new QStackedWidget(this))
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    static std::once_flag once;
    // The factory is process-wide, so installing it once serves every strip.
    std::call_once(once, [] { QAccessible::installFactory(twoRowTabsFactory); });
}

void TwoRowTabs::addTab(QWidget* page, const QString& caption)
{
    captions_.append(caption);
    pages_->addWidget(page);
    // The first page added becomes current. The caption and page are appended first, so index 0 is
    // already in range for both.
    if (current_ < 0)
        setCurrentIndex(0);
    // Adding a tab may start a new row, which moves the page area down.
    pages_->setGeometry(pageRect());
    update();
}

void TwoRowTabs::setCurrentIndex(int index)
{
    // Choosing the current tab again is a no-op here, so currentChanged fires only on a real
    // change.
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    pages_->setCurrentIndex(index);
    update();
    // Screen readers are told which tab now has focus, but only while the strip holds focus.
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
    emit currentChanged(index);
}

QWidget* TwoRowTabs::page(int index) const
{
    return pages_->widget(index);
}

int TwoRowTabs::rows() const
{
    // Rounds up: 7 tabs at 4 per row give (7 + 3) / 4 = 2 rows.
    return (count() + perRow_ - 1) / perRow_;
}

int TwoRowTabs::rowHeight() const
{
    return fontMetrics().height() + 10;
}

QRect TwoRowTabs::pageRect() const
{
    const int top = rows() * rowHeight();
    // The page area takes everything below the last tab row.
    return QRect(0, top, width(), height() - top);
}

QRect TwoRowTabs::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const int row = index / perRow_;
    const int column = index % perRow_;
    // Every row is divided into the same columns, so the rows line up.
    const int left = width() * column / perRow_;
    // Both edges come from the same division, so neighbouring tabs touch without gaps. At width
    // 601 and 4 per row, column 1 spans 150 to 300.
    const int right = width() * (column + 1) / perRow_;
    return QRect(left, row * rowHeight(), right - left, rowHeight());
}

void TwoRowTabs::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = pageRect();
    frame.shape = QTabBar::RoundedNorth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = tabRect(i);
        tab.text = captions_[i];
        tab.shape = QTabBar::RoundedNorth;
        const int row = i / perRow_;
        const int column = i % perRow_;
        // The last row may be short: 7 tabs at 4 per row leave 3 in row 1, so index 6 (column 2)
        // is drawn as End.
        const int inRow = std::min(perRow_, count() - row * perRow_);
        tab.position = inRow == 1 ? QStyleOptionTab::OnlyOneTab
            : column == 0         ? QStyleOptionTab::Beginning
            : column == inRow - 1 ? QStyleOptionTab::End
                                  : QStyleOptionTab::Middle;
        // initFrom copies the widget's own selected, focus and hover flags; they are cleared so
        // that only the per-tab values below apply.
        tab.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (i == current_) {
            tab.state |= QStyle::State_Selected;
            if (hasFocus())
                tab.state |= QStyle::State_HasFocus;
        }
        // Hover is checked per tab against the cursor. WA_Hover, set in the constructor, makes
        // entering and leaving the strip repaint it.
        if (underMouse() && tab.rect.contains(mapFromGlobal(QCursor::pos())))
            tab.state |= QStyle::State_MouseOver;
        // Styles may draw a selected tab into the pane below; keep each tab in its place.
        painter.save();
        painter.setClipRect(tab.rect);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
        painter.restore();
    }
}

// Unlike setCurrentIndex, this emits tabClicked even when the index is already current, as the
// header requires.
void TwoRowTabs::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    emit tabClicked(index);
}

void TwoRowTabs::mousePressEvent(QMouseEvent* event)
{
    // Only left presses choose a tab; other buttons are ignored and not passed on.
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            choose(i);
            return;
        }
    }
}

void TwoRowTabs::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // choose() ignores out-of-range indices, so the arrows stop at the ends without wrapping.
        // Left from the first tab of row 1 goes to the last tab of row 0.
        choose(current_ - 1);
        return;
    case Qt::Key_Right:
        choose(current_ + 1);
        return;
    case Qt::Key_Up:
        choose(current_ - perRow_);
        return;
    case Qt::Key_Down:
        // Down moves one row at the same column. From index 3 with 7 tabs it would give 7, which
        // is out of range and ignored.
        choose(current_ + perRow_);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TwoRowTabs::resizeEvent(QResizeEvent*)
{
    pages_->setGeometry(pageRect());
}

void TwoRowTabs::changeEvent(QEvent* event)
{
    // rowHeight follows the font, so a font change can move the page area.
    if (event->type() == QEvent::FontChange)
        pages_->setGeometry(pageRect());
    QWidget::changeEvent(event);
}
