/*
 * Opens URLs through QDesktopServices and, outside Windows, asks xdg-mime whether the file's MIME
 * type has a default handler.
 */
#include "platform/gui/Desktop.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>

void QtDesktop::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

bool QtDesktop::canOpen(const QString& path) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    // xdg-open "succeeds" even when nothing can show the file; ask for the handler instead.
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(
        QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), type });
    // A query that hangs for three seconds is killed and counts as having no handler.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // A handler exists only when the query exits normally with code 0 and prints a name.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}
