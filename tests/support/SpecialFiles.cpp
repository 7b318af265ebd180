/*
 * Wraps POSIX calls that make fifos, Unix sockets, character devices and symbolic links. kindOf
 * describes what stands at a path with lstat, so links are not followed, and it opens only regular
 * files to hash them. snapshot applies kindOf to every entry below a folder, keyed by relative
 * path, so two snapshots compare as plain maps.
 */
#include "support/SpecialFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace SpecialFiles {
bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    // The path and its terminating zero must fit in sun_path, so a path that would be truncated is
    // refused.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    // The copy includes the terminating zero that QByteArray keeps after its data.
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Binding creates the socket file, which stays on disk after the descriptor is closed.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

int makeCharDevice(const QString& path)
{
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return 0;
    // errno is read at once, before another call can change it.
    return errno;
}

bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData())
        == 0;
}

QString kindOf(const QString& path)
{
    struct stat st { };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("missing");
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        // readlink adds no terminating zero, so its returned length bounds the bytes taken; a
        // failure gives an empty target.
        const ssize_t length = ::readlink(name.constData(), target, sizeof target);
        return QStringLiteral("link:")
            + QFile::decodeName(QByteArray(target, length < 0 ? 0 : qsizetype(length)));
    }
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("char:%1,%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("other");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("file:unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    // Only permission bits are kept, printed in octal: a file made with 0644 gives "mode 644".
    return QStringLiteral("file:%1 mode %2")
        .arg(QString::fromLatin1(hash.result().toHex()))
        .arg(st.st_mode & 07777, 0, 8);
}

QMap<QString, QString> snapshot(const QString& folder)
{
    QMap<QString, QString> kinds;
    // System lists fifos, sockets and devices; Hidden adds dot files. Without FollowSymlinks,
    // linked folders are not descended.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        kinds.insert(QDir(folder).relativeFilePath(path), kindOf(path));
    }
    return kinds;
}
}
