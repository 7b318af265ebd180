#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#ifndef Q_OS_UNIX
#include <QFile>
#endif

// Small file helpers; every failure is returned, never thrown.
namespace Files {
// What stands at a path, after following symbolic links.
enum class Kind {
    Missing, // nothing, not even a link
    Regular, // a regular file, or a link that leads to one
    Other, // a folder, pipe, socket, device, or a link that leads nowhere or in a loop
};
Kind kindOf(const QString& path);
// A regular file (also through a link) without any write permission bit: judged by its
// mode, not by access(), so a file marked read-only stays so also for root.
bool isMarkedReadOnly(const QString& path);

// The file, or empty when it cannot be read (ok tells which). With maxBytes >= 0 at most
// that many bytes: a record file reads its record, however long the file has grown.
// Only a regular file (also through a link) is read: the file is opened without waiting
// and checked before any byte is read, so a pipe, socket or device cannot hang the program.
QByteArray read(const QString& path, bool* ok = nullptr, qint64 maxBytes = -1);
// A regular file opened for reading parts of it, checked as read() checks it: for a large
// file read a part at a time, without its whole size in memory.
class PartReader {
public:
    explicit PartReader(const QString& path);
    ~PartReader();
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;
    // -1 when the file cannot be read.
    qint64 size() const { return size_; }
    // Whether all bytes at offset were read into buffer.
    bool read(qint64 offset, char* buffer, qint64 bytes) const;

private:
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    mutable QFile file_;
#endif
    qint64 size_ = -1;
};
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
// The program's own files and folders, which an export never replaces.
struct OwnFiles {
    QStringList folders; // nothing is written in them or below them
    QStringList files;
};
// Why an export cannot be written to path, as one Czech line; empty when it can. Refused:
// no name or only blanks, a name that was not valid UTF-8 (it decoded to U+FFFD), a path
// that exists but is not a regular file after following links, a file without any write
// permission bit (judged by its mode, so also for root), and a path in or onto `own`.
QString outputProblem(const QString& path, const OwnFiles& own);
// The one way an export reaches the disk: outputProblem, then writeReplacing. The reason
// as one Czech line, empty on success.
QString writeOutput(const QString& path, const QByteArray& bytes, const OwnFiles& own);

// Regular files (also through a link) in folder ending with suffix (case-insensitive), in
// listing order; anything else is skipped without a word.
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
