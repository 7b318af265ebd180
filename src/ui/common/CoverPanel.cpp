#include "ui/common/CoverPanel.h"

#include "ui/common/ControlLock.h"

CoverPanel::CoverPanel(ControlLock& lock, QWidget* window)
    : QWidget(window)
    , lock_(lock)
{
    // The window's own ground, so nothing of the tab page shows through.
    setAutoFillBackground(true);
    hide();
}

void CoverPanel::openPanel()
{
    lock_.Tlacitka(0);
    setGeometry(area_);
    show();
    raise();
    open_ = true;
    emit opened();
}

void CoverPanel::closePanel()
{
    lock_.Tlacitka(1);
    putAway();
}

void CoverPanel::putAway()
{
    const bool wasOpen = open_;
    open_ = false;
    hide();
    if (wasOpen)
        emit closed();
}
