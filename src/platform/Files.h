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
// Writes tempPath completely, flushes it, then renames it over path.
bool writeReplacing(const QString& path, const QString& tempPath, const QByteArray& bytes);
// Writes path directly (a new file).
bool write(const QString& path, const QByteArray& bytes);
// File names in folder ending with suffix (case-insensitive), in listing order.
QStringList list(const QString& folder, const QString& suffix);
bool makeFolder(const QString& path);
bool isWritableFolder(const QString& path);
bool remove(const QString& path);
// Fails when the target exists.
bool rename(const QString& from, const QString& to);
bool exists(const QString& path);
}
