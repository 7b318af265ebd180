#pragma once

#include "ui/main/YearGrid.h"

#include <QWidget>

// The colour legend in the toolbar row (Picture3): squares Lbx(1..6) and captions
// LbT(1..6), painted from the shown calendar's legend.
class LegendStrip : public QWidget {
    Q_OBJECT
public:
    explicit LegendStrip(QWidget* parent = nullptr);

    void setLegend(const Legend& legend);
    const Legend& legend() const { return legend_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Legend legend_;
};

// Paints the strip items (also used for the print legend).
void paintLegendItems(QPainter& painter, const std::array<LegendItem, 7>& items);
