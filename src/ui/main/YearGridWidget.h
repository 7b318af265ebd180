#pragma once

#include "ui/main/YearGrid.h"

#include <QHash>
#include <QStaticText>
#include <QWidget>

class QPainter;

// Laid-out cell texts ("1".."31", week numbers, counts), kept between paints:
// the same few dozen texts come back in every year.
class GridTextCache {
public:
    const QStaticText& text(const QString& text, const QFont& font, bool bold);

private:
    QHash<QString, QStaticText> regular_, bold_;
};

// Paints the whole year grid model in logical pixels (15 twips each); the same
// function serves the screen and the printer.
void paintGrid(QPainter& painter, const YearGrid& grid, GridTextCache* cache = nullptr);

// One widget for the whole grid: no widget per cell.
class YearGridWidget : public QWidget {
    Q_OBJECT
public:
    explicit YearGridWidget(QWidget* parent = nullptr);

    // The model stays owned by the caller and must outlive the widget's use of it.
    void setGrid(const YearGrid* grid);
    const YearGrid* grid() const { return grid_; }

    // Cell index under a point in widget coordinates, or 0.
    int cellAt(QPoint point) const;
    // Centre of a cell in widget coordinates (for tests and tools).
    QPoint cellCenter(int index) const;

    QSize sizeHint() const override;

signals:
    void cellClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const YearGrid* grid_ = nullptr;
    int pressedCell_ = 0;
    GridTextCache textCache_;
};
