/*
 * Wraps file access so that every failure comes back as a value. Reads take only regular files,
 * checked both before and after opening. An export goes through outputProblem, which refuses empty
 * or undecodable names, the program's own files and folders, non-regular targets and read-only
 * files, and then through writeReplacing, which renames a fully written temporary over the target.
 * All temporaries share one naming pattern, so isOwnTemporary and removeStrayTemporaries recognise
 * what writeReplacing and isWritableFolder create. On Unix the work uses POSIX descriptors;
 * elsewhere QFile and std::filesystem stand in with fewer checks.
 */
#include "platform/Files.h"

#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Files {
namespace {
// A temporary name is this prefix, six random characters and the suffix: 9 + 6 + 4 = 19
// characters, such as .lomvida-aB3x9Z.tmp.
const QString temporaryPrefix = QStringLiteral(".lomvida-");
const QString temporarySuffix = QStringLiteral(".tmp");
constexpr int temporaryRandomLength = 6;

QString temporaryName()
{
    // sizeof alphabet counts the terminating NUL, hence the - 1 below: bounded(62) picks indexes 0
    // to 61 and never reaches the NUL.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = temporaryPrefix;
    for (int i = 0; i < temporaryRandomLength; ++i)
        name
            += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return name + temporarySuffix;
}

// Truncates or creates path and succeeds only when every byte went out and flush and close both
// reported no error; on failure whatever was written stays in the file.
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
// write() may take fewer bytes than asked, so it loops over the rest; EINTR retries the same
// chunk, and any other non-positive result gives false.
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

// An fsync on the folder makes its entries (a new or renamed name) durable; the descriptor is
// closed even when fsync failed, and a failing close also counts.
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
    // Up to 100 random names are tried; only EEXIST leads to another name, and any other error
    // gives up at once with -1.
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

// Matches only by length and both ends, so .lomvida-x.tmp (14 characters) is never taken for one;
// the six middle characters are not checked.
bool isOwnTemporary(const QString& fileName)
{
    return fileName.size()
        == temporaryPrefix.size() + temporaryRandomLength + temporarySuffix.size()
        && fileName.startsWith(temporaryPrefix) && fileName.endsWith(temporarySuffix);
}

// QDir::Hidden is needed because the names begin with a dot; System also lists special files,
// which the check below skips.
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

// stat follows links, so a link to a regular file counts as Regular. When stat fails, lstat
// separates a dangling or looping link (Other) from an absent name. ENOENT or ENOTDIR mean
// Missing; any other error, such as a denied search permission, gives Other.
Kind kindOf(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    // An empty encoded name is Missing without any system call.
    if (name.isEmpty())
        return Kind::Missing;
    if (::stat(name.constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
    // Saved because lstat may overwrite errno.
    const int error = errno;
    if (::lstat(name.constData(), &st) == 0)
        return Kind::Other; // a link that leads nowhere, or in a loop
    return error == ENOENT || error == ENOTDIR ? Kind::Missing : Kind::Other;
#else
    const QFileInfo info(path);
    // exists() is false for a dangling link, so isSymLink is what makes such a link Other.
    if (!info.exists() && !info.isSymLink())
        return Kind::Missing;
    return info.isFile() ? Kind::Regular : Kind::Other;
#endif
}

bool isMarkedReadOnly(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st { };
    // 0222 holds the write bits of owner, group and others; the file counts as read-only only when
    // all three are clear. stat follows links, so the target's mode decides.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && (st.st_mode & 0222) == 0;
#else
    const QFileInfo info(path);
    return info.isFile()
        && !(info.permissions()
            & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
#endif
}

QByteArray read(const QString& path, bool* ok, qint64 maxBytes)
{
    // Set false first, so every early return reports failure.
    if (ok)
        *ok = false;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    // Asked before opening, so that not even the open of a device has any effect.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // O_NONBLOCK: should the name have become a pipe meanwhile, open() does not wait for a
    // writer; fstat() then tells what was really opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    // A negative maxBytes means no limit.
    const qint64 limit = maxBytes >= 0 ? maxBytes : std::numeric_limits<qint64>::max();
    QByteArray bytes;
    bool good = true;
    char buffer[64 * 1024];
    // Each read asks for at most 64 KiB or what remains of the limit: with maxBytes 100, the first
    // read asks for 100 bytes, and the loop ends at 100 bytes or at end of file.
    while (bytes.size() < limit) {
        const ssize_t got = ::read(
            fd, buffer, size_t(std::min<qint64>(qint64(sizeof buffer), limit - bytes.size())));
        if (got < 0 && errno == EINTR)
            continue;
        // Any error but EINTR discards what was read so far: the result is empty with ok false.
        if (got < 0)
            good = false;
        // Zero means end of file.
        if (got <= 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    ::close(fd);
    if (ok)
        *ok = good;
    return good ? bytes : QByteArray();
#else
    if (kindOf(path) != Kind::Regular)
        return {};
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (opened)
        bytes = maxBytes >= 0 ? file.read(maxBytes) : file.readAll();
    if (ok)
        *ok = opened && file.error() == QFileDevice::NoError;
    return bytes;
#endif
}

// Uses the same checks as read(). On any failure size_ stays -1, which makes every read() refuse.
PartReader::PartReader(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // The descriptor stays open for the reader's life and is closed by the destructor.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        // Reset so that the destructor does not close it again.
        fd_ = -1;
        return;
    }
    // The size is taken once, at opening; read() bounds every range by it.
    size_ = qint64(st.st_size);
#else
    if (kindOf(path) != Kind::Regular)
        return;
    file_.setFileName(path);
    if (file_.open(QIODevice::ReadOnly))
        size_ = file_.size();
#endif
}

PartReader::~PartReader()
{
#ifdef Q_OS_UNIX
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

// Refuses negative offsets or lengths, ranges past the size seen at opening, and any call on a
// reader that failed to open. With size 1000, offset 990 and 10 bytes pass, but 11 fail; zero
// bytes inside the file succeed at once.
bool PartReader::read(qint64 offset, char* buffer, qint64 bytes) const
{
    if (size_ < 0 || offset < 0 || bytes < 0 || offset + bytes > size_)
        return false;
#ifdef Q_OS_UNIX
    while (bytes > 0) {
        // pread reads at an absolute offset without moving a shared position, which lets the
        // method stay const.
        const ssize_t got = ::pread(fd_, buffer, size_t(bytes), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero here means the file ended before size_, such as after shrinking since it was
        // opened.
        if (got <= 0)
            return false;
        buffer += got;
        offset += got;
        bytes -= got;
    }
    return true;
#else
    // file_ is mutable so that seek and read work in this const method.
    return file_.seek(offset) && file_.read(buffer, bytes) == bytes;
#endif
}

// NewOnly never replaces a file. When another process creates the file meanwhile, the open fails
// but the final isFile check still reports success; a folder at path gives false.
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
    // The temporary lies in the target's own folder, because rename only replaces within one file
    // system.
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = createTemporary(folder, &temporary);
    if (fd < 0)
        return false;
    // A user who narrowed the file's permissions keeps them.
    struct stat old { };
    // lstat rather than stat: the mode is copied only when path itself is a regular file, never
    // from a link's target; otherwise the temporary keeps 0666 less the umask.
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0777);
    // fsync before close puts the data on disk before the name is swapped.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even when the write failed, and its own failure counts.
    ok = ::close(fd) == 0 && ok;
    // The temporary's name must be on the disk before it replaces anything.
    ok = ok && syncFolder(QFile::encodeName(folder));
    // rename() replaces the name in one step (a symbolic link itself, not its target).
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    // A second folder sync makes the rename durable; when it fails, the new content already stands
    // at path but false is returned.
    return syncFolder(QFile::encodeName(folder));
#else
    const QString temporary = QFileInfo(path).absolutePath() + QLatin1Char('/') + temporaryName();
    // NewOnly claims the name exclusively; writeComplete then reopens it, truncates it and writes.
    if (!QFile(temporary).open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !writeComplete(temporary, bytes)) {
        QFile::remove(temporary);
        return false;
    }
    // The error_code form reports failure instead of throwing; this rename replaces an existing
    // target.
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
    // Writes in place without a temporary, so an interrupted write leaves a partial file.
    return writeComplete(path, bytes);
}

QStringList list(const QString& folder, const QString& suffix)
{
    QStringList names;
    const QStringList entries = QDir(folder).entryList(
        QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        // The suffix matches case-insensitively, so .ics accepts notes.ICS; kindOf then drops
        // folders, pipes and dangling links with that ending.
        if (name.endsWith(suffix, Qt::CaseInsensitive)
            && kindOf(folder + QLatin1Char('/') + name) == Kind::Regular)
            names.append(name);
    }
    return names;
}

namespace {
QString shown(const QString& path)
{
    // Paths in messages use native separators and pass through escapedControls.
    return escapedControls(QDir::toNativeSeparators(path));
}

// Where the name itself lies: its folder resolved, the last part as it is (a link there is
// what a rename would replace).
QString located(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath resolves links and .. in the folder but is empty when the folder does not
    // exist, and located is then empty too.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    // Avoids a double slash when the folder is the root: "/" and "x" give "/x".
    return folder.endsWith(QLatin1Char('/')) ? folder + info.fileName()
                                             : folder + QLatin1Char('/') + info.fileName();
}

// The places a path stands for: where its name lies and, for a link, where it leads.
QStringList placesOf(const QString& path)
{
    QStringList places;
    // For a link /home/u/out.ics to /data/cal.ics both places are kept; for a missing file only
    // the located one is kept, and a plain file's two equal places collapse into one.
    for (const QString& place : { located(path), QFileInfo(path).canonicalFilePath() }) {
        if (!place.isEmpty() && !places.contains(place))
            places.append(place);
    }
    return places;
}

bool isInside(const QString& place, const QString& folder)
{
    if (place == folder)
        return true;
    // The added slash keeps /data/own2 from counting as inside /data/own.
    return place.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}
}

QString outputProblem(const QString& path, const OwnFiles& own)
{
    // Empty for an empty path or one ending in a slash.
    const QString fileName = QFileInfo(path).fileName();
    if (fileName.isEmpty())
        return QStringLiteral("Chybí název souboru.");
    if (fileName.trimmed().isEmpty())
        return QStringLiteral("Název souboru „%1“ tvoří jen mezery.").arg(shown(fileName));
    // What the command line or a dialog could not decode arrives as U+FFFD: writing it would
    // make a file of another name than the one asked for.
    if (path.contains(QChar::ReplacementCharacter))
        return QStringLiteral("Název souboru %1 není platný text v kódování UTF-8.")
            .arg(shown(path));

    // The target's places are computed once; an own folder that does not exist has no canonical
    // path and is skipped.
    const QStringList places = placesOf(path);
    for (const QString& folder : own.folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        for (const QString& place : places) {
            if (isInside(place, canonical))
                return QStringLiteral("Do složky s daty programu se export neukládá.");
        }
    }
    // Comparing place by place catches both a link to an own file and a link standing at an own
    // file's name.
    for (const QString& file : own.files) {
        for (const QString& ownPlace : placesOf(file)) {
            if (places.contains(ownPlace))
                return QStringLiteral("Soubor %1 patří programu, export se do něj neukládá.")
                    .arg(shown(path));
        }
    }

    switch (kindOf(path)) {
    // A missing target can be created, so there is nothing to refuse.
    case Kind::Missing:
        return {};
    case Kind::Other:
        return QStringLiteral("%1 není obyčejný soubor, export se do něj neukládá.")
            .arg(shown(path));
    case Kind::Regular:
        break;
    }
    // Only an existing regular file reaches the read-only check.
    if (isMarkedReadOnly(path))
        return QStringLiteral("Soubor %1 je jen pro čtení.").arg(shown(path));
    return {};
}

QString writeOutput(const QString& path, const QByteArray& bytes, const OwnFiles& own)
{
    // A refusal is returned before anything touches the disk.
    if (const QString problem = outputProblem(path, own); !problem.isEmpty())
        return problem;
    if (!writeReplacing(path, bytes))
        return QStringLiteral("Soubor %1 se nepodařilo zapsat.").arg(shown(path));
    return {};
}

bool makeFolder(const QString& path)
{
    // Creates missing parents too, and succeeds when the folder already exists.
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
    // An existing target gives false before any rename is tried; exists follows links, so a
    // dangling link at to does not count.
    if (QFileInfo::exists(to))
        return false;
    return QFile::rename(from, to);
}

bool exists(const QString& path)
{
    // Follows links: a dangling link reports false.
    return QFileInfo::exists(path);
}

bool syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    return syncFolder(QFile::encodeName(folder));
#else
    // Off Unix, nothing is synced and true is returned.
    Q_UNUSED(folder);
    return true;
#endif
}
}
