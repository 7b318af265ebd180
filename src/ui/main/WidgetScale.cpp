/*
 * Scales a widget tree from the sizes recorded the first time each object is seen. recorded()
 * stores a value as a dynamic property on its first call and returns that stored value afterwards,
 * so each factor applies to the built size and not to the last scaled one. scaleWidgetTree passes
 * the root and every descendant widget through scaleWidget, then every layout through scaleLayout,
 * and finally activates the root layout. setBuiltFixedSize replaces the recorded bounds so that
 * later calls start from a new built size.
 */
#include "ui/main/WidgetScale.h"

#include "ui/common/PanelFrame.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// Built sizes are kept on the objects themselves under these names.
constexpr const char* BaseFont = "_lomvidaBaseFont";
constexpr const char* BaseCaptionFont = "_lomvidaBaseCaptionFont";
constexpr const char* BaseMinimum = "_lomvidaBaseMinimum";
constexpr const char* BaseMaximum = "_lomvidaBaseMaximum";
constexpr const char* BasePosition = "_lomvidaBasePosition";
constexpr const char* BaseMargins = "_lomvidaBaseMargins";
constexpr const char* BaseSpacing = "_lomvidaBaseSpacing";
constexpr const char* BaseGridMinimums = "_lomvidaBaseGridMinimums";

int scaled(int value, double factor)
{
    // Rounds to the nearest integer: 225 at factor 1.25 gives 281.25, stored as 281.
    return int(std::lround(value * factor));
}

QFont scaledFont(QFont font, double factor)
{
    // Never larger than in proportion, so a text that fits its box keeps fitting.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * factor + 1e-6))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QVariant recorded(QObject* object, const char* name, const QVariant& now)
{
    // The first call wins. A built minimum of 100x20 stays the base for factor 1.5 and then 1.2,
    // which gives 150x30 and then 120x24, not 180x36.
    QVariant base = object->property(name);
    if (!base.isValid()) {
        object->setProperty(name, now);
        base = now;
    }
    return base;
}

bool layoutHolds(QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Nested layouts are searched too, so a widget placed by an inner box of the parent's
        // layout counts as placed.
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

void scaleWidget(QWidget* w, QWidget* root, double factor)
{
    // A font only inherited from the parent is left to follow the parent. Only fonts set on the
    // widget itself or recorded earlier are scaled.
    if (w->testAttribute(Qt::WA_SetFont) || w->property(BaseFont).isValid())
        w->setFont(scaledFont(recorded(w, BaseFont, w->font()).value<QFont>(), factor));
    if (auto* frame = qobject_cast<PanelFrame*>(w))
        frame->setCaptionFont(
            scaledFont(recorded(w, BaseCaptionFont, frame->captionFont()).value<QFont>(), factor));

    const QSize minimum = recorded(w, BaseMinimum, w->minimumSize()).toSize();
    const QSize maximum = recorded(w, BaseMaximum, w->maximumSize()).toSize();
    auto bound = [factor](int value) {
        return value >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : scaled(value, factor);
    };
    w->setMinimumSize(scaled(minimum.width(), factor), scaled(minimum.height(), factor));
    w->setMaximumSize(bound(maximum.width()), bound(maximum.height()));

    // Children that no layout places keep their place in proportion.
    if (w != root && !w->isWindow() && !layoutHolds(w->parentWidget()->layout(), w)) {
        const QPoint base = recorded(w, BasePosition, w->pos()).toPoint();
        w->move(scaled(base.x(), factor), scaled(base.y(), factor));
        // Fixed-size widgets already got their size from the bounds. The others take their size
        // hint in the new font.
        if (minimum != maximum)
            w->resize(w->sizeHint());
    }
}

void scaleLayout(QLayout* layout, double factor)
{
    const QMargins margins
        = recorded(layout, BaseMargins, QVariant::fromValue(layout->contentsMargins()))
              .value<QMargins>();
    layout->setContentsMargins(scaled(margins.left(), factor), scaled(margins.top(), factor),
        scaled(margins.right(), factor), scaled(margins.bottom(), factor));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        const QVariantList spacing = recorded(layout, BaseSpacing,
            QVariantList { grid->horizontalSpacing(), grid->verticalSpacing() })
                                         .toList();
        // A negative spacing means the style's default and is left as it is.
        if (spacing[0].toInt() >= 0)
            grid->setHorizontalSpacing(scaled(spacing[0].toInt(), factor));
        if (spacing[1].toInt() >= 0)
            grid->setVerticalSpacing(scaled(spacing[1].toInt(), factor));
        QVariantList now;
        for (int c = 0; c < grid->columnCount(); ++c)
            now << grid->columnMinimumWidth(c);
        now << -1; // columns, then rows
        for (int r = 0; r < grid->rowCount(); ++r)
            now << grid->rowMinimumHeight(r);
        const QVariantList base = recorded(layout, BaseGridMinimums, now).toList();
        // Two columns and three rows are recorded as [c0, c1, -1, r0, r1, r2]. split is 2, so
        // entries 3 to 5 go to rows 0 to 2. Only columns and rows present at the first call are
        // set.
        const int split = int(base.indexOf(-1));
        for (int c = 0; c < split; ++c)
            grid->setColumnMinimumWidth(c, scaled(base[c].toInt(), factor));
        for (int r = split + 1; r < base.size(); ++r)
            grid->setRowMinimumHeight(r - split - 1, scaled(base[r].toInt(), factor));
    } else {
        const int spacing = recorded(layout, BaseSpacing, layout->spacing()).toInt();
        if (spacing >= 0)
            layout->setSpacing(scaled(spacing, factor));
    }
}

} // namespace

void scaleWidgetTree(QWidget* root, double factor)
{
    if (!root || factor <= 0)
        return;
    scaleWidget(root, root, factor);
    for (QWidget* child : root->findChildren<QWidget*>())
        scaleWidget(child, root, factor);
    if (root->layout())
        scaleLayout(root->layout(), factor);
    // findChildren searches the whole tree and also returns the root's own layout, which was
    // scaled just above.
    for (QLayout* layout : root->findChildren<QLayout*>())
        if (layout != root->layout())
            scaleLayout(layout, factor);
    if (root->layout())
        root->layout()->activate();
}

void setBuiltFixedSize(QWidget* widget, QSize built, double factor)
{
    if (!widget || factor <= 0)
        return;
    // Overwriting both recorded bounds makes later scaleWidgetTree calls start from the new size:
    // built 300x200 at factor 1.5 becomes 450x300.
    widget->setProperty(BaseMinimum, built);
    widget->setProperty(BaseMaximum, built);
    widget->setFixedSize(scaled(built.width(), factor), scaled(built.height(), factor));
}
