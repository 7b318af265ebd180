#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small file helpers; every failure is returned, never thrown.
namespace Files {
// The file, or empty when it cannot be read (ok tells which). With maxBytes >= 0 at most
// that many bytes: a record file reads its record, however long the file has grown.
QByteArray read(const QString& path, bool* ok = nullptr, qint64 maxBytes = -1);
// Creates the file empty when it is missing; false when that fails.
bool ensureExists(const QString& path);
// Replaces path with bytes, so that a crash at any moment leaves the old file or the new one:
// a temporary of our own naming is created exclusively beside it (never through a symbolic
// link), written completely and synced with its folder, then renamed over path. A failure of
// any step leaves path as it was and no temporary behind. A path that is a symbolic link is
// replaced by a regular file; the link's target is never written.
bool writeReplacing(const QString& path, const QByteArray& bytes);
// Whether fileName is a temporary of writeReplacing (or of the folder probe).
bool isOwnTemporary(const QString& fileName);
// Removes the temporaries of our naming that a crash left in folder; nothing else.
void removeStrayTemporaries(const QString& folder);
// Writes path directly (a new file).
bool write(const QString& path, const QByteArray& bytes);
// File names in folder ending with suffix (case-insensitive), in listing order.
QStringList list(const QString& folder, const QString& suffix);
bool makeFolder(const QString& path);
bool isWritableFolder(const QString& path);
bool remove(const QString& path);
// Fails when the target exists.
bool rename(const QString& from, const QString& to);
// Makes the folder's entries (a rename, a removal) durable before what depends on them.
bool syncFolder(const QString& folder);
bool exists(const QString& path);
}
