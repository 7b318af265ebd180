/*
 * A line edit configured by its Options. The key filter and the select-all on focus are switched
 * by flags, and the length limit is set once at construction. The field's base colour switches
 * between White and LightRed through colorFromBgr.
 */
#include "ui/common/DayMonthField.h"

#include "ui/common/Colors.h"

#include <QKeyEvent>
#include <QTimer>

DayMonthField::DayMonthField(Options options, QWidget* parent)
    : QLineEdit(parent)
    , options_(options)
{
    setMaxLength(options.maxLength);
    setLightRed(false);
}

void DayMonthField::showText(const QString& text)
{
    // Only a different text is set, so showing the value the field already holds leaves it
    // untouched.
    if (text != this->text())
        setText(text);
}

void DayMonthField::setLightRed(bool lightRed)
{
    lightRed_ = lightRed;
    QPalette p = palette();
    // The Base role is the edit area's ground, so the whole input box turns light red rather than
    // its frame.
    p.setColor(QPalette::Base, colorFromBgr(lightRed ? LightRed : White));
    setPalette(p);
}

void DayMonthField::keyPressEvent(QKeyEvent* event)
{
    if (options_.digitsAndPointOnly) {
        const QString typed = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Keys without a character (arrows, Delete) and control characters pass.
        const bool allowed = command || typed.isEmpty() || typed.at(0).unicode() < 0x20
            || typed.at(0).unicode() == 0x7F
            || (typed.size() == 1
                && ((typed.at(0) >= u'0' && typed.at(0) <= u'9') || typed.at(0) == u'.'));
        // For example, Ctrl+C passes as a command and '7' and '.' pass, while 'a' and ',' are
        // dropped. Accepting the event without handling it stops it from reaching the parent
        // widget.
        if (!allowed) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DayMonthField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus, which would place the cursor instead.
    if (options_.selectAllOnFocus)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
