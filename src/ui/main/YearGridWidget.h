#pragma once

#include "ui/main/YearGrid.h"

#include <QDate>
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
// The mark of a changed day in the top right corner of a cell (also in the symbol legend).
void drawChangeMark(QPainter& painter, const QRectF& cell);

// One widget for the whole grid: no widget per cell. It takes the keyboard focus and
// keeps a day cursor that the keys move through days and years.
class YearGridWidget : public QWidget {
    Q_OBJECT
public:
    explicit YearGridWidget(QWidget* parent = nullptr);

    // The model stays owned by the caller and must outlive the widget's use of it.
    void setGrid(const YearGrid* grid);
    const YearGrid* grid() const { return grid_; }
    // The model changed in place (a new drawing): the cursor follows into its year.
    void gridChanged();

    // One factor for the whole picture; 1 is the designed size at 96 dpi.
    void setScale(double scale);
    double scale() const { return scale_; }

    // Cell index under a point in widget coordinates, or 0.
    int cellAt(QPoint point) const;
    // Centre of a cell in widget coordinates (for tests and tools).
    QPoint cellCenter(int index) const;
    // A cell in widget coordinates.
    QRect cellRect(int index) const;
    // A rectangle in twips, in widget coordinates.
    QRect widgetRect(const TwipRect& twips) const;

    // The day cursor: a date of the shown year, or invalid before the first grid.
    QDate cursorDate() const { return cursor_; }
    int cursorCell() const; // its cell index, or 0
    // Moves the cursor; a date of another year asks for that year first.
    void moveCursorTo(QDate date);

    QSize sizeHint() const override;

signals:
    // A click on a day, or Enter or Space on the cursor day.
    void cellClicked(int index);
    // The cursor wants another year: one step back or forward, or today's year.
    void yearStepRequested(int delta);
    void todayRequested();
    void cursorMoved(QDate date);
    // A right click on a day, or the Menu key or Shift+F10 on the cursor day; at the
    // global point where a menu should open.
    void dayMenuRequested(QDate date, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeCursor(QDate date);
    void announceCursor();
    void requestDayMenuAtCursor();

    const YearGrid* grid_ = nullptr;
    double scale_ = 1.0;
    int pressedCell_ = 0;
    QDate cursor_;
    QDate pending_; // where the cursor goes once its year is drawn
    GridTextCache textCache_;
};

// The cell of a date in the grid, or 0.
int cellOfDate(const YearGrid& grid, QDate date);
