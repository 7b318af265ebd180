#pragma once

#include <QScrollArea>

class CalendarArea;

// Holds the calendar area and scales it by one factor: as large as the window lets it be
// with its proportions kept (the fit), times the zoom of Ctrl++ and Ctrl+-. At zoom 100 %
// and the designed window size the factor is 1. A zoom that makes the area larger than
// the window brings scroll bars, so nothing is cut off.
class CalendarViewport : public QScrollArea {
    Q_OBJECT
public:
    explicit CalendarViewport(CalendarArea* area, QWidget* parent = nullptr);

    // Zoom in percent, 50 to 300.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void zoomIn();
    void zoomOut();
    // The factor the area is painted with now.
    double factor() const { return factor_; }

    static constexpr int MinZoom = 50, MaxZoom = 300;

signals:
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();

    CalendarArea* area_;
    int zoom_ = 100;
    double factor_ = 1.0;
};
