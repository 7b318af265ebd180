#include "ui/main/CalendarViewport.h"

#include "ui/main/CalendarArea.h"
#include "ui/main/YearGrid.h"

#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The steps of Ctrl++ and Ctrl+-, as a reader is used to from other programs.
constexpr std::array<int, 13> ZoomSteps { 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250,
    300 };
}

CalendarViewport::CalendarViewport(CalendarArea* area, QWidget* parent)
    : QScrollArea(parent)
    , area_(area)
{
    setObjectName(QStringLiteral("CalendarViewport"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    // The silver of the window around a smaller calendar.
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setWidget(area_);
    // Keep the cursor day in view when the calendar is larger than the window.
    connect(area_, &CalendarArea::cursorRectChanged, this, [this](const QRect& r) {
        ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
    });
}

void CalendarViewport::setZoom(int percent)
{
    percent = std::clamp(percent, int(MinZoom), int(MaxZoom));
    if (percent == zoom_)
        return;
    zoom_ = percent;
    rescale();
    emit zoomChanged(zoom_);
}

void CalendarViewport::zoomIn()
{
    const auto next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom_);
    setZoom(next == ZoomSteps.end() ? MaxZoom : *next);
}

void CalendarViewport::zoomOut()
{
    auto below = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom_);
    setZoom(below == ZoomSteps.begin() ? MinZoom : *(below - 1));
}

void CalendarViewport::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    rescale();
}

void CalendarViewport::rescale()
{
    // The fit from the room without scroll bars, so bars that come and go never change it.
    const QSize room = maximumViewportSize();
    const QSize base = CalendarArea::designedSize();
    if (room.isEmpty() || base.isEmpty())
        return;
    const double fit
        = std::min(room.width() / double(base.width()), room.height() / double(base.height()));
    // Whole hundredths: a factor that lands on the pixel grid of the twips as often as it can.
    const double factor = std::max(0.25, std::floor(fit * zoom_ + 1e-6) / 100.0);
    if (std::abs(factor - factor_) < 1e-9 && area_->size() == area_->sizeHint())
        return;
    factor_ = factor;
    area_->setScale(factor_);
}
