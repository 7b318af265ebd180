#pragma once

#include <QMap>
#include <QString>

// Files that are not regular files, made in a test's own folder, and a look at a folder that
// never opens anything but a regular file (a pipe would block a reader).
namespace SpecialFiles {
bool makeFifo(const QString& path);
bool makeSocket(const QString& path);
// A character device like the null device (1, 3); 0 or the errno of mknod (EPERM where
// the test may not make devices).
int makeCharDevice(const QString& path);
bool makeLink(const QString& target, const QString& link);

// What stands at path, without following a link: "file:<SHA-256 of the bytes> mode <octal>",
// "link:<target>", "fifo", "socket", "char:<major>,<minor>", "folder", "missing".
QString kindOf(const QString& path);
// kindOf for every entry below folder (not into linked folders), by relative path.
QMap<QString, QString> snapshot(const QString& folder);
}
