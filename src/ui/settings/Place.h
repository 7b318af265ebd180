#pragma once

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

// The settings window is laid out as its design gives it: fixed places in logical
// pixels (96 dpi), which Qt scales for the screen.
template <typename W, typename... Args>
W* placed(QWidget* parent, const QString& objectName, QRect geometry, Args&&... args)
{
    W* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(objectName);
    widget->setGeometry(geometry);
    return widget;
}

// A help text: wrapped, plain. A range of hours ("1 - 16 hod.") stays on one line: its
// blanks become no-break spaces and a word joiner keeps the line from breaking after "-".
inline QLabel* helpLabel(
    QWidget* parent, const QString& objectName, QRect geometry, const QString& text)
{
    static const QRegularExpression range(QStringLiteral("(\\d+) - (\\d+) hod\\."));
    QString shown = text;
    shown.replace(range, QStringLiteral("\\1\u00A0-\u2060\u00A0\\2\u00A0hod."));
    QLabel* label = placed<QLabel>(parent, objectName, geometry, shown);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

#include "ui/common/Twips.h"

// A place given in twips.
inline QRect twipPlace(int x, int y, int w, int h)
{
    return QRect(twipsToPixelsRounded(x), twipsToPixelsRounded(y), twipsToPixelsRounded(w),
        twipsToPixelsRounded(h));
}
