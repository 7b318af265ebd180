#pragma once

#include <QSize>

class QWidget;

// Scales a panel and everything in it by one factor from the sizes it was built with:
// fonts, fixed and minimum sizes, layout margins, spacing and minimum rows and columns,
// and the places of children that no layout places. Text stays sharp: it is laid out
// again in the larger font, never stretched. The first call records the built sizes, so
// factors do not pile up.
void scaleWidgetTree(QWidget* root, double factor);

// Gives a widget another fixed size as built (factor 1) and applies it at `factor`: for a
// panel that grows by a row after it was first scaled.
void setBuiltFixedSize(QWidget* widget, QSize built, double factor);
