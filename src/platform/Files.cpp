#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Files {
namespace {
const QString temporaryPrefix = QStringLiteral(".lomvida-");
const QString temporarySuffix = QStringLiteral(".tmp");
constexpr int temporaryRandomLength = 6;

QString temporaryName()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = temporaryPrefix;
    for (int i = 0; i < temporaryRandomLength; ++i)
        name
            += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return name + temporarySuffix;
}

bool writeComplete(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

#ifdef Q_OS_UNIX
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

bool syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A new file in folder that nobody else has opened: O_EXCL refuses an existing name and
// O_NOFOLLOW a symbolic link, so nothing outside the folder can be written through it.
int createTemporary(const QString& folder, QByteArray* created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + temporaryName());
        const int fd
            = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *created = path;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
#endif
}

bool isOwnTemporary(const QString& fileName)
{
    return fileName.size()
        == temporaryPrefix.size() + temporaryRandomLength + temporarySuffix.size()
        && fileName.startsWith(temporaryPrefix) && fileName.endsWith(temporarySuffix);
}

void removeStrayTemporaries(const QString& folder)
{
    const QStringList entries = QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        if (!isOwnTemporary(name))
            continue;
        const QFileInfo info(folder + QLatin1Char('/') + name);
        // Only files we could have made: never a link or anything else of that name.
        if (!info.isSymLink() && info.isFile())
            QFile::remove(info.filePath());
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

bool writeReplacing(const QString& path, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = createTemporary(folder, &temporary);
    if (fd < 0)
        return false;
    // A user who narrowed the file's permissions keeps them.
    struct stat old { };
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0777);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // The temporary's name must be on the disk before it replaces anything.
    ok = ok && syncFolder(QFile::encodeName(folder));
    // rename() replaces the name in one step (a symbolic link itself, not its target).
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    return syncFolder(QFile::encodeName(folder));
#else
    const QString temporary = QFileInfo(path).absolutePath() + QLatin1Char('/') + temporaryName();
    if (!QFile(temporary).open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !writeComplete(temporary, bytes)) {
        QFile::remove(temporary);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
        std::filesystem::path(path.toStdU16String()), ec);
    if (ec)
        QFile::remove(temporary);
    return !ec;
#endif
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
    QTemporaryFile probe(
        path + QLatin1Char('/') + temporaryPrefix + QStringLiteral("XXXXXX") + temporarySuffix);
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

bool syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    return syncFolder(QFile::encodeName(folder));
#else
    Q_UNUSED(folder);
    return true;
#endif
}
}
