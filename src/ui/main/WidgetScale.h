#pragma once

class QWidget;

// Scales a panel and everything in it by one factor from the sizes it was built with:
// fonts, fixed and minimum sizes, layout margins, spacing and minimum rows and columns,
// and the places of children that no layout places. Text stays sharp: it is laid out
// again in the larger font, never stretched. The first call records the built sizes, so
// factors do not pile up.
void scaleWidgetTree(QWidget* root, double factor);
