#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

// Code page 1250 for all file texts.
QString fromCp1250(QByteArrayView bytes);
QByteArray toCp1250(const QString& text);

// The regional formats of the system; Czech where the system has none (C/POSIX).
QLocale regionalLocale();

// Case-insensitive comparison by the locale's collation (<0, 0, >0).
int compareNames(const QString& a, const QString& b);

// The text on one line, as a message may show a value it got: control characters and line
// separators written as escapes (\n, \t, \x01, \u2028); everything else as it is.
QString escapedControls(const QString& text);
