#pragma once

#include <QRect>
#include <QWidget>

class ControlLock;

// A panel parked out of sight that is brought over an area of its window (a tab page)
// when opened. Opening locks the window's controls, closing unlocks them, so while it
// is open the user leaves it only through its own buttons.
class CoverPanel : public QWidget {
    Q_OBJECT
public:
    CoverPanel(ControlLock& lock, QWidget* window);

    // Where the panel lies when open, in its window's coordinates.
    void setCoverArea(const QRect& area) { area_ = area; }
    QRect coverArea() const { return area_; }

    // Tlacitka(0), then the panel over its area.
    void openPanel();
    // Tlacitka(1), then the panel out of sight.
    void closePanel();
    // Out of sight without touching the lock (a tab change puts panels away).
    void putAway();
    bool isOpen() const { return open_; }

signals:
    void opened();
    void closed();

protected:
    ControlLock& lock() { return lock_; }

private:
    ControlLock& lock_;
    QRect area_;
    bool open_ = false;
};
