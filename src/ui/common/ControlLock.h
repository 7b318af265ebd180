#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The switch of a window's own controls while one of its panels or dialogs has the
// user's attention: Tlacitka(0) disables them all (e.g. OK, Zavřít and the tab strip),
// Tlacitka(1) enables them again. While locked, the window can be left only through
// the panel's own buttons: the window asks isLocked() before it lets Esc or its close
// box act.
class ControlLock : public QObject {
    Q_OBJECT
public:
    explicit ControlLock(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The controls switched together.
    void add(QWidget* control) { controls_.append(control); }

    // 0 locks, 1 unlocks.
    void Tlacitka(int state)
    {
        locked_ = state == 0;
        for (const QPointer<QWidget>& control : std::as_const(controls_)) {
            if (control)
                control->setEnabled(!locked_);
        }
        emit lockChanged(locked_);
    }
    bool isLocked() const { return locked_; }

signals:
    void lockChanged(bool locked);

private:
    QList<QPointer<QWidget>> controls_;
    bool locked_ = false;
};
