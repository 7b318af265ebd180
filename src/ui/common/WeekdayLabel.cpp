/*
 * A label set bold, centred and filled in its constructor, then recoloured and retitled per date
 * by setWeekday, which also keeps the weekend flag that showsWeekend returns.
 */
#include "ui/common/WeekdayLabel.h"

#include "ui/common/Colors.h"

WeekdayLabel::WeekdayLabel(QWidget* parent)
    : QLabel(parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromBgr(Ground));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void WeekdayLabel::setWeekday(const WeekdayDisplay& display)
{
    weekend_ = display.weekend();
    QPalette p = palette();
    // The colour is set on every call, so a weekday after a weekend date goes back to black.
    p.setColor(QPalette::WindowText, weekend_ ? colorFromBgr(Weekend) : QColor(Qt::black));
    setPalette(p);
    // An empty display clears the text, while the weekend flag still follows the display.
    setText(display.isEmpty() ? QString() : display.text);
}
