/*
 * Keeps a 0xBBGGRR colour and paints it as the label's window ground. The button opens the colour
 * dialog starting from its swatch's colour, wraps the dialog in the optional lock, and emits
 * whatever came back. It never changes the swatch itself.
 */
#include "ui/common/ColorSwatch.h"

#include "platform/gui/Dialogs.h"
#include "ui/common/Colors.h"
#include "ui/common/ControlLock.h"

ColorSwatch::ColorSwatch(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    // Captions stay readable on any ground the user picks.
    setTextFormat(Qt::PlainText);
    // Paints the default ground 0xFFFFFF, so a new swatch is already filled before any caller sets
    // a colour.
    setColor(color_);
}

void ColorSwatch::setColor(quint32 bgr)
{
    color_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromBgr(bgr));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

ColorButton::ColorButton(
    Dialogs& dialogs, const QString& text, ColorSwatch* swatch, QWidget* parent)
    : QPushButton(text, parent)
    , dialogs_(dialogs)
    , swatch_(swatch)
{
    connect(this, &QPushButton::clicked, this, &ColorButton::chooseColor);
}

void ColorButton::chooseColor()
{
    if (lock_)
        lock_->Tlacitka(0);
    // Without a swatch the dialog starts from 0. The lock is released before the signal goes out.
    const quint32 chosen = dialogs_.chooseColor(window(), swatch_ ? swatch_->color() : 0);
    if (lock_)
        lock_->Tlacitka(1);
    emit colorChosen(chosen);
}
