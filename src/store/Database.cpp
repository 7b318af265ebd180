#include "store/Database.h"

#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "LMVD": tells our database from any other program's SQLite file.
constexpr int ApplicationId = 0x4C4D5644;
constexpr int BusyTimeoutMs = 2000;

// One step per schema version: migrations[n] takes version n to n + 1. Each runs in one
// transaction together with the new user_version; a later version adds one step at the end.
const char* const migrations[] = {
    // 0 -> 1: users by their file, their day changes, and the user flows under way.
    "CREATE TABLE users("
    "  id INTEGER PRIMARY KEY,"
    "  file TEXT NOT NULL UNIQUE);"
    "CREATE TABLE day_changes("
    "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    "  date TEXT NOT NULL CHECK(length(date) = 10),"
    "  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 5),"
    "  note TEXT NOT NULL DEFAULT '',"
    "  PRIMARY KEY(user, date)) WITHOUT ROWID;"
    "CREATE TABLE user_operations("
    "  id INTEGER PRIMARY KEY,"
    "  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 3),"
    "  source TEXT NOT NULL,"
    "  target TEXT NOT NULL DEFAULT '');",
    // 1 -> 2: the users each user hides in the month overview, by their files.
    "CREATE TABLE overview_hidden("
    "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    "  hidden TEXT NOT NULL,"
    "  PRIMARY KEY(user, hidden)) WITHOUT ROWID;",
    // 2 -> 3: per-user settings of the live calendar, publishing and reminders; what was
    // published of each event, the reminders sent and those that wait to be shown.
    "CREATE TABLE user_settings("
    "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    "  key TEXT NOT NULL,"
    "  value TEXT NOT NULL,"
    "  PRIMARY KEY(user, key)) WITHOUT ROWID;"
    "CREATE TABLE publish_state("
    "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    "  uid TEXT NOT NULL,"
    "  calendar TEXT NOT NULL,"
    "  href TEXT NOT NULL,"
    "  etag TEXT NOT NULL DEFAULT '',"
    "  hash TEXT NOT NULL DEFAULT '',"
    "  PRIMARY KEY(user, uid)) WITHOUT ROWID;"
    "CREATE TABLE reminders_sent("
    "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    "  event TEXT NOT NULL,"
    "  sent INTEGER NOT NULL,"
    "  PRIMARY KEY(user, event)) WITHOUT ROWID;"
    "CREATE TABLE reminders_waiting("
    "  id INTEGER PRIMARY KEY,"
    "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    "  due INTEGER NOT NULL,"
    "  summary TEXT NOT NULL,"
    "  body TEXT NOT NULL DEFAULT '');",
    // 3 -> 4: the id of the run that last changed the file (see markSession), which tells a
    // -wal of this file from a stale or foreign one.
    "CREATE TABLE session_mark("
    "  id INTEGER PRIMARY KEY CHECK(id = 1),"
    "  session BLOB NOT NULL,"
    "  previous BLOB,"
    "  serial INTEGER NOT NULL);",
};
static_assert(std::size(migrations) == Database::SchemaVersion);

// The tables and columns this version reads and writes. A newer version may add to them,
// never take away, so they are checked as a subset.
struct TableShape {
    const char* name;
    QStringList columns;
    int since = 1; // the schema version that added the table
};
const TableShape expectedTables[] = {
    { "users", { QStringLiteral("id"), QStringLiteral("file") } },
    { "day_changes",
        { QStringLiteral("user"), QStringLiteral("date"), QStringLiteral("kind"),
            QStringLiteral("note") } },
    { "user_operations",
        { QStringLiteral("id"), QStringLiteral("kind"), QStringLiteral("source"),
            QStringLiteral("target") } },
    { "overview_hidden", { QStringLiteral("user"), QStringLiteral("hidden") }, 2 },
    { "user_settings", { QStringLiteral("user"), QStringLiteral("key"), QStringLiteral("value") },
        3 },
    { "publish_state",
        { QStringLiteral("user"), QStringLiteral("uid"), QStringLiteral("calendar"),
            QStringLiteral("href"), QStringLiteral("etag"), QStringLiteral("hash") },
        3 },
    { "reminders_sent", { QStringLiteral("user"), QStringLiteral("event"), QStringLiteral("sent") },
        3 },
    { "reminders_waiting",
        { QStringLiteral("id"), QStringLiteral("user"), QStringLiteral("due"),
            QStringLiteral("summary"), QStringLiteral("body") },
        3 },
};

// SQL as SQLite keeps it, without the line breaks and blanks that only lay it out, so that
// the same definition written in another layout compares equal.
QByteArray withoutLayout(const QByteArray& sql)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    const auto isMark
        = [](char c) { return c == '(' || c == ')' || c == ',' || c == ';' || c == '='; };
    QByteArray out;
    out.reserve(sql.size());
    bool pendingSpace = false;
    for (const char c : sql) {
        if (isSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.isEmpty() && !isMark(out.back()) && !isMark(c))
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// The schema objects of a database as (type, name, table, SQL) rows, bytes as stored.
QList<QByteArray> schemaRows(sqlite3* db)
{
    QList<QByteArray> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
            "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name", -1, &stmt,
            nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return { QByteArrayLiteral("?") };
    }
    int rc = sqlite3_step(stmt);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        QByteArray row;
        for (int column = 0; column < 4; ++column) {
            row += withoutLayout(
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, column)),
                    sqlite3_column_bytes(stmt, column)));
            row += '\0';
        }
        rows.append(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        rows.append(QByteArrayLiteral("?"));
    return rows;
}

// The schema our migrations make for a version, built in memory once it is first asked for.
const QList<QByteArray>& migratedSchema(int version)
{
    static std::array<std::optional<QList<QByteArray>>, std::size(migrations) + 1> schemas;
    static QBasicMutex mutex;
    const QMutexLocker lock(&mutex);
    std::optional<QList<QByteArray>>& schema = schemas[std::size_t(version)];
    if (!schema) {
        schema.emplace();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr)
            == SQLITE_OK) {
            for (int step = 0; step < version; ++step)
                sqlite3_exec(db, migrations[step], nullptr, nullptr, nullptr);
            *schema = schemaRows(db);
        }
        sqlite3_close_v2(db);
    }
    return *schema;
}

// The schema of this version written out as schemaRows() reads it (type, name, table, SQL):
// building it in memory cost more than the rest of opening the file at every start. A test
// holds it to the migrations.
const char* const currentSchema[][4] = {
    { "index", "sqlite_autoindex_users_1", "users", "" },
    { "table", "day_changes", "day_changes",
        "CREATE TABLE day_changes(user INTEGER NOT NULL REFERENCES users(id)ON DELETE "
        "CASCADE,date TEXT NOT NULL CHECK(length(date)=10),kind INTEGER NOT NULL CHECK(kind "
        "BETWEEN 1 AND 5),note TEXT NOT NULL DEFAULT '',PRIMARY KEY(user,date))WITHOUT ROWID" },
    { "table", "overview_hidden", "overview_hidden",
        "CREATE TABLE overview_hidden(user INTEGER NOT NULL REFERENCES users(id)ON DELETE "
        "CASCADE,hidden TEXT NOT NULL,PRIMARY KEY(user,hidden))WITHOUT ROWID" },
    { "table", "publish_state", "publish_state",
        "CREATE TABLE publish_state(user INTEGER NOT NULL REFERENCES users(id)ON DELETE "
        "CASCADE,uid TEXT NOT NULL,calendar TEXT NOT NULL,href TEXT NOT NULL,etag TEXT NOT "
        "NULL DEFAULT '',hash TEXT NOT NULL DEFAULT '',PRIMARY KEY(user,uid))WITHOUT ROWID" },
    { "table", "reminders_sent", "reminders_sent",
        "CREATE TABLE reminders_sent(user INTEGER NOT NULL REFERENCES users(id)ON DELETE "
        "CASCADE,event TEXT NOT NULL,sent INTEGER NOT NULL,PRIMARY KEY(user,event))WITHOUT "
        "ROWID" },
    { "table", "reminders_waiting", "reminders_waiting",
        "CREATE TABLE reminders_waiting(id INTEGER PRIMARY KEY,user INTEGER NOT NULL "
        "REFERENCES users(id)ON DELETE CASCADE,due INTEGER NOT NULL,summary TEXT NOT NULL,body "
        "TEXT NOT NULL DEFAULT '')" },
    { "table", "session_mark", "session_mark",
        "CREATE TABLE session_mark(id INTEGER PRIMARY KEY CHECK(id=1),session BLOB NOT "
        "NULL,previous BLOB,serial INTEGER NOT NULL)" },
    { "table", "user_operations", "user_operations",
        "CREATE TABLE user_operations(id INTEGER PRIMARY KEY,kind INTEGER NOT NULL CHECK(kind "
        "BETWEEN 1 AND 3),source TEXT NOT NULL,target TEXT NOT NULL DEFAULT '')" },
    { "table", "user_settings", "user_settings",
        "CREATE TABLE user_settings(user INTEGER NOT NULL REFERENCES users(id)ON DELETE "
        "CASCADE,key TEXT NOT NULL,value TEXT NOT NULL,PRIMARY KEY(user,key))WITHOUT ROWID" },
    { "table", "users", "users",
        "CREATE TABLE users(id INTEGER PRIMARY KEY,file TEXT NOT NULL UNIQUE)" },
};

