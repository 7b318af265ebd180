#pragma once

#include <QLabel>
#include <QPushButton>

class ControlLock;
class Dialogs;

// A label that shows a colour (0xBBGGRR) as its ground, with an optional caption.
class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit ColorSwatch(const QString& caption = {}, QWidget* parent = nullptr);

    void setColor(quint32 bgr);
    quint32 color() const { return color_; }

private:
    quint32 color_ = 0xFFFFFF;
};

// The "Nastavit barvu" button beside a swatch: a click opens the colour dialog with the
// swatch's colour and reports what came back, 0 when it was cancelled. Whether a colour
// (black, a repeated one) is taken is the caller's rule. With a lock, the window's own
// controls are disabled while the dialog is open.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    ColorButton(
        Dialogs& dialogs, const QString& text, ColorSwatch* swatch, QWidget* parent = nullptr);

    void setLock(ControlLock* lock) { lock_ = lock; }
    ColorSwatch* swatch() const { return swatch_; }

    // What a click does; public so a keyboard shortcut or test can run it.
    void chooseColor();

signals:
    // After the dialog closed: the colour chosen, or 0.
    void colorChosen(quint32 bgr);

private:
    Dialogs& dialogs_;
    ColorSwatch* swatch_;
    ControlLock* lock_ = nullptr;
};
