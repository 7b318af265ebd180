#include "ui/settings/TwoRowTabs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>

TwoRowTabs::TwoRowTabs(int tabsPerRow, QWidget* parent)
    : QWidget(parent)
    , perRow_(tabsPerRow)
    , pages_(new QStackedWidget(this))
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void TwoRowTabs::addTab(QWidget* page, const QString& caption)
{
    captions_.append(caption);
    pages_->addWidget(page);
    if (current_ < 0)
        setCurrentIndex(0);
    pages_->setGeometry(pageRect());
    update();
}

void TwoRowTabs::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    pages_->setCurrentIndex(index);
    update();
    emit currentChanged(index);
}

QWidget* TwoRowTabs::page(int index) const
{
    return pages_->widget(index);
}

int TwoRowTabs::rows() const
{
    return (count() + perRow_ - 1) / perRow_;
}

int TwoRowTabs::rowHeight() const
{
    return fontMetrics().height() + 10;
}

QRect TwoRowTabs::pageRect() const
{
    const int top = rows() * rowHeight();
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
        const int inRow = std::min(perRow_, count() - row * perRow_);
        tab.position = inRow == 1 ? QStyleOptionTab::OnlyOneTab
            : column == 0         ? QStyleOptionTab::Beginning
            : column == inRow - 1 ? QStyleOptionTab::End
                                  : QStyleOptionTab::Middle;
        tab.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (i == current_) {
            tab.state |= QStyle::State_Selected;
            if (hasFocus())
                tab.state |= QStyle::State_HasFocus;
        }
        if (underMouse() && tab.rect.contains(mapFromGlobal(QCursor::pos())))
            tab.state |= QStyle::State_MouseOver;
        // Styles may draw a selected tab into the pane below; keep each tab in its place.
        painter.save();
        painter.setClipRect(tab.rect);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
        painter.restore();
    }
}

void TwoRowTabs::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    emit tabClicked(index);
}

void TwoRowTabs::mousePressEvent(QMouseEvent* event)
{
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
        choose(current_ - 1);
        return;
    case Qt::Key_Right:
        choose(current_ + 1);
        return;
    case Qt::Key_Up:
        choose(current_ - perRow_);
        return;
    case Qt::Key_Down:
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
    if (event->type() == QEvent::FontChange)
        pages_->setGeometry(pageRect());
    QWidget::changeEvent(event);
}