const QList<QByteArray>& expectedSchema(int version)
{
    if (version != Database::SchemaVersion)
        return migratedSchema(version);
    static const QList<QByteArray> rows = [] {
        QList<QByteArray> rows;
        for (const auto& object : currentSchema) {
            QByteArray row;
            for (const char* column : object)
                row += QByteArray(column) + '\0';
            rows.append(row);
        }
        return rows;
    }();
    return rows;
}

const char* const sideFiles[] = { "-wal", "-shm", "-journal" };

// A prepared statement with its parameters bound; finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (stmt_ != nullptr && rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_text(
                stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, qint64 value)
    {
        if (stmt_ != nullptr && rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step()
    {
        if (stmt_ == nullptr || rc_ != SQLITE_OK)
            return rc_ != SQLITE_OK ? rc_ : SQLITE_ERROR;
        return sqlite3_step(stmt_);
    }
    // Runs to the end; SQLITE_DONE when it did.
    int run()
    {
        int rc = step();
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt_);
        return rc;
    }
    int parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }
    qint64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    QString text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The user's row, made when it is not there yet (settings may come before any day change).
int addUser(sqlite3* db, const QString& user)
{
    Statement s(db, "INSERT OR IGNORE INTO users(file) VALUES(?1)");
    return s.bind(1, user).run();
}

// What the file itself is to blame for (not a lock, the memory or the disk): SQLite cannot
// use it, so it is moved aside. "unsupported file format" comes as a plain SQLITE_ERROR.
bool isDamage(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return false;
    default:
        return true;
    }
}

bool exists(const QByteArray& path)
{
    struct stat st { };
    return ::lstat(path.constData(), &st) == 0;
}

