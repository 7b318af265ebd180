/*
 * Hands the URL to QDesktopServices and discards whether it opened.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>

void QtDesktop::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
