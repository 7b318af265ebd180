#include "ui/settings/HoursField.h"

#include <QKeyEvent>
#include <QTimer>

HoursField::HoursField(QWidget* parent)
    : QLineEdit(parent)
{
}

bool HoursField::acceptsKey(const QString& typed)
{
    for (const QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == u'.' || c.unicode() < 32)
            continue;
        return false;
    }
    return true;
}

void HoursField::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts (copy, paste, undo) and keys without text pass; typed characters are filtered.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!shortcut && !acceptsKey(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void HoursField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the mouse press that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