qint64 fileSize(const QByteArray& path)
{
    struct stat st { };
    return ::lstat(path.constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// The first bytes of a regular file, read without following a link or waiting on a pipe.
QByteArray head(const QByteArray& path, int size)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(size, '\0');
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(size - got));
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

// The page size a database header gives (bytes 16-17, 1 for 65536), 0 for no header.
// The header's file format bytes (read and write version): 1 or 2, or no SQLite header at all
// (that is judged by opening it).
bool fileFormatOurs(const QByteArray& h)
{
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3")))
        return true;
    const auto known = [](char version) { return version == 1 || version == 2; };
    return known(h[18]) && known(h[19]);
}

quint32 pageSizeOf(const QByteArray& path)
{
    const QByteArray h = head(path, 100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3")))
        return 0;
    const quint32 size = quint32(uchar(h[16])) << 8 | uchar(h[17]);
    return size == 1 ? 65536 : size;
}

// A -wal header that SQLite would replay over a database of this page size: its magic,
// format, page size and its own checksum. Nothing in it names the database it came from.
bool isWalHeader(const QByteArray& h, quint32 pageSize)
{
    if (h.size() < 32)
        return false;
    const quint32 magic = bigEndian32(h, 0);
    if ((magic & 0xFFFFFFFE) != 0x377F0682 || bigEndian32(h, 4) != 3007000
        || bigEndian32(h, 8) != pageSize || pageSize == 0)
        return false;
    // The checksum runs over the first 24 bytes, as words in the order the magic says.
    const bool bigEndianWords = magic & 1;
    quint32 s1 = 0, s2 = 0;
    for (int at = 0; at < 24; at += 8) {
        quint32 x0 = bigEndian32(h, at), x1 = bigEndian32(h, at + 4);
        if (!bigEndianWords) {
            x0 = qbswap(x0);
            x1 = qbswap(x1);
        }
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
    return s1 == bigEndian32(h, 24) && s2 == bigEndian32(h, 28);
}

// Empty, or a wal-index header of SQLite in both its copies. It holds no data of its own:
// SQLite builds it anew from the -wal.
bool isWalIndex(const QByteArray& path)
{
    const QByteArray h = head(path, 96);
    if (h.isEmpty())
        return fileSize(path) == 0;
    if (h.size() < 96 || h.left(48) != h.mid(48, 48))
        return false;
    quint32 version = 0;
    std::memcpy(&version, h.constData(), 4);
    return version == 3007000 && h[12] == 1;
}

// Some connection has the database open: each SQLite connection holds a read lock on the
// -shm's "dead man switch" byte (128) for as long as it is open. Read from /proc/locks, so
// that no descriptor of the -shm is opened here: closing one would drop the locks that this
// process's own connections hold on it. Matched by the inode alone (some file systems report
// another device there): a false match only leaves the side files to SQLite.
bool inUse(const QByteArray& shm)
{
    struct stat st { };
    if (::lstat(shm.constData(), &st) != 0)
        return false;
    // Read to its end: the file reports no size.
    QByteArray all;
    const int procFd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (procFd < 0) {
        // No /proc: ask the lock itself, which sees other processes only.
        const int fd = ::open(shm.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 128;
        lock.l_len = 1;
        const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::close(fd);
        return held;
    }
    char buffer[16384];
    for (ssize_t n; (n = ::read(procFd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, n);
    ::close(procFd);
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128" (a waiter's line has "->" first).
    for (const QByteArray& line : all.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        for (qsizetype i = 0; i + 2 < fields.size(); ++i) {
            if (!fields[i].endsWith(inode) || fields[i].count(':') != 2)
                continue;
            bool okStart = false;
            const qulonglong start = fields[i + 1].toULongLong(&okStart);
            const bool toEnd = fields[i + 2] == "EOF";
            bool okEnd = false;
            const qulonglong end = toEnd ? 0 : fields[i + 2].toULongLong(&okEnd);
            if (okStart && start <= 128 && (toEnd || (okEnd && end >= 128)))
                return true;
        }
    }
    return false;
}

// A copy of a regular file under a new name (never over another), synced to the disk.
bool copyFile(const QByteArray& from, const QByteArray& to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out
        = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(to.constData());
    return ok;
}

// The session id of the file as a connection reads it (see Database::markSession).
struct SessionMark {
    bool present = false;
    QByteArray session;
    QByteArray previous;
    qint64 serial = 0;
};

SessionMark readMark(sqlite3* db)
{
    SessionMark mark;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT session, previous, serial FROM session_mark WHERE id = 1",
            -1, &stmt, nullptr)
            == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto blob = [stmt](int column) {
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                sqlite3_column_bytes(stmt, column));
        };
        mark = { true, blob(0), blob(1), sqlite3_column_int64(stmt, 2) };
    }
    sqlite3_finalize(stmt);
    return mark;
}

enum class Belongs { Yes, No, Unknown };

// Whether a -wal belongs to the file beside it. No header can tell, so both are copied to a
// private folder and the -wal is replayed there as SQLite would: the result must pass the full
// integrity check, be ours by id, version and schema, and carry the session id of the file
// alone, or be the opening transaction of the session after it. A -wal of another program,
// or one left by another copy of our database, carries another id or no well-formed file.
Belongs walBelongs(const QByteArray& file)
{
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return Belongs::Unknown;
    const QByteArray copy = QFile::encodeName(scratch.filePath(QStringLiteral("scratch.db")));
    if (!copyFile(file, copy))
        return Belongs::Unknown;
    const auto openCopy = [&copy](bool alone) {
        sqlite3* db = nullptr;
        const QByteArray name
            = alone ? "file:" + copy.toPercentEncoding("/") + "?immutable=1" : copy;
        const int flags = alone ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return static_cast<sqlite3*>(nullptr);
        }
        return db;
    };
    sqlite3* db = openCopy(true);
    if (db == nullptr)
        return Belongs::Unknown;
    const SessionMark alone = readMark(db);
    sqlite3_close_v2(db);
    if (!copyFile(file + "-wal", copy + "-wal"))
        return Belongs::Unknown;
    db = openCopy(false);
    if (db == nullptr)
        return Belongs::No;
    const auto value = [db](const char* sql, bool* ok) {
        sqlite3_stmt* stmt = nullptr;
        QByteArray text;
        *ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW;
        if (*ok)
            text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                sqlite3_column_bytes(stmt, 0));
        sqlite3_finalize(stmt);
        return text;
    };
    bool ok = false;
    bool belongs = value("PRAGMA integrity_check(1)", &ok) == "ok" && ok;
    belongs = belongs && value("PRAGMA application_id", &ok).toInt() == ApplicationId && ok;
    const int version = value("PRAGMA user_version", &ok).toInt();
    belongs = belongs && ok && version >= 1;
    if (belongs && version <= Database::SchemaVersion)
        belongs = schemaRows(db) == expectedSchema(version);
    const SessionMark replayed = readMark(db);
    sqlite3_close_v2(db);
    if (!belongs)
        return Belongs::No;
    if (!alone.present)
        return replayed.present ? Belongs::No : Belongs::Yes; // a file of before the marks
    const bool same = replayed.present
        && (replayed.session == alone.session
            || (replayed.previous == alone.session && replayed.serial == alone.serial + 1));
    return same ? Belongs::Yes : Belongs::No;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString dateText(QDate date)
{
    return date.toString(Qt::ISODate);
}

// "yyyy-MM-dd" as written by dateText, read without the general date parser (a year of
// changes is read at every year switch); anything else is no date.
QDate storedDate(const QString& text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    bool okYear = false, okMonth = false, okDay = false;
    const int year = QStringView(text).left(4).toInt(&okYear);
    const int month = QStringView(text).mid(5, 2).toInt(&okMonth);
    const int day = QStringView(text).mid(8, 2).toInt(&okDay);
    return okYear && okMonth && okDay ? QDate(year, month, day) : QDate();
}

bool isBidiControl(char32_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

} // namespace

QString dayChangeNoteProblem(const QString& note)
{
    // A lone half of a surrogate pair is no character at all.
    if (!note.isValidUtf16())
        return QStringLiteral("Poznámka obsahuje neplatný znak.");
    const QList<uint> characters = note.toUcs4();
    for (const uint c : characters) {
        if (QChar::category(c) == QChar::Other_Control)
            return QStringLiteral("Poznámka nesmí obsahovat řídicí znaky.");
        if (isBidiControl(c))
            return QStringLiteral("Poznámka nesmí obsahovat znaky, které mění směr textu.");
    }
    if (characters.size() > DayChangeNoteLength)
        return QStringLiteral("Poznámka může mít nejvýše %1 znaků.").arg(DayChangeNoteLength);
    return {};
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::close()
{
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    mode_ = Mode::Closed;
}

bool Database::connect(bool writable, bool fileAlone, bool withSideFiles)
{
    const QByteArray file = QFile::encodeName(path_);
    int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    QByteArray name = file;
    if (writable) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
        // A read-only connection to a WAL database needs its -wal and -shm; where they are
        // missing it would create them. Nobody writes it while they are missing, so read the
        // file as it is, creating nothing.
        if (fileAlone || (!withSideFiles && (!exists(file + "-wal") || !exists(file + "-shm")))) {
            flags |= SQLITE_OPEN_URI;
            name = "file:" + file.toPercentEncoding("/") + "?immutable=1";
        }
    }
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        openError_ = QString::fromUtf8(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        openErrorCode_ = rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is judged on this connection, closing it must not checkpoint a -wal
    // into the file (see becomeWritable).
    if (writable)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

void Database::becomeWritable()
{
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    mode_ = Mode::ReadWrite;
    marked_ = false;
}

bool Database::markSession()
{
    // The opening transaction keeps the id it replaces, so that a crash before the checkpoint
    // leaves a -wal that still reads as this file's. Its commit need not sync the -wal on its
    // own: the checkpoint syncs the -wal before it writes the file, and the file after.
    if (exec("PRAGMA synchronous = NORMAL") != SQLITE_OK)
        return false;
    const struct FullAgain {
        Database* db;
        ~FullAgain() { db->exec("PRAGMA synchronous = FULL"); }
    } fullAgain { this };
    if (exec("BEGIN IMMEDIATE") != SQLITE_OK)
        return false;
    if (exec("INSERT INTO session_mark(id, session, previous, serial)"
             " VALUES(1, randomblob(16), NULL, 1)"
             " ON CONFLICT(id) DO UPDATE SET previous = session,"
             " session = excluded.session, serial = serial + 1")
            != SQLITE_OK
        || exec("COMMIT") != SQLITE_OK) {
        openErrorCode_ = sqlite3_extended_errcode(db_);
        openError_ = QString::fromUtf8(sqlite3_errmsg(db_));
        exec("ROLLBACK");
        return false;
    }
    // Into the file itself: the -wal starts empty, and every later transaction of this session
    // bumps the serial, so any -wal it leaves carries this id.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return true;
}

void Database::disconnect()
{
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

int Database::exec(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

Database::Verdict Database::inspect(int* version, bool full)
{
    *version = 0;
    qint64 applicationId = 0;
    qint64 objects = 0;
    {
        Statement s(db_, "PRAGMA application_id");
        const int rc = s.step();
        if (rc != SQLITE_ROW)
            return isDamage(rc) ? Verdict::Damaged : failed(rc);
        applicationId = s.integer(0);
    }
    {
        Statement s(db_, "PRAGMA user_version");
        const int rc = s.step();
        if (rc != SQLITE_ROW)
            return isDamage(rc) ? Verdict::Damaged : failed(rc);
        *version = int(s.integer(0));
    }
    {
        Statement s(db_, "SELECT count(*) FROM sqlite_schema");
        const int rc = s.step();
        if (rc != SQLITE_ROW)
            return isDamage(rc) ? Verdict::Damaged : failed(rc);
        objects = s.integer(0);
    }
    if (applicationId == 0 && *version == 0 && objects == 0) {
        // Nothing in it to read, yet its first page may be broken for the first write.
        const Verdict verdict = full ? checkIntegrity() : Verdict::Ours;
        return verdict == Verdict::Ours ? Verdict::Empty : verdict;
    }
    if (applicationId != ApplicationId)
        return Verdict::Foreign;
    if (*version < 1)
        return Verdict::Damaged;
    // Also a newer version's file: a hit header may show any version.
    if (const Verdict verdict = full ? checkIntegrity() : Verdict::Ours; verdict != Verdict::Ours)
        return verdict;
    if (*version > SchemaVersion)
        return Verdict::Newer;
    // A damaged byte in a table's definition may still parse, as another definition (a key
    // that is no key any more); it shows only when a write fails. Our versions' schemas are
    // known exactly.
    if (schemaRows(db_) != expectedSchema(*version))
        return Verdict::Damaged;
    return Verdict::Ours;
}

Database::Verdict Database::checkIntegrity()
{
    // Every page of the file is read once: a cut or overwritten file shows here, not in the
    // middle of the user's work. The full check, because an index whose keys no longer match
    // its table reads well page by page, and then finds the wrong row.
    Statement s(db_, "PRAGMA integrity_check(1)");
    const int rc = s.step();
    if (rc != SQLITE_ROW)
        return isDamage(rc) ? Verdict::Damaged : failed(rc);
    return s.text(0) == QLatin1String("ok") ? Verdict::Ours : Verdict::Damaged;
}

Database::Verdict Database::failed(int rc)
{
    openErrorCode_ = rc;
    openError_ = QString::fromUtf8(sqlite3_errmsg(db_));
    return Verdict::Failed;
}

bool Database::hasExpectedTables(int version) const
{
    for (const TableShape& table : expectedTables) {
        if (table.since > version)
            continue;
        Statement s(db_, "SELECT name FROM pragma_table_info(?1)");
        s.bind(1, QString::fromLatin1(table.name));
        QStringList columns;
        int rc = s.step();
        while (rc == SQLITE_ROW) {
            columns.append(s.text(0));
            rc = s.step();
        }
        if (rc != SQLITE_DONE)
            return false;
        for (const QString& column : table.columns) {
            if (!columns.contains(column))
                return false;
        }
    }
    return true;
}

bool Database::configure()
{
    if (exec("PRAGMA foreign_keys = ON") != SQLITE_OK)
        return false;
    {
        // Readers never wait for the writer, and one commit is a single sync of the WAL.
        Statement s(db_, "PRAGMA journal_mode = WAL");
        if (s.step() != SQLITE_ROW || s.text(0) != QLatin1String("wal"))
            return false;
    }
    return exec("PRAGMA synchronous = FULL") == SQLITE_OK;
}

bool Database::migrate(int fromVersion)
{
    for (int version = fromVersion; version < SchemaVersion; ++version) {
        if (exec("BEGIN IMMEDIATE") != SQLITE_OK)
            return false;
        int now = -1;
        {
            // Another copy of the program may have taken this step meanwhile.
            Statement s(db_, "PRAGMA user_version");
            if (s.step() == SQLITE_ROW)
                now = int(s.integer(0));
        }
        bool ok = now >= 0;
        if (ok && now == version) {
            ok = exec(migrations[version]) == SQLITE_OK;
            if (ok && version == 0)
                ok = exec(QByteArray("PRAGMA application_id = " + QByteArray::number(ApplicationId))
                              .constData())
                    == SQLITE_OK;
            ok = ok
                && exec(QByteArray("PRAGMA user_version = " + QByteArray::number(version + 1))
                            .constData())
                    == SQLITE_OK;
        }
        if (ok && exec("COMMIT") == SQLITE_OK)
            continue;
        openErrorCode_ = sqlite3_extended_errcode(db_);
        openError_ = QString::fromUtf8(sqlite3_errmsg(db_));
        exec("ROLLBACK");
        return false;
    }
    return true;
}

QString Database::asideName() const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path_ + QStringLiteral(".poskozena-") + stamp;
    QString candidate = base;
    for (int n = 2;; ++n) {
        const QByteArray name = QFile::encodeName(candidate);
        bool taken = exists(name);
        for (const char* side : sideFiles)
            taken = taken || exists(name + side);
        if (!taken)
            return candidate;
        candidate = base + QLatin1Char('-') + QString::number(n);
    }
}

bool Database::moveAside(QString* newPath)
{
    disconnect();
    const QString aside = asideName();
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(aside);
    // The name itself moves: a link stays a link, its target is never touched.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
        return false;
    // Its -wal and -shm belong to it: left here, they would be read into the fresh database.
    for (const char* side : sideFiles) {
        if (!exists(from + side))
            continue;
        if (::renameat2(AT_FDCWD, (from + side).constData(), AT_FDCWD, (to + side).constData(),
                RENAME_NOREPLACE)
            != 0)
            return false;
    }
    Files::syncFolder(QFileInfo(path_).path());
    *newPath = aside;
    return true;
}

Database::SideFiles Database::judgeSideFiles(const QByteArray& file) const
{
    SideFiles side;
    const QByteArray wal = file + "-wal", shm = file + "-shm", journal = file + "-journal";
    const auto kind = [](const QByteArray& path) {
        struct stat st { };
        return ::lstat(path.constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : 0;
    };
    const int walKind = kind(wal), shmKind = kind(shm), journalKind = kind(journal);
    // A link, folder, pipe or device: SQLite would refuse it, wait on it or delete it at exit.
    for (const auto& [suffix, mode] :
        { std::pair { "-wal", walKind }, { "-shm", shmKind }, { "-journal", journalKind } }) {
        if (mode != 0 && mode != S_IFREG)
            side.strays.append(suffix);
    }
    if (!side.strays.isEmpty()) {
        side.reason = QStringLiteral("není obyčejný soubor");
        // The index of a -wal goes with it.
        if (side.strays.contains("-wal") && shmKind == S_IFREG)
            side.strays.append("-shm");
        return side;
    }
    if (shmKind == S_IFREG && inUse(shm))
        return side;
    side.reason = QStringLiteral("nepatří k této databázi");
    // This program keeps the file in WAL mode: a rollback journal beside it is never its own.
    if (journalKind == S_IFREG)
        side.strays.append("-journal");
    if (walKind == S_IFREG && fileSize(wal) > 0) {
        Belongs belongs
            = isWalHeader(head(wal, 32), pageSizeOf(file)) ? walBelongs(file) : Belongs::No;
        if (belongs == Belongs::Unknown) {
            side.unknown = true;
            return side;
        }
        if (belongs == Belongs::Yes) {
            side.walReplayed = true;
        } else {
            side.strays.append("-wal");
            if (shmKind == S_IFREG)
                side.strays.append("-shm");
        }
    }
    if (shmKind == S_IFREG && !side.strays.contains("-shm") && !isWalIndex(shm))
        side.strays.append("-shm");
    if (side.strays.isEmpty())
        side.reason.clear();
    return side;
}

bool Database::setStraysAside(const QList<QByteArray>& strays, bool copyDatabase, QString* newPath)
{
    disconnect();
    const QString aside = asideName();
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(aside);
    // The file as it lay with them, so the set can still be read together.
    if (copyDatabase && !copyFile(from, to))
        return false;
    for (const QByteArray& suffix : strays) {
        if (::renameat2(AT_FDCWD, (from + suffix).constData(), AT_FDCWD, (to + suffix).constData(),
                RENAME_NOREPLACE)
            != 0)
            return false;
    }
    Files::syncFolder(QFileInfo(path_).path());
    *newPath = aside;
    return true;
}

QList<QByteArray> Database::schemaOf(int version, bool fromMigrations)
{
    if (version < 0 || version > SchemaVersion)
        return {};
    return fromMigrations ? migratedSchema(version) : expectedSchema(version);
}

QString Database::open(const QString& dataFolder, bool readOnly)
{
    close();
    lastError_.clear();
    openError_.clear();
    openErrorCode_ = SQLITE_OK;
    path_ = dataFolder + QLatin1Char('/') + fileName();
    const QByteArray file = QFile::encodeName(path_);
    const bool folderWritable
        = ::access(QFile::encodeName(dataFolder).constData(), W_OK | X_OK) == 0;
    const QString readOnlyFolder = QStringLiteral(
        "Do databáze změn směn %1 nelze zapisovat (složka s daty nebo soubor je jen pro čtení). "
        "Změny směn se zobrazují, ale nelze je měnit.")
                                       .arg(native(path_));

    struct stat st { };
    if (::lstat(file.constData(), &st) != 0) {
        if (errno != ENOENT)
            return cannotOpen(QString::fromLocal8Bit(std::strerror(errno)));
        if (readOnly)
            return {};
        if (!folderWritable)
            return readOnlyFolder;
        // Side files without their database belong to none: a -wal would be read into the
        // new file.
        QList<QByteArray> strays;
        for (const char* side : sideFiles) {
            if (exists(file + side))
                strays.append(side);
        }
        if (strays.isEmpty())
            return startFresh({});
        QString aside;
        if (!setStraysAside(strays, false, &aside))
            return QStringLiteral("Pomocný soubor %1 zůstal po databázi, která chybí, a nepodařilo "
                                  "se ho přejmenovat. Změny směn se nezobrazují ani neukládají.")
                .arg(native(path_ + QString::fromLatin1(strays.first())));
        return startFresh(
            QStringLiteral("Pomocný soubor %1 zůstal po databázi, která chybí. Byl "
                           "přejmenován na %2 a program začal s novou, prázdnou "
                           "databází změn směn.")
                .arg(native(path_ + QString::fromLatin1(strays.first())),
                    QFileInfo(aside).fileName() + QString::fromLatin1(strays.first())));
    }

    QString problem;
    SideFiles side;
    if (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode)) {
        problem = QStringLiteral("není obyčejný soubor");
    } else if (st.st_size == 0 && fileSize(file + "-wal") > 0) {
        // SQLite would delete a -wal beside an empty file; it is not ours to delete.
        problem = QStringLiteral("je poškozený");
    } else if (st.st_size > 0 && st.st_size < 512) {
        // Shorter than the smallest page: SQLite reads it as an empty database and would
        // write over it.
        problem = QStringLiteral("je poškozený");
    } else if (!fileFormatOurs(head(file, 100))) {
        // A read or write version SQLite only reads (or cannot read): never a file we wrote,
        // and every change to it would be refused.
        problem = QStringLiteral("je poškozený");
    } else {
        const bool writable
            = !readOnly && folderWritable && ::access(file.constData(), R_OK | W_OK) == 0;
        // Judged before anything may write: a side file that is not this file's is never
        // replayed into it. The commands that only read judge nothing (another copy may be
        // writing), but never open a side file that is no regular file: they read the file alone.
        if (!readOnly) {
            side = judgeSideFiles(file);
        } else {
            for (const char* suffix : sideFiles) {
                struct stat sideStat { };
                if (::lstat((file + suffix).constData(), &sideStat) == 0
                    && !S_ISREG(sideStat.st_mode))
                    side.strays.append(suffix);
            }
        }
        if (side.unknown)
            return cannotOpen(QStringLiteral("pomocné soubory nelze posoudit"));
        // Looked at through a read-only connection first: a file that is not ours, or of a
        // newer version, is never written, not even a -wal beside it. With strays beside it,
        // the file alone.
        // A -wal judged this file's is read with it (the copy has been checked page by page).
        if (!connect(false, !side.strays.isEmpty(), side.walReplayed && writable))
            return cannotOpen(openError_);
        int version = 0;
        switch (inspect(&version, !side.walReplayed)) {
        case Verdict::Failed:
            disconnect();
            return cannotOpen(openError_);
        case Verdict::Damaged:
            problem = QStringLiteral("je poškozený");
            break;
        case Verdict::Foreign:
            problem = QStringLiteral("nepatří programu Lomvida");
            break;
        case Verdict::Newer:
            if (!hasExpectedTables(SchemaVersion)) {
                disconnect();
                return cannotOpen(QStringLiteral("neznámé uspořádání novější verze"));
            }
            if (!side.strays.isEmpty() && !readOnly) {
                // Not moved: a newer version's files are only read. Read without them.
                mode_ = Mode::ReadOnly;
                return QStringLiteral("Pomocný soubor %1 %2. Databáze změn směn %3 je novější "
                                      "verze a čte se bez něj; změny směn nelze měnit.")
                    .arg(native(path_ + QString::fromLatin1(side.strays.first())), side.reason,
                        native(path_));
            }
            mode_ = Mode::ReadOnly;
            return readOnly ? QString()
                            : QStringLiteral("Databázi změn směn %1 vytvořila novější verze "
                                             "programu Lomvida. Změny směn se zobrazují, ale "
                                             "nelze je měnit.")
                                  .arg(native(path_));
        case Verdict::Empty:
        case Verdict::Ours: {
            if (version == SchemaVersion && !hasExpectedTables(SchemaVersion)) {
                problem = QStringLiteral("je poškozený");
                break;
            }
            QString notice;
            if (!side.strays.isEmpty() && !readOnly) {
                const QString stray = native(path_ + QString::fromLatin1(side.strays.first()));
                if (!folderWritable) {
                    disconnect();
                    return QStringLiteral("Pomocný soubor %1 %2 a ve složce s daty ho nelze "
                                          "přejmenovat. Změny směn se nezobrazují ani neukládají.")
                        .arg(stray, side.reason);
                }
                QString aside;
                if (!setStraysAside(side.strays, true, &aside))
                    return QStringLiteral("Pomocný soubor %1 %2 a nepodařilo se ho přejmenovat. "
                                          "Změny směn se nezobrazují ani neukládají.")
                        .arg(stray, side.reason);
                notice = QStringLiteral("Pomocný soubor %1 %2. Byl přejmenován na %3 (vedle něj "
                                        "je kopie databáze %4, jak ležela) a nepoužije se. Změny "
                                        "směn se čtou z databáze %5.")
                             .arg(stray, side.reason,
                                 QFileInfo(aside).fileName()
                                     + QString::fromLatin1(side.strays.first()),
                                 QFileInfo(aside).fileName(), fileName());
                if (!connect(false))
                    return joined(notice, cannotOpen(openError_));
            }
            if (!writable) {
                // An older schema is read as it is: what it lacks reads as empty.
                const bool readable = version >= 1 && hasExpectedTables(version);
                if (readable)
                    mode_ = Mode::ReadOnly;
                else
                    disconnect();
                return readOnly ? QString() : joined(notice, readOnlyFolder);
            }
            disconnect();
            if (!connect(true))
                return joined(notice, cannotOpen(openError_));
            // The same judgement on the connection that writes, before its first write: the
            // cheap checks, and every page again where a -wal was replayed.
            int confirmed = 0;
            switch (inspect(&confirmed, side.walReplayed)) {
            case Verdict::Empty:
            case Verdict::Ours:
                break;
            case Verdict::Failed:
                disconnect();
                return joined(notice, cannotOpen(openError_));
            case Verdict::Newer:
                mode_ = Mode::ReadOnly;
                return joined(notice,
                    QStringLiteral("Databázi změn směn %1 vytvořila novější verze programu "
                                   "Lomvida. Změny směn se zobrazují, ale nelze je měnit.")
                        .arg(native(path_)));
            case Verdict::Damaged:
            case Verdict::Foreign:
                problem = QStringLiteral("je poškozený");
                break;
            }
            if (!problem.isEmpty())
                break;
            if (!configure() || !migrate(confirmed)) {
                const QString reason
                    = openError_.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db_)) : openError_;
                disconnect();
                return joined(notice, cannotOpen(reason));
            }
            // Of this version the tables were checked above; a migrated file is checked anew.
            if (confirmed == SchemaVersion || hasExpectedTables(SchemaVersion)) {
                becomeWritable();
                return notice;
            }
            problem = QStringLiteral("je poškozený");
            break;
        }
        }
    }

    disconnect();
    if (readOnly)
        return QStringLiteral("Soubor %1 %2, změny směn z něj nelze přečíst.")
            .arg(native(path_), problem);
    if (!folderWritable)
        return QStringLiteral("Soubor %1 %2 a ve složce s daty ho nelze přejmenovat. Změny směn "
                              "se nezobrazují ani neukládají.")
            .arg(native(path_), problem);
    QString aside;
    if (!moveAside(&aside))
        return QStringLiteral("Soubor %1 %2 a nepodařilo se ho přejmenovat. Změny směn se "
                              "nezobrazují ani neukládají.")
            .arg(native(path_), problem);
    return startFresh(QStringLiteral("Soubor %1 %2. Byl přejmenován na %3 a program začal "
                                     "s novou, prázdnou databází změn směn. Data uživatelů "
                                     "zůstala beze změny.")
                          .arg(native(path_), problem, QFileInfo(aside).fileName()));
}

QString Database::startFresh(const QString& message)
{
    if (!connect(true))
        return joined(message, cannotOpen(openError_));
    if (!configure() || !migrate(0)) {
        const QString reason
            = openError_.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db_)) : openError_;
        disconnect();
        return joined(message, cannotOpen(reason));
    }
    becomeWritable();
    return message;
}

QString Database::joined(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    return first + QLatin1Char('\n') + second;
}

QString Database::cannotOpen(const QString& reason)
{
    mode_ = Mode::Closed;
    return QStringLiteral("Databázi změn směn %1 se nepodařilo otevřít (%2). Změny směn se "
                          "nezobrazují ani neukládají.")
        .arg(native(path_), reason);
}

Database::Durability Database::durability() const
{
    Durability d;
    if (db_ == nullptr)
        return d;
    auto value = [this](const char* sql) {
        Statement s(db_, sql);
        return s.step() == SQLITE_ROW ? s.text(0) : QString();
    };
    d.journalMode = value("PRAGMA journal_mode");
    d.synchronous = value("PRAGMA synchronous").toInt();
    d.foreignKeys = value("PRAGMA foreign_keys") == QLatin1String("1");
    d.busyTimeoutMs = value("PRAGMA busy_timeout").toInt();
    return d;
}

qint64 Database::dataVersion() const
{
    if (db_ == nullptr)
        return -1;
    Statement s(db_, "PRAGMA data_version");
    return s.step() == SQLITE_ROW ? s.integer(0) : -1;
}

QList<DayChange> Database::dayChanges(const QString& user, QDate from, QDate to) const
{
    QList<DayChange> changes;
    if (db_ == nullptr || mode_ == Mode::Closed)
        return changes;
    Statement s(db_,
        "SELECT date, kind, note FROM day_changes"
        " WHERE user = (SELECT id FROM users WHERE file = ?1) AND date BETWEEN ?2 AND ?3"
        " ORDER BY date");
    s.bind(1, user).bind(2, dateText(from)).bind(3, dateText(to));
    while (s.step() == SQLITE_ROW) {
        DayChange change { storedDate(s.text(0)), int(s.integer(1)), s.text(2) };
        // What this version cannot show is left out, not guessed at.
        if (change.date.isValid() && change.kind >= 1 && change.kind <= 5)
            changes.append(change);
    }
    return changes;
}

QStringList Database::hiddenInOverview(const QString& user) const
{
    QStringList hidden;
    if (db_ == nullptr || mode_ == Mode::Closed)
        return hidden;
    Statement s(db_,
        "SELECT hidden FROM overview_hidden"
        " WHERE user = (SELECT id FROM users WHERE file = ?1) ORDER BY hidden");
    s.bind(1, user);
    while (s.step() == SQLITE_ROW)
        hidden.append(s.text(0));
    return hidden;
}

bool Database::setHiddenInOverview(const QString& user, const QStringList& hidden)
{
    if (user.isEmpty()) {
        lastError_ = QStringLiteral("Není zadán žádný uživatel.");
        return false;
    }
    if (!writable(QStringLiteral("Skryté řádky přehledu")))
        return false;
    return inTransaction([&] {
        if (const int rc = addUser(db_, user); rc != SQLITE_DONE)
            return rc;
        {
            Statement s(db_,
                "DELETE FROM overview_hidden WHERE user = (SELECT id FROM users WHERE file = ?1)");
            const int rc = s.bind(1, user).run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        for (const QString& name : hidden) {
            Statement s(db_,
                "INSERT OR IGNORE INTO overview_hidden(user, hidden)"
                " VALUES((SELECT id FROM users WHERE file = ?1), ?2)");
            const int rc = s.bind(1, user).bind(2, name).run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        return int(SQLITE_DONE);
    });
}

QHash<QString, QString> Database::userSettings(const QString& user, const QString& prefix) const
{
    QHash<QString, QString> values;
    if (db_ == nullptr || mode_ == Mode::Closed)
        return values;
    Statement s(db_,
        "SELECT key, value FROM user_settings"
        " WHERE user = (SELECT id FROM users WHERE file = ?1) AND substr(key, 1, length(?2)) = ?2");
    s.bind(1, user).bind(2, prefix);
    while (s.step() == SQLITE_ROW)
        values.insert(s.text(0), s.text(1));
    return values;
}

QString Database::userSetting(const QString& user, const QString& key) const
{
    return userSettings(user, key).value(key);
}

bool Database::setUserSettings(const QString& user, const QHash<QString, QString>& values)
{
    if (user.isEmpty()) {
        lastError_ = QStringLiteral("Není zadán žádný uživatel.");
        return false;
    }
    if (!writable(subjectOfSetting(values.isEmpty() ? QString() : values.cbegin().key())))
        return false;
    return inTransaction([&] {
        if (const int rc = addUser(db_, user); rc != SQLITE_DONE)
            return rc;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            Statement s(db_,
                it.value().isEmpty()
                    ? "DELETE FROM user_settings"
                      " WHERE user = (SELECT id FROM users WHERE file = ?1) AND key = ?2"
                    : "INSERT INTO user_settings(user, key, value)"
                      " VALUES((SELECT id FROM users WHERE file = ?1), ?2, ?3)"
                      " ON CONFLICT(user, key) DO UPDATE SET value = excluded.value");
            s.bind(1, user).bind(2, it.key());
            if (s.parameterCount() > 2)
                s.bind(3, it.value());
            const int rc = s.run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        return int(SQLITE_DONE);
    });
}

QSet<QString> Database::remindersSent(const QString& user) const
{
    QSet<QString> events;
    if (db_ == nullptr || mode_ == Mode::Closed)
        return events;
    Statement s(db_,
        "SELECT event FROM reminders_sent WHERE user = (SELECT id FROM users WHERE file = ?1)");
    s.bind(1, user);
    while (s.step() == SQLITE_ROW)
        events.insert(s.text(0));
    return events;
}

namespace {
int insertSent(sqlite3* db, const QString& user, const QStringList& events, qint64 sent)
{
    if (const int rc = addUser(db, user); rc != SQLITE_DONE)
        return rc;
    for (const QString& event : events) {
        Statement s(db,
            "INSERT OR IGNORE INTO reminders_sent(user, event, sent)"
            " VALUES((SELECT id FROM users WHERE file = ?1), ?2, ?3)");
        const int rc = s.bind(1, user).bind(2, event).bind(3, sent).run();
        if (rc != SQLITE_DONE)
            return rc;
    }
    return SQLITE_DONE;
}
}

bool Database::markRemindersSent(const QString& user, const QStringList& events, qint64 sent)
{
    if (user.isEmpty()) {
        lastError_ = QStringLiteral("Není zadán žádný uživatel.");
        return false;
    }
    if (!writable(QStringLiteral("Záznam o připomínkách")))
        return false;
    return inTransaction([&] { return insertSent(db_, user, events, sent); });
}

bool Database::addWaitingReminder(
    const WaitingReminder& reminder, const QStringList& events, qint64 sent)
{
    if (reminder.user.isEmpty()) {
        lastError_ = QStringLiteral("Není zadán žádný uživatel.");
        return false;
    }
    if (!writable(QStringLiteral("Záznam o připomínkách")))
        return false;
    return inTransaction([&] {
        const int rc = insertSent(db_, reminder.user, events, sent);
        if (rc != SQLITE_DONE)
            return rc;
        Statement s(db_,
            "INSERT INTO reminders_waiting(user, due, summary, body)"
            " VALUES((SELECT id FROM users WHERE file = ?1), ?2, ?3, ?4)");
        return s.bind(1, reminder.user)
            .bind(2, reminder.due)
            .bind(3, reminder.summary)
            .bind(4, reminder.body)
            .run();
    });
}

QList<Database::WaitingReminder> Database::waitingReminders() const
{
    QList<WaitingReminder> waiting;
    if (db_ == nullptr || mode_ == Mode::Closed)
        return waiting;
    Statement s(db_,
        "SELECT w.id, u.file, w.due, w.summary, w.body FROM reminders_waiting w"
        " JOIN users u ON u.id = w.user ORDER BY w.due, w.id");
    while (s.step() == SQLITE_ROW)
        waiting.append({ s.integer(0), s.text(1), s.integer(2), s.text(3), s.text(4) });
    return waiting;
}

bool Database::removeWaitingReminders(const QList<qint64>& ids)
{
    if (!writable(QStringLiteral("Záznam o připomínkách")))
        return false;
    return inTransaction([&] {
        for (const qint64 id : ids) {
            Statement s(db_, "DELETE FROM reminders_waiting WHERE id = ?1");
            const int rc = s.bind(1, id).run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        return int(SQLITE_DONE);
    });
}

QList<Database::PublishedEvent> Database::publishedEvents(const QString& user) const
{
    QList<PublishedEvent> entries;
    if (db_ == nullptr || mode_ == Mode::Closed)
        return entries;
    Statement s(db_,
        "SELECT uid, calendar, href, etag, hash FROM publish_state"
        " WHERE user = (SELECT id FROM users WHERE file = ?1) ORDER BY uid");
    s.bind(1, user);
    while (s.step() == SQLITE_ROW)
        entries.append({ s.text(0), s.text(1), s.text(2), s.text(3), s.text(4) });
    return entries;
}

bool Database::updatePublishedEvents(
    const QString& user, const QList<PublishedEvent>& entries, const QStringList& removed)
{
    if (user.isEmpty()) {
        lastError_ = QStringLiteral("Není zadán žádný uživatel.");
        return false;
    }
    if (!writable(QStringLiteral("Stav zveřejnění")))
        return false;
    return inTransaction([&] {
        if (const int rc = addUser(db_, user); rc != SQLITE_DONE)
            return rc;
        for (const QString& uid : removed) {
            Statement s(db_,
                "DELETE FROM publish_state"
                " WHERE user = (SELECT id FROM users WHERE file = ?1) AND uid = ?2");
            const int rc = s.bind(1, user).bind(2, uid).run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        for (const PublishedEvent& e : entries) {
            Statement s(db_,
                "INSERT INTO publish_state(user, uid, calendar, href, etag, hash)"
                " VALUES((SELECT id FROM users WHERE file = ?1), ?2, ?3, ?4, ?5, ?6)"
                " ON CONFLICT(user, uid) DO UPDATE SET calendar = excluded.calendar,"
                " href = excluded.href, etag = excluded.etag, hash = excluded.hash");
            const int rc = s.bind(1, user)
                               .bind(2, e.uid)
                               .bind(3, e.calendar)
                               .bind(4, e.href)
                               .bind(5, e.etag)
                               .bind(6, e.hash)
                               .run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        return int(SQLITE_DONE);
    });
}

bool Database::clearPublishedEvents(const QString& user)
{
    if (!writable(QStringLiteral("Stav zveřejnění")))
        return false;
    return inTransaction([&] {
        Statement s(
            db_, "DELETE FROM publish_state WHERE user = (SELECT id FROM users WHERE file = ?1)");
        return s.bind(1, user).run();
    });
}

bool Database::writable(const QString& subject) const
{
    subject_ = subject;
    if (mode_ == Mode::ReadWrite && db_ != nullptr)
        return true;
    lastCause_ = mode_ == Mode::ReadOnly
        ? QStringLiteral("databáze %1 je otevřena jen pro čtení").arg(fileName())
        : QStringLiteral("databáze %1 není otevřena").arg(fileName());
    lastError_ = QStringLiteral("%1 nelze uložit: %2.").arg(subject, lastCause_);
    return false;
}

QString Database::subjectOfSetting(const QString& key)
{
    if (key.startsWith(QLatin1String("times.")))
        return QStringLiteral("Časy směn");
    if (key.startsWith(QLatin1String("reminders.")))
        return QStringLiteral("Nastavení připomínek");
    if (key.startsWith(QLatin1String("caldav.")))
        return QStringLiteral("Nastavení zveřejnění");
    if (key.startsWith(QLatin1String("file.")))
        return QStringLiteral("Nastavení souboru kalendáře");
    return QStringLiteral("Nastavení");
}

bool Database::inTransaction(const std::function<int()>& work)
{
    // The run's id goes into the file before its first change, not at the open: a start that
    // changes nothing syncs nothing. Without it (a full disk, say) the run's -wal carries the
    // file's old id, which is as sound.
    if (!marked_) {
        marked_ = true;
        markSession();
    }
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        rc = work();
        // Every transaction touches the session mark, so every -wal it leaves carries the id.
        if (rc == SQLITE_OK || rc == SQLITE_DONE)
            rc = exec("UPDATE session_mark SET serial = serial + 1");
        if (rc == SQLITE_OK || rc == SQLITE_DONE)
            rc = exec("COMMIT");
    }
    if (rc == SQLITE_OK || rc == SQLITE_DONE) {
        lastError_.clear();
        lastCause_.clear();
        return true;
    }
    const int code = sqlite3_extended_errcode(db_);
    const int systemErrno = sqlite3_system_errno(db_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    if (sqlite3_get_autocommit(db_) == 0)
        exec("ROLLBACK");
    lastCause_ = failureCause(code != SQLITE_OK ? code : rc, systemErrno, message);
    lastError_ = QStringLiteral("%1 se nepodařilo uložit: %2.").arg(subject_, lastCause_);
    // Another program's lock passes: the user may try again.
    if (((code != SQLITE_OK ? code : rc) & 0xff) == SQLITE_BUSY
        || ((code != SQLITE_OK ? code : rc) & 0xff) == SQLITE_LOCKED)
        lastError_ += QStringLiteral(" Zkuste to prosím znovu.");
    return false;
}

QString Database::failureCause(int rc, int systemErrno, const QString& message)
{
    if (systemErrno == ENOSPC || systemErrno == EDQUOT)
        rc = SQLITE_FULL;
    // A write the disk refused part way (a full disk, a size limit, a failing medium).
    if (rc == SQLITE_IOERR_WRITE)
        return QStringLiteral("zápis na disk selhal (je na něm dost místa?)");
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("na disku není dost místa");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("databázi %1 právě používá jiný program").arg(fileName());
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("do databáze %1 nelze zapisovat (je jen pro čtení)").arg(fileName());
    default:
        return QStringLiteral("chyba databáze: %1").arg(message);
    }
}

bool Database::setDayChange(const QString& user, const DayChange& change)
{
    if (user.isEmpty()) {
        lastError_ = QStringLiteral("Není vybrán žádný uživatel.");
        return false;
    }
    if (!change.date.isValid() || change.date.year() < 1900 || change.date.year() > 2099) {
        lastError_ = QStringLiteral("Měnit lze jen dny let 1900 až 2099.");
        return false;
    }
    if (change.kind < 1 || change.kind > 5) {
        lastError_ = QStringLiteral("Neznámý druh směny.");
        return false;
    }
    if (const QString problem = dayChangeNoteProblem(change.note); !problem.isEmpty()) {
        lastError_ = problem;
        return false;
    }
    if (!writable(QStringLiteral("Změnu směny")))
        return false;
    return inTransaction([&] {
        Statement user_(db_, "INSERT INTO users(file) VALUES(?1) ON CONFLICT(file) DO NOTHING");
        int rc = user_.bind(1, user).run();
        if (rc != SQLITE_DONE)
            return rc;
        Statement s(db_,
            "INSERT INTO day_changes(user, date, kind, note)"
            " SELECT id, ?2, ?3, ?4 FROM users WHERE file = ?1"
            " ON CONFLICT(user, date) DO UPDATE SET kind = excluded.kind, note = excluded.note");
        return s.bind(1, user)
            .bind(2, dateText(change.date))
            .bind(3, qint64(change.kind))
            .bind(4, change.note)
            .run();
    });
}

bool Database::clearDayChanges(const QString& user, const QList<QDate>& dates)
{
    if (!writable(QStringLiteral("Změnu směny")))
        return false;
    return inTransaction([&] {
        for (const QDate& date : dates) {
            Statement s(db_,
                "DELETE FROM day_changes"
                " WHERE user = (SELECT id FROM users WHERE file = ?1) AND date = ?2");
            const int rc = s.bind(1, user).bind(2, dateText(date)).run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        return int(SQLITE_OK);
    });
}

qint64 Database::beginUserOperation(UserOperation operation, const QString& from, const QString& to)
{
    subject_ = QStringLiteral("Změny uživatele v databázi");
    if (from.isEmpty() || (operation != UserOperation::Delete && to.isEmpty())) {
        lastCause_ = QStringLiteral("není zadán žádný uživatel");
        lastError_ = QStringLiteral("Není zadán žádný uživatel.");
        return NotRecorded;
    }
    lastError_.clear();
    lastCause_.clear();
    if (db_ == nullptr || mode_ == Mode::Closed) {
        // No database at all holds no rows; one that could not be opened may hold some.
        if (!path_.isEmpty() && exists(QFile::encodeName(path_))) {
            writable(subject_);
            return NotRecorded;
        }
        return NothingToRecord;
    }
    {
        // Neither user has anything stored: the flow needs nothing of the database.
        Statement s(db_,
            "SELECT (SELECT count(*) FROM users WHERE file = ?1 OR file = ?2)"
            " + (SELECT count(*) FROM overview_hidden WHERE hidden = ?1)");
        s.bind(1, from).bind(2, operation == UserOperation::Delete ? from : to);
        if (s.step() == SQLITE_ROW && s.integer(0) == 0)
            return NothingToRecord;
    }
    // Rows that cannot go with the flow: it must not go on without them.
    if (!writable(subject_))
        return NotRecorded;
    qint64 id = 0;
    const bool recorded = inTransaction([&] {
        Statement s(db_, "INSERT INTO user_operations(kind, source, target) VALUES(?1, ?2, ?3)");
        const int rc = s.bind(1, qint64(operation)).bind(2, from).bind(3, to).run();
        id = sqlite3_last_insert_rowid(db_);
        return rc;
    });
    return recorded ? id : NotRecorded;
}

bool Database::finishUserOperation(qint64 id)
{
    if (id <= 0)
        return true;
    if (!writable(QStringLiteral("Změny uživatele v databázi")))
        return false;
    return inTransaction([&] {
        int kind = 0;
        QString source;
        QString target;
        {
            Statement s(db_, "SELECT kind, source, target FROM user_operations WHERE id = ?1");
            const int rc = s.bind(1, id).step();
            if (rc == SQLITE_DONE)
                return int(SQLITE_OK); // finished or abandoned already
            if (rc != SQLITE_ROW)
                return rc;
            kind = int(s.integer(0));
            source = s.text(1);
            target = s.text(2);
        }
        // The target ends with exactly the source's rows; a vanished user of the same name
        // gives way to the user who now has the file.
        const char* const rename[] = {
            "DELETE FROM users WHERE file = ?2",
            "UPDATE users SET file = ?2 WHERE file = ?1",
            "DELETE FROM overview_hidden WHERE hidden = ?2",
            "UPDATE overview_hidden SET hidden = ?2 WHERE hidden = ?1",
        };
        const char* const copy[] = {
            "DELETE FROM users WHERE file = ?2",
            "INSERT INTO users(file) SELECT ?2 WHERE EXISTS (SELECT 1 FROM users WHERE file = ?1)",
            "INSERT INTO day_changes(user, date, kind, note)"
            " SELECT (SELECT id FROM users WHERE file = ?2), date, kind, note FROM day_changes"
            " WHERE user = (SELECT id FROM users WHERE file = ?1)",
            "INSERT INTO overview_hidden(user, hidden)"
            " SELECT (SELECT id FROM users WHERE file = ?2), hidden FROM overview_hidden"
            " WHERE user = (SELECT id FROM users WHERE file = ?1) AND hidden <> ?2",
            // A copy is a user of its own: no address, path or publishing state of the original.
            "INSERT INTO user_settings(user, key, value)"
            " SELECT (SELECT id FROM users WHERE file = ?2), key, value FROM user_settings"
            " WHERE user = (SELECT id FROM users WHERE file = ?1)"
            " AND key NOT LIKE 'caldav.%' AND key NOT LIKE 'file.%'",
        };
        const char* const remove[] = {
            "DELETE FROM users WHERE file = ?1",
            "DELETE FROM overview_hidden WHERE hidden = ?1",
        };
        QList<const char*> steps;
        switch (UserOperation(kind)) {
        case UserOperation::Rename:
            steps = { std::begin(rename), std::end(rename) };
            break;
        case UserOperation::Copy:
            steps = { std::begin(copy), std::end(copy) };
            break;
        case UserOperation::Delete:
            steps = { std::begin(remove), std::end(remove) };
            break;
        }
        for (const char* sql : std::as_const(steps)) {
            Statement s(db_, sql);
            s.bind(1, source);
            if (s.parameterCount() > 1)
                s.bind(2, target);
            const int rc = s.run();
            if (rc != SQLITE_DONE)
                return rc;
        }
        Statement done(db_, "DELETE FROM user_operations WHERE id = ?1");
        return done.bind(1, id).run();
    });
}

bool Database::abandonUserOperation(qint64 id)
{
    if (id <= 0)
        return true;
    if (!writable(QStringLiteral("Změny uživatele v databázi")))
        return false;
    return inTransaction([&] {
        Statement s(db_, "DELETE FROM user_operations WHERE id = ?1");
        return s.bind(1, id).run();
    });
}

void Database::recoverUserOperations(const std::function<bool(const QString& user)>& userFileExists)
{
    if (mode_ != Mode::ReadWrite || db_ == nullptr)
        return;
    struct Pending {
        qint64 id;
        UserOperation operation;
        QString source, target;
    };
    QList<Pending> pending;
    {
        Statement s(db_, "SELECT id, kind, source, target FROM user_operations ORDER BY id");
        while (s.step() == SQLITE_ROW)
            pending.append({ s.integer(0), UserOperation(s.integer(1)), s.text(2), s.text(3) });
    }
    // The files tell how far the flow came: finish what they show done, undo the rest.
    for (const Pending& p : std::as_const(pending)) {
        bool done = false;
        switch (p.operation) {
        case UserOperation::Rename:
            done = !userFileExists(p.source) && userFileExists(p.target);
            break;
        case UserOperation::Copy:
            done = userFileExists(p.target);
            break;
        case UserOperation::Delete:
            done = !userFileExists(p.source);
            break;
        }
        if (done)
            finishUserOperation(p.id);
        else
            abandonUserOperation(p.id);
    }
}
