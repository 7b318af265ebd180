// The database file as the program opens it at start: whatever lies in lomvida.db, either it
// opens as ours, or the user is told, the file is moved aside and a fresh database works;
// a newer version is only read. Never a crash.
// An input starting with 0xFF is a list of damages to a real database of ours: groups of three
// bytes, a 16-bit offset (little-endian) and a byte XORed there; a last single byte cuts the
// file to that many 512-byte blocks. An input starting with 0xFE puts a side file beside a
// database of ours that a crash left with its -wal: the next byte picks which (-wal, -shm,
// -journal; with 4 added, the rest damages the crash's own -wal as above, else the rest is the
// side file). Any other input is the file itself.
#include "FuzzCheck.h"
#include "store/Database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const QString user = QStringLiteral("Jan.da3");

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A database of ours with a few rows and a pending user flow, as the program leaves it.
const QByteArray& realDatabase()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        {
            Database db;
            db.open(dir.path());
            for (int d = 0; d < 60; ++d)
                db.setDayChange(user, { QDate(2026, 1, 1).addDays(d * 3), d % 5 + 1,
                                          QStringLiteral("poznámka %1").arg(d) });
            db.setDayChange(QStringLiteral("Eva.da3"), { QDate(2026, 5, 1), 5, {} });
            db.beginUserOperation(Database::UserOperation::Rename, user, QStringLiteral("Petr.da3"));
        }
        QFile file(dir.filePath(Database::fileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// A database of ours and its -wal as a killed program leaves them: one more change in the -wal.
const std::pair<QByteArray, QByteArray>& crashLeft()
{
    static const std::pair<QByteArray, QByteArray> files = [] {
        QTemporaryDir dir;
        {
            QFile file(dir.filePath(Database::fileName()));
            if (file.open(QIODevice::WriteOnly))
                file.write(realDatabase());
        }
        Database db;
        db.open(dir.path());
        db.setDayChange(user, { QDate(2026, 12, 24), 2, QStringLiteral("z -wal") });
        const auto read = [&dir](const QString& suffix) {
            QFile file(dir.filePath(Database::fileName() + suffix));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        return std::pair { read({}), read(QStringLiteral("-wal")) };
    }();
    return files;
}

QByteArray damaged(QByteArray bytes, const uint8_t* data, size_t size)
{
    size_t i = 1;
    for (; i + 3 <= size; i += 3) {
        const qsizetype offset = qsizetype(data[i] | (data[i + 1] << 8));
        if (offset < bytes.size())
            bytes[offset] = char(bytes[offset] ^ data[i + 2]);
    }
    if (i < size)
        bytes.truncate(qsizetype(data[i]) * 512);
    return bytes;
}

QStringList asideFiles(const QString& path)
{
    return QDir(path).entryList({ QStringLiteral("lomvida.db.poskozena-*") },
        QDir::AllEntries | QDir::Hidden | QDir::System);
}

void clear(const QString& path)
{
    const QStringList names
        = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        CHECK(QFile::remove(path + QLatin1Char('/') + name));
}

// A fresh or our own database takes, shows and clears a change.
void works(Database& db)
{
    CHECK(db.mode() == Database::Mode::ReadWrite);
    const QDate day(2030, 7, 1);
    CHECK(db.setDayChange(user, { day, 3, QStringLiteral("fuzz") }));
    const QList<DayChange> changes = db.dayChanges(user, day, day);
    CHECK(changes.size() == 1 && changes.first().kind == 3 && changes.first().note == u"fuzz");
    CHECK(db.clearDayChanges(user, { day }));
    CHECK(db.dayChanges(user, day, day).isEmpty());
    for (const DayChange& change : db.dayChanges(user, QDate(1900, 1, 1), QDate(2099, 12, 31)))
        CHECK(change.date.isValid() && change.kind >= 1 && change.kind <= 5);
}

// A side file beside the crash's database: either it is judged the file's own and the
// database opens with it, or it lies aside with its bytes beside a copy of the file as it lay.
int withSideFile(const uint8_t* data, size_t size)
{
    const char* const suffixes[] = { "-wal", "-shm", "-journal" };
    const QString suffix = QString::fromLatin1(suffixes[size > 1 ? (data[1] & 3) % 3 : 0]);
    const bool fromWal = size > 1 && (data[1] & 4) != 0;
    const QByteArray side = fromWal
        ? damaged(crashLeft().second, data + 1, size - 1)
        : QByteArray(reinterpret_cast<const char*>(data) + std::min<size_t>(size, 2),
            qsizetype(size - std::min<size_t>(size, 2)));
    const QString path = folder().path();
    clear(path);
    const QString main = path + QLatin1Char('/') + Database::fileName();
    for (const auto& [name, bytes] :
        { std::pair { main, crashLeft().first }, { main + suffix, side } }) {
        QFile file(name);
        CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    Database db;
    const QString message = db.open(path);
    CHECK(db.mode() == Database::Mode::ReadWrite);
    const QStringList aside = asideFiles(path);
    if (message.isEmpty()) {
        CHECK(aside.isEmpty());
    } else {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        // Kept whole: the side file, and the database as it lay with it (or moved as damaged).
        CHECK(aside.size() >= 2);
        QFile kept(path + QLatin1Char('/') + aside.first() + suffix);
        CHECK(kept.open(QIODevice::ReadOnly) && kept.readAll() == side);
        QFile file(path + QLatin1Char('/') + aside.first());
        CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == crashLeft().first);
    }
    works(db);
    db.close();
    for (const char* s : suffixes)
        CHECK(!QFile::exists(main + QLatin1String(s)));
    CHECK(db.open(path).isEmpty());
    works(db);
    return 0;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 0xFE)
        return withSideFile(data, size);
    const QByteArray bytes = size > 0 && data[0] == 0xFF
        ? damaged(realDatabase(), data, size)
        : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = folder().path();
    clear(path);
    {
        QFile file(path + QLatin1Char('/') + Database::fileName());
        CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    Database db;
    const QString message = db.open(path);
    if (db.mode() == Database::Mode::Closed) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        // Only a file that a newer version says is its own, with tables this version does
        // not know, stays closed: said so, never moved or written.
        CHECK(message.contains(QStringLiteral("novější verze")));
        CHECK(asideFiles(path).isEmpty());
        QFile file(path + QLatin1Char('/') + Database::fileName());
        CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
        return 0;
    }
    // Otherwise never left without a database in a folder that can be written.
    if (db.mode() == Database::Mode::ReadOnly) {
        // A newer version: read, never moved or written.
        CHECK(message.contains(QStringLiteral("novější verze")));
        CHECK(asideFiles(path).isEmpty());
        CHECK(!db.setDayChange(user, { QDate(2030, 7, 1), 3, {} }));
        db.close();
        QFile file(path + QLatin1Char('/') + Database::fileName());
        CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
        return 0;
    }
    if (message.isEmpty()) {
        CHECK(asideFiles(path).isEmpty());
    } else {
        CHECK(message.contains(QStringLiteral("prázdnou databází")));
        const QStringList aside = asideFiles(path);
        CHECK(aside.size() == 1);
        QFile file(path + QLatin1Char('/') + aside.first());
        CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
    }
    works(db);
    // A flow's intent left behind is settled by the files, whatever it holds.
    db.recoverUserOperations([](const QString& name) { return name.size() % 2 == 0; });
    works(db);
    db.close();
    // The next start finds it in order.
    CHECK(db.open(path).isEmpty());
    works(db);
    return 0;
}
