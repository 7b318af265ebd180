#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Files {
namespace {
// The bytes on the disk, not only in a cache, before anything relies on them.
void syncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
#else
    Q_UNUSED(file);
#endif
}

void syncFolderOf(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

bool writeComplete(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    syncToDisk(file);
    file.close();
    return file.error() == QFileDevice::NoError;
}
}

QByteArray read(const QString& path, bool* ok, qint64 maxBytes)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (opened)
        bytes = maxBytes >= 0 ? file.read(maxBytes) : file.readAll();
    if (ok)
        *ok = opened && file.error() == QFileDevice::NoError;
    return bytes;
}

bool ensureExists(const QString& path)
{
    if (QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    return QFileInfo(path).isFile();
}

bool writeReplacing(const QString& path, const QString& tempPath, const QByteArray& bytes)
{
    if (!writeComplete(tempPath, bytes)) {
        QFile::remove(tempPath);
        return false;
    }
    // rename() replaces the target in one step: the old record or the new one, never none.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tempPath.toStdU16String()),
        std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tempPath);
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool write(const QString& path, const QByteArray& bytes)
{
    return writeComplete(path, bytes);
}

QStringList list(const QString& folder, const QString& suffix)
{
    QStringList names;
    const QStringList entries
        = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

bool makeFolder(const QString& path)
{
    return QDir().mkpath(path);
}

bool isWritableFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    // Permission bits say little (root, network shares): try it.
    QTemporaryFile probe(path + QStringLiteral("/.lomvida-XXXXXX"));
    return probe.open();
}

bool remove(const QString& path)
{
    return QFile::remove(path);
}

bool rename(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to))
        return false;
    return QFile::rename(from, to);
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}
}
