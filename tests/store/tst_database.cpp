/*
 * Tests a SQLite-backed store of per-user day changes, hidden overview rows, settings, published
 * events and pending user operations, on real files in temporary folders. Each test first prepares
 * the folder, with a hand-written version-1 schema, raw byte edits, links, FIFOs or side files
 * taken from a connection that never closed. It then opens Database and checks the returned
 * message, the mode (ReadWrite, ReadOnly or Closed), what reads back and what lies in the folder
 * afterwards. crashLeft rebuilds the files a killed program leaves, and runUnprivileged reruns a
 * row in a child without root, which main demotes before Qt starts.
 */
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/FileSizeLimit.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The database of additions against real SQLite files in a temporary folder.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseIsDurable();
    void dayChangesRoundTrip();
    void refusesBadChanges_data();
    void refusesBadChanges();
    void migratesFromEveryOlderVersion_data();
    void migratesFromEveryOlderVersion();
    void writtenOutSchemaIsTheMigrations();
    void movesAsideWhatIsNotOurs_data();
    void movesAsideWhatIsNotOurs();
    void sideFilesAreJudgedWithTheFile_data();
    void sideFilesAreJudgedWithTheFile();
    void newerSchemaIsOnlyRead();
    void readOnlyCommandsChangeNothing_data();
    void readOnlyCommandsChangeNothing();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void writeErrorsInCzech();
    void writeErrorsNameWhatWasStored_data();
    void writeErrorsNameWhatWasStored();
    void publishedEvents();
    void userOperations_data();
    void userOperations();
    void recoveryFollowsTheFiles_data();
    void recoveryFollowsTheFiles();
};

namespace {
// User keys are file names compared with their letter case: dayChangesRoundTrip stores "Jan.DA3"
// as a user apart from this one.
const QString jan = QStringLiteral("Jan.da3");
const QString eva = QStringLiteral("Eva.da3");

// The first schema as it was shipped, written out here independently of the store, with a
// few rows: later versions migrate from this file.
bool writeVersion1(const QString& path)
{
    RawSqlite db(path);
    // user_version 1 is the version the migrations start from, and the application id matches the
    // one a fresh database carries in newDatabaseIsDurable. The rows give jan (id 1) two changes
    // and eva (id 2) one, the counts migratesFromEveryOlderVersion expects.
    return db.exec("PRAGMA journal_mode = WAL;"
                   "BEGIN;"
                   "CREATE TABLE users(id INTEGER PRIMARY KEY, file TEXT NOT NULL UNIQUE);"
                   "CREATE TABLE day_changes("
                   "  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                   "  date TEXT NOT NULL CHECK(length(date) = 10),"
                   "  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 5),"
                   "  note TEXT NOT NULL DEFAULT '',"
                   "  PRIMARY KEY(user, date)) WITHOUT ROWID;"
                   "CREATE TABLE user_operations(id INTEGER PRIMARY KEY,"
                   "  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 3),"
                   "  source TEXT NOT NULL, target TEXT NOT NULL DEFAULT '');"
                   "INSERT INTO users(id, file) VALUES(1, 'Jan.da3'), (2, 'Eva.da3');"
                   "INSERT INTO day_changes VALUES(1, '2026-03-02', 5, 'výměna s Petrem'),"
                   "  (1, '2026-03-09', 2, ''), (2, '2026-12-24', 1, 'navíc');"
                   "PRAGMA application_id = 1280136772;"
                   "PRAGMA user_version = 1;"
                   "COMMIT;");
}

QStringList describe(const QList<DayChange>& changes)
{
    QStringList out;
    // Each change becomes "date kind note". An empty note still leaves the separating blank, so
    // {2026-03-09, 2, ""} reads "2026-03-09 2 ", as the expected lists spell it.
    for (const DayChange& c : changes)
        out.append(c.date.toString(Qt::ISODate) + u' ' + QString::number(c.kind) + u' ' + c.note);
    return out;
}

QList<DayChange> all(const Database& db, const QString& user)
{
    // The bounds are the first and last days setDayChange accepts (refusesBadChanges rejects 1899
    // and 2100), so this returns every row of the user.
    return db.dayChanges(user, QDate(1900, 1, 1), QDate(2099, 12, 31));
}

// What lies in a folder: names with a letter for the kind (l link, d folder, p FIFO, f file).
QStringList entries(const QString& folder)
{
    QStringList out;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        struct stat st { };
        ::lstat(QFile::encodeName(folder + u'/' + name).constData(), &st);
        // lstat describes a link itself rather than its target, so a link shows as l even when it
        // dangles. Any other type, such as a device node, and a path lstat cannot read (st stays
        // zeroed) fall through to f.
        const char kind = S_ISLNK(st.st_mode) ? 'l'
            : S_ISDIR(st.st_mode)             ? 'd'
            : S_ISFIFO(st.st_mode)            ? 'p'
                                              : 'f';
        out.append(QString(QLatin1Char(kind)) + u' ' + name);
    }
    return out;
}

// The name a damaged file was moved to, or empty.
QString asideIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(
        { QStringLiteral("lomvida.db.poskozena-*") }, QDir::AllEntries | QDir::System);
    for (const QString& name : names) {
        // A moved-aside database may carry its -wal, -shm or -journal under the same new name plus
        // the suffix. Skipping those leaves the name of the main file.
        if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm"))
            && !name.endsWith(QLatin1String("-journal")))
            return name;
    }
    return {};
}

// The files a killed program leaves: lomvida.db, its -wal and -shm, taken while the database
// is open after `work` (the program's close would checkpoint and remove them).
QMap<QString, QByteArray> crashLeft(
    const QString& folder, const std::function<void(Database&)>& work)
{
    // The Database lives only in the inner scope. The files are read while it is still open, its
    // destruction at the closing brace closes it, and writing the saved bytes back afterwards
    // restores what a kill would have left. Keys are bare names such as "lomvida.db-wal".
    QMap<QString, QByteArray> files;
    {
        Database db;
        db.open(folder);
        work(db);
        for (const char* side : { "", "-wal", "-shm" })
            files.insert(QStringLiteral("lomvida.db") + side,
                Fixture::readFile(folder + QStringLiteral("/lomvida.db") + side));
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        Fixture::writeFile(folder + u'/' + it.key(), it.value());
    return files;
}

// As root no permission keeps a folder from being written: such cases run again in a child
// that runs as nobody. True when this process is the one to check them.
bool runUnprivileged(const char* function, QString* failure)
{
    // Without root, permissions hold, so the caller runs the test body itself.
    if (::geteuid() != 0)
        return true;
    // The child's argument is "function:tag" for a data-driven test, so the child runs only this
    // one row.
    QString test = QString::fromLatin1(function);
    if (const char* tag = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromUtf8(tag);
    QTemporaryDir home;
    // 0x7777 sets every read, write and execute flag, so the unprivileged child can create its
    // temporary folders here. TMPDIR below points QTemporaryDir in the child at this folder.
    QFile::setPermissions(home.path(), QFile::Permissions(0x7777));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOMVIDA_TEST_UNPRIVILEGED"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { test });
    // The child gets two minutes. A timeout, or an abnormal or non-zero exit, becomes the failure
    // text, and a failed run appends the child's merged output.
    if (!child.waitForFinished(120000))
        *failure = QStringLiteral("the unprivileged run did not end");
    else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        *failure = QStringLiteral("the unprivileged run failed:\n")
            + QString::fromLocal8Bit(child.readAll());
    // As root this always returns false, so the caller only reports the child's outcome and skips
    // its own body.
    return false;
}
}

void TestDatabase::newDatabaseIsDurable()
{
    QTemporaryDir dir;
    Database db;
    // An empty message from open means nothing had to be reported. The file is created as
    // lomvida.db in the given folder.
    QCOMPARE(db.open(dir.path()), QString());
    QCOMPARE(db.mode(), Database::Mode::ReadWrite);
    QCOMPARE(db.path(), dir.filePath("lomvida.db"));
    const Database::Durability d = db.durability();
    QCOMPARE(d.journalMode, QStringLiteral("wal"));
    QCOMPARE(d.synchronous, 2); // FULL
    QVERIFY(d.foreignKeys);
    // A busy writer must be waited for at least a second. writeErrorsInCzech needs this wait to
    // end, so that a held lock turns into an error.
    QVERIFY(d.busyTimeoutMs >= 1000);

    // A second connection, opened while db is still open, reads the values stored in the file
    // itself. This shows that the application id, the schema version and WAL mode persist in the
    // file.
    RawSqlite raw(db.path(), true);
    QCOMPARE(raw.value("PRAGMA application_id"), QStringLiteral("1280136772"));
    QCOMPARE(raw.value("PRAGMA user_version"), QString::number(Database::SchemaVersion));
    QCOMPARE(raw.value("PRAGMA journal_mode"), QStringLiteral("wal"));
}

void TestDatabase::dayChangesRoundTrip()
{
    QTemporaryDir dir;
    {
        Database db;
        QCOMPARE(db.open(dir.path()), QString());
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 9), 2, {} }));
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 2), 4, QStringLiteral("za Petra") }));
        // The same date again replaces the change.
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 2), 5, QStringLiteral("výměna s Petrem") }));
        QVERIFY(db.setDayChange(eva, { QDate(2026, 3, 2), 1, {} }));
        // A name whose letter case differs is another file, another user.
        QVERIFY(db.setDayChange(QStringLiteral("Jan.DA3"), { QDate(2026, 3, 3), 3, {} }));
        // The first and last days of the allowed range are accepted, and so is a note of exactly
        // 40 characters; refusesBadChanges refuses 41.
        QVERIFY(db.setDayChange(jan, { QDate(1900, 1, 1), 1, {} }));
        QVERIFY(db.setDayChange(jan, { QDate(2099, 12, 31), 1, QString(40, u'ř') }));
        QCOMPARE(db.lastError(), QString());
    }
    // The first Database closed at the brace above, so every read below comes from what it stored
    // on disk.
    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    QCOMPARE(describe(db.dayChanges(jan, QDate(2026, 1, 1), QDate(2026, 12, 31))),
        (QStringList { "2026-03-02 5 výměna s Petrem", "2026-03-09 2 " }));
    // Both ends are inclusive: 3 March to 9 March includes the 9 March row, excludes 2 March, and
    // leaves out the 3 March row stored under "Jan.DA3".
    QCOMPARE(describe(db.dayChanges(jan, QDate(2026, 3, 3), QDate(2026, 3, 9))),
        QStringList { "2026-03-09 2 " });
    QCOMPARE(describe(all(db, eva)), QStringList { "2026-03-02 1 " });
    QCOMPARE(all(db, QStringLiteral("Jan.DA3")).size(), 1);
    // jan has four rows: 2 March, 9 March, 1 January 1900 and 31 December 2099.
    QCOMPARE(all(db, jan).size(), 4);
    QVERIFY(all(db, QStringLiteral("Nikdo.da3")).isEmpty());

    // A date without a row, such as 7 July, does not make the clear fail. Only jan's 2 March row
    // goes, and eva's row on the same date stays.
    QVERIFY(db.clearDayChanges(jan, { QDate(2026, 3, 2), QDate(2026, 7, 7) }));
    QCOMPARE(describe(db.dayChanges(jan, QDate(2026, 1, 1), QDate(2026, 12, 31))),
        QStringList { "2026-03-09 2 " });
    QCOMPARE(all(db, eva).size(), 1);
}

void TestDatabase::refusesBadChanges_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("error");

    const QDate day(2026, 5, 4);
    // Every control character below, whether C0, DEL or C1, yields the same message, and so does
    // each direction-changing code point that the loop adds.
    const QString control = QStringLiteral("Poznámka nesmí obsahovat řídicí znaky.");
    const QString bidi = QStringLiteral("Poznámka nesmí obsahovat znaky, které mění směr textu.");
    QTest::newRow("line feed") << jan << day << 1 << "a\nb" << control;
    QTest::newRow("tab") << jan << day << 1 << "a\tb" << control;
    QTest::newRow("NUL") << jan << day << 1 << QString(QChar(0)) << control;
    QTest::newRow("DEL") << jan << day << 1 << "a\x7f" << control;
    QTest::newRow("C1 control") << jan << day << 1 << QString(QChar(0x85)) << control;
    // Seven direction-control code points, each appended to "abc" so that a trailing one is caught
    // too. addRow puts the code point into the row name, for example "bidi U+200E".
    for (const char16_t c : { 0x200E, 0x200F, 0x202A, 0x202E, 0x2066, 0x2069, 0x061C })
        QTest::addRow("bidi U+%04X", unsigned(c))
            << jan << day << 1 << QStringLiteral("abc") + QChar(c) << bidi;
    QTest::newRow("41 characters")
        << jan << day << 1 << QString(41, u'x') << "Poznámka může mít nejvýše 40 znaků.";
    // An unpaired high surrogate is not valid UTF-16 text and gets its own message.
    QTest::newRow("lone surrogate")
        << jan << day << 1 << QString(QChar(0xD800)) << "Poznámka obsahuje neplatný znak.";
    const QString years = QStringLiteral("Měnit lze jen dny let 1900 až 2099.");
    QTest::newRow("1899") << jan << QDate(1899, 12, 31) << 1 << "" << years;
    QTest::newRow("2100") << jan << QDate(2100, 1, 1) << 1 << "" << years;
    // An invalid QDate is refused with the same message as a date outside the allowed years.
    QTest::newRow("no date") << jan << QDate() << 1 << "" << years;
    // Kinds run from 1 to 5, as in the version-1 CHECK constraint, so 0 and 6 are the nearest
    // values outside.
    QTest::newRow("kind 0") << jan << day << 0 << ""
                            << "Neznámý druh směny.";
    QTest::newRow("kind 6") << jan << day << 6 << ""
                            << "Neznámý druh směny.";
    QTest::newRow("no user") << QString() << day << 1 << ""
                             << "Není vybrán žádný uživatel.";
}

void TestDatabase::refusesBadChanges()
{
    QFETCH(QString, user);
    QFETCH(QDate, date);
    QFETCH(int, kind);
    QFETCH(QString, note);
    QFETCH(QString, error);
    QTemporaryDir dir;
    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    // A change stored on the same day as the refused ones proves that a refusal leaves the
    // existing row untouched.
    QVERIFY(db.setDayChange(jan, { QDate(2026, 5, 4), 3, QStringLiteral("stará") }));
    // Note rows also go through dayChangeNoteProblem directly, so setDayChange must report the
    // same text as the standalone check.
    if (error.startsWith(u"Poznámka"))
        QCOMPARE(dayChangeNoteProblem(note), error);
    QVERIFY(!db.setDayChange(user, { date, kind, note }));
    QCOMPARE(db.lastError(), error);
    // Nothing was stored, the change before stays.
    QCOMPARE(describe(all(db, jan)), QStringList { "2026-05-04 3 stará" });
    // The "no user" row must not leave a row under an empty name either.
    QVERIFY(all(db, QString()).isEmpty());
}

void TestDatabase::migratesFromEveryOlderVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("janRows");
    // Version 0: no file yet, or an empty one (what a crash at the creation can leave).
    QTest::newRow("0, no file") << -1 << QStringList();
    QTest::newRow("0, empty file") << 0 << QStringList();
    QTest::newRow("1") << 1 << QStringList { "2026-03-02 5 výměna s Petrem", "2026-03-09 2 " };
}

void TestDatabase::migratesFromEveryOlderVersion()
{
    QFETCH(int, version);
    QFETCH(QStringList, janRows);
    QTemporaryDir dir;
    const QString path = dir.filePath("lomvida.db");
    // -1 writes nothing, 0 writes an empty file and 1 writes the hand-written first schema. Each
    // must open without a message and in ReadWrite mode.
    if (version == 0)
        QVERIFY(Fixture::writeFile(path, {}));
    if (version == 1)
        QVERIFY(writeVersion1(path));

    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    QCOMPARE(db.mode(), Database::Mode::ReadWrite);
    QCOMPARE(describe(all(db, jan)), janRows);
    // eva exists only in the version-1 fixture, where she has one row.
    QCOMPARE(all(db, eva).size(), version == 1 ? 1 : 0);
    QVERIFY(db.setDayChange(jan, { QDate(2027, 1, 1), 4, {} }));
    QCOMPARE(all(db, jan).size(), janRows.size() + 1);
    // What version 2 added: the users hidden in the month overview.
    QCOMPARE(db.hiddenInOverview(eva), QStringList());
    // The hidden list keeps its order and may name users with no rows, such as Petr.da3. Setting
    // it leaves eva's day changes alone, as checked two lines on.
    QVERIFY(db.setHiddenInOverview(eva, { jan, QStringLiteral("Petr.da3") }));
    QCOMPARE(db.hiddenInOverview(eva), (QStringList { jan, QStringLiteral("Petr.da3") }));
    QCOMPARE(all(db, eva).size(), version == 1 ? 1 : 0);
    // What version 3 added: per-user settings; an empty value removes the key.
    QVERIFY(db.setUserSettings(jan, { { "times.1", "06:00" }, { "times.10", "x" } }));
    QCOMPARE(db.userSetting(jan, "times.1"), QStringLiteral("06:00"));
    QVERIFY(db.setUserSettings(jan, { { "times.1", "22:00" }, { "times.10", "" } }));
    // The second call overwrote times.1 and removed times.10 through its empty value. The prefix
    // argument limits the result to keys starting with "times.".
    QCOMPARE(db.userSettings(jan, "times."), (QHash<QString, QString> { { "times.1", "22:00" } }));
    QCOMPARE(db.userSettings(eva), (QHash<QString, QString> {}));
    // No migration moved the file aside.
    QVERIFY(asideIn(dir.path()).isEmpty());
    db.close();

    // Read back after close, the file must carry the current version, keep the application id and
    // pass the integrity check. foreign_key_check returns no rows, which value gives as an empty
    // string.
    RawSqlite raw(path, true);
    QCOMPARE(raw.value("PRAGMA user_version"), QString::number(Database::SchemaVersion));
    QCOMPARE(raw.value("PRAGMA application_id"), QStringLiteral("1280136772"));
    QCOMPARE(raw.value("PRAGMA integrity_check"), QStringLiteral("ok"));
    QCOMPARE(raw.value("PRAGMA foreign_key_check"), QString());
}

void TestDatabase::writtenOutSchemaIsTheMigrations()
{
    // The open checks a file of this version against a schema written out in the code; a new
    // migration without it written out anew would move every user's file aside.
    const QList<QByteArray> written = Database::schemaOf(Database::SchemaVersion);
    // Requiring more than one statement rules out both forms being empty and so trivially equal.
    QVERIFY(written.size() > 1);
    QCOMPARE(written, Database::schemaOf(Database::SchemaVersion, true));
    // Version 1, where the migrations start, must also agree in both forms.
    QCOMPARE(Database::schemaOf(1), Database::schemaOf(1, true));
}

void TestDatabase::movesAsideWhatIsNotOurs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("leftAside"); // what the moved-aside name is: l, d, p, f
    // Three reasons appear in these rows: not a regular file, damaged, and not belonging to this
    // program. The last is used only for a valid SQLite file without this program's identity.
    const QString notFile = QStringLiteral("není obyčejný soubor");
    const QString damaged = QStringLiteral("je poškozený");
    QTest::newRow("link to a regular file") << "link" << notFile << "l";
    QTest::newRow("dangling link") << "dangling" << notFile << "l";
    QTest::newRow("folder") << "folder" << notFile << "d";
    QTest::newRow("FIFO") << "fifo" << notFile << "p";
    QTest::newRow("garbage") << "garbage" << damaged << "f";
    QTest::newRow("one byte") << "onebyte" << damaged << "f";
    QTest::newRow("too short for a header") << "short" << damaged << "f";
    // The version field hit along with the rest of the header: no newer version, damage.
    QTest::newRow("damaged header, a newer version in it") << "newerheader" << damaged << "f";
    QTest::newRow("header only") << "header" << damaged << "f";
    // A fuzz finding: a write version SQLite only reads; every change would then be refused.
    QTest::newRow("file format only to read") << "readonlyformat" << damaged << "f";
    QTest::newRow("truncated copy") << "truncated" << damaged << "f";
    QTest::newRow("overwritten page") << "overwritten" << damaged << "f";
    QTest::newRow("empty file beside a -wal") << "emptywithwal" << damaged << "f";
    QTest::newRow("another program's database") << "foreign"
                                                << "nepatří programu Lomvida"
                                                << "f";
    QTest::newRow("ours without its tables") << "tablesgone" << damaged << "f";
    // One byte of a table's definition hit: it still parses, as a table without its key.
    QTest::newRow("definition damaged, still readable") << "definition" << damaged << "f";
    // A key in a unique index hit, its table intact: every page reads well, the index lies.
    QTest::newRow("index out of step with its table") << "index" << damaged << "f";
    // Nothing in it but a first page whose free space is wrong: it reads, the first write fails.
    QTest::newRow("empty, its first page broken") << "brokenempty" << damaged << "f";
}

void TestDatabase::movesAsideWhatIsNotOurs()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, leftAside);
    QTemporaryDir dir;
    // The database folder is a subfolder, so outside.db lies beyond it. A link can then point out
    // of the folder, and the test can check that its target is left alone.
    const QString data = dir.filePath("Data");
    QVERIFY(QDir().mkpath(data));
    const QString path = data + "/lomvida.db";
    const QString outside = dir.filePath("outside.db");
    // A user file beside the database that must come through every repair unchanged, byte for
    // byte.
    QVERIFY(Fixture::writeFile(data + "/Jan.da3", QByteArray(1900, 'j')));

    // A real database of ours with enough rows to span several pages.
    auto realDatabase = [](const QString& folder) {
        Database db;
        db.open(folder);
        // 400 days with 30-character notes make the file span several 4096-byte pages, which the
        // truncated and overwritten cases need.
        for (int d = 0; d < 400; ++d)
            db.setDayChange(jan, { QDate(2026, 1, 1).addDays(d), d % 5 + 1, QString(30, u'n') });
        db.close();
        return Fixture::readFile(folder + "/lomvida.db");
    };

    QByteArray outsideBytes;
    if (kind == "link" || kind == "dangling") {
        // The link case points at a real version-1 database whose bytes are saved for a later
        // comparison. The dangling case points at outside.db, which is never created.
        if (kind == "link") {
            QVERIFY(writeVersion1(outside));
            outsideBytes = Fixture::readFile(outside);
        }
        QVERIFY(QFile::link(outside, path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "garbage") {
        QVERIFY(Fixture::writeFile(path, QByteArray(8192, 'g')));
    } else if (kind == "onebyte") {
        QVERIFY(Fixture::writeFile(path, "x"));
    } else if (kind == "short") {
        // Only the 16-byte SQLite magic string, with nothing after it.
        QVERIFY(Fixture::writeFile(path, QByteArray("SQLite format 3\0", 16)));
    } else if (kind == "newerheader") {
        QTemporaryDir other;
        QByteArray bytes = realDatabase(other.path());
        Fixture::putRaw(bytes, 60, QByteArray::fromHex("00000063")); // user_version 99
        Fixture::putRaw(bytes, 32, QByteArray::fromHex("0000000200000007")); // freelist
        QVERIFY(Fixture::writeFile(path, bytes));
    } else if (kind == "readonlyformat") {
        QTemporaryDir other;
        QByteArray bytes = realDatabase(other.path());
        Fixture::putRaw(bytes, 18, QByteArray::fromHex("03"));
        QVERIFY(Fixture::writeFile(path, bytes));
    } else if (kind == "header") {
        // The 16-byte magic string followed by 84 bytes of 0xff gives a full 100-byte header whose
        // fields are all nonsense.
        QVERIFY(
            Fixture::writeFile(path, QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\xff')));
    } else if (kind == "truncated" || kind == "overwritten") {
        QTemporaryDir other;
        QByteArray bytes = realDatabase(other.path());
        QVERIFY(bytes.size() > 4 * 4096);
        // Cut to half its size plus 100 bytes, the file ends in the middle of a page. The other
        // case fills the fourth page, at offset 12288, with one repeated byte.
        if (kind == "truncated")
            bytes.truncate(bytes.size() / 2 + 100);
        else
            bytes.replace(3 * 4096, 4096, QByteArray(4096, '\x5a'));
        QVERIFY(Fixture::writeFile(path, bytes));
    } else if (kind == "emptywithwal") {
        QVERIFY(Fixture::writeFile(path, {}));
        // An empty main file with a 64-byte -wal. The -wal must later lie beside the moved-aside
        // name with the same bytes.
        QVERIFY(Fixture::writeFile(path + "-wal", QByteArray(64, 'w')));
    } else if (kind == "foreign") {
        RawSqlite raw(path);
        // A valid SQLite file with none of this program's tables and no application id set, which
        // must be told apart from damage.
        QVERIFY(raw.exec("CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x');"));
    } else if (kind == "tablesgone") {
        QVERIFY(writeVersion1(path));
        RawSqlite raw(path);
        // The file keeps the application id and version 1 but loses day_changes, and the row
        // expects it to count as damaged rather than foreign.
        QVERIFY(raw.exec("PRAGMA foreign_keys = OFF; DROP TABLE day_changes;"));
    } else if (kind == "index") {
        QVERIFY(writeVersion1(path));
        QByteArray bytes = Fixture::readFile(path);
        // The users' table comes first in the file, the index of their names after it.
        const qsizetype inTable = bytes.indexOf("Eva.da3");
        const qsizetype inIndex = bytes.lastIndexOf("Eva.da3");
        QVERIFY(inTable > 0 && inIndex > inTable);
        bytes[inIndex + 5] = 'b';
        QVERIFY(Fixture::writeFile(path, bytes));
    } else if (kind == "brokenempty") {
        {
            RawSqlite raw(path);
            // A 512-byte page size and a table created, dropped and vacuumed away leave a database
            // of exactly one empty page, as the size check confirms.
            QVERIFY(raw.exec("PRAGMA page_size = 512; CREATE TABLE t(x); DROP TABLE t; VACUUM;"));
        }
        QByteArray bytes = Fixture::readFile(path);
        QCOMPARE(bytes.size(), 512);
        bytes[105] = bytes[106] = '\0'; // where its cell content starts
        QVERIFY(Fixture::writeFile(path, bytes));
    } else if (kind == "definition") {
        QVERIFY(writeVersion1(path));
        QByteArray bytes = Fixture::readFile(path);
        const qsizetype at = bytes.indexOf("id INTEGER PRIMARY KEY, file");
        QVERIFY(at > 0);
        // Offset 11 of the matched text is the P of PRIMARY, so the stored definition no longer
        // reads PRIMARY KEY.
        bytes[at + 11] = '\xb5';
        QVERIFY(Fixture::writeFile(path, bytes));
    }

    Database db;
    const QString message = db.open(data);
    // The message must name the file in native separators, give the reason and announce a new
    // empty database. It must also name the aside file, which is checked below.
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)) && message.contains(reason)
            && message.contains(QStringLiteral("prázdnou databází")),
        qPrintable(message));
    QCOMPARE(db.mode(), Database::Mode::ReadWrite);
    const QString aside = asideIn(data);
    QVERIFY2(!aside.isEmpty(), qPrintable(entries(data).join(", ")));
    QVERIFY(message.contains(aside));
    // The aside entry keeps the kind of the original: a moved link is still a link, a folder still
    // a folder and a FIFO still a FIFO.
    QVERIFY(entries(data).contains(leftAside + u' ' + aside));
    QVERIFY(!entries(data).contains("f " + aside + "-shm"));
    if (kind == "emptywithwal")
        QCOMPARE(Fixture::readFile(data + u'/' + aside + "-wal"), QByteArray(64, 'w'));
    if (kind == "link")
        QCOMPARE(QFile::symLinkTarget(data + u'/' + aside), outside);
    // The target of a link is never touched.
    if (!outsideBytes.isEmpty())
        QCOMPARE(Fixture::readFile(outside), outsideBytes);
    // outside.db may exist only in the link case. In the dangling case, the open must not have
    // created the file the link points to.
    QVERIFY(!QFileInfo::exists(outside) || kind == "link");
    // A fresh database works, the user file is as it was.
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QVERIFY(db.setDayChange(jan, { QDate(2026, 6, 1), 5, {} }));
    QCOMPARE(all(db, jan).size(), 1);
    QCOMPARE(Fixture::readFile(data + "/Jan.da3"), QByteArray(1900, 'j'));

    // The next start finds it in order and says nothing.
    db.close();
    QCOMPARE(db.open(data), QString());
    QCOMPARE(all(db, jan).size(), 1);
}

void TestDatabase::sideFilesAreJudgedWithTheFile_data()
{
    // What lies beside our database with Jan's two changes, what the user is told, how many
    // of Jan's changes show, and what lies aside afterwards (each with its original bytes;
    // "" the database as it lay with them).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("janRows");
    QTest::addColumn<QStringList>("aside");
    const QString notOurs = QStringLiteral("nepatří k této databázi");
    const QString notFile = QStringLiteral("není obyčejný soubor");
    // Three rows: the two stored cleanly, plus third, which lies only in the -wal and must be
    // replayed.
    QTest::newRow("our -wal left by a crash") << "crash"
                                              << "" << 3 << QStringList();
    QTest::newRow("our -wal left by a crash, no -shm") << "crashnoshm"
                                                       << "" << 3 << QStringList();
    // The -wal in this case holds only a session_mark update, so jan keeps his two rows.
    QTest::newRow("our -wal of a crash in the opening transaction") << "crashopening"
                                                                    << "" << 2 << QStringList();
    // Another connection has it open: its side files are in use and its own, never judged.
    QTest::newRow("-wal of a connection still open") << "live"
                                                     << "" << 3 << QStringList();
    // aside lists "" as well: the main file's original bytes also go aside, yet jan's two rows
    // still read back from the new database.
    QTest::newRow("another program's -wal, no -shm")
        << "foreignwal" << notOurs << 2 << QStringList { "", "-wal" };
    QTest::newRow("a stale -wal of another copy of this database")
        << "stalecopy" << notOurs << 2 << QStringList { "", "-wal", "-shm" };
    // Moving the data: lomvida.db of the old computer copied in beside a crash's -wal.
    QTest::newRow("database copied in beside a crash's -wal")
        << "copiedin" << notOurs << 1 << QStringList { "", "-wal", "-shm" };
    QTest::newRow("-wal of garbage") << "garbagewal" << notOurs << 2 << QStringList { "", "-wal" };
    QTest::newRow("-shm of garbage") << "garbageshm" << notOurs << 2 << QStringList { "", "-shm" };
    QTest::newRow("-journal of another database")
        << "journal" << notOurs << 2 << QStringList { "", "-journal" };
    QTest::newRow("-wal a link") << "wallink" << notFile << 2 << QStringList { "", "-wal" };
    QTest::newRow("-shm a link") << "shmlink" << notFile << 2 << QStringList { "", "-shm" };
    QTest::newRow("-shm a folder") << "shmfolder" << notFile << 2 << QStringList { "", "-shm" };
    QTest::newRow("-wal a FIFO") << "walfifo" << notFile << 2 << QStringList { "", "-wal" };
    QTest::newRow("-wal a device") << "waldevice" << notFile << 2 << QStringList { "", "-wal" };
    // With no main file, the orphaned -wal and -shm go aside and the new database starts empty.
    QTest::newRow("-wal without its database")
        << "nodatabase"
        << "která chybí" << 0 << QStringList { "-wal", "-shm" };
}

void TestDatabase::sideFilesAreJudgedWithTheFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QFETCH(int, janRows);
    QFETCH(QStringList, aside);
    // Making a character device with mknod needs root, so other users skip this row.
    if (kind == "waldevice" && ::geteuid() != 0)
        QSKIP("only root makes a device node");
    QTemporaryDir dir;
    const QString data = dir.filePath("Data");
    // other holds foreign databases and stale copies whose side files are copied into data.
    const QString other = dir.filePath("other");
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(other));
    const QString path = data + "/lomvida.db";
    const QString outside = dir.filePath("outside");
    // A regular file outside data, the target of the link cases, which must keep its four bytes.
    QVERIFY(Fixture::writeFile(outside, "mimo"));
    {
        // The base database has two changes for jan and is closed normally, so no side file
        // remains.
        Database db;
        QCOMPARE(db.open(data), QString());
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 2), 5, QStringLiteral("výměna") }));
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 3), 1, {} }));
    }
    // The change that the crash cases leave only in a -wal.
    const DayChange third { QDate(2026, 4, 1), 3, QStringLiteral("z -wal") };
    std::unique_ptr<RawSqlite> live;

    // crashLeft leaves a -wal that holds third. In the no-shm row, the -wal alone must still be
    // recognised and replayed.
    if (kind == "crash" || kind == "crashnoshm") {
        crashLeft(data, [&](Database& db) { QVERIFY(db.setDayChange(jan, third)); });
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
        if (kind == "crashnoshm")
            QVERIFY(QFile::remove(path + "-shm"));
    } else if (kind == "crashopening") {
        // Killed between the opening transaction and its checkpoint: the -wal holds only the
        // new id, the file still the one it replaces.
        QMap<QString, QByteArray> files;
        {
            // This follows the crashLeft pattern at the SQLite level. With automatic checkpoints
            // off the update stays in the -wal, the three files are read while raw is open, and
            // they are written back after it closes.
            RawSqlite raw(path);
            QVERIFY(raw.exec("PRAGMA wal_autocheckpoint = 0; UPDATE session_mark SET previous ="
                             " session, session = randomblob(16), serial = serial + 1;"));
            for (const char* side : { "", "-wal", "-shm" })
                files.insert(path + side, Fixture::readFile(path + side));
        }
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(Fixture::writeFile(it.key(), it.value()));
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
    } else if (kind == "foreignwal") {
        RawSqlite foreign(other + "/contacts.db");
        QVERIFY(foreign.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                             "CREATE TABLE contacts(name TEXT);"
                             "INSERT INTO contacts VALUES('Petr'), ('Eva');"));
        // contacts.db's -wal has content because automatic checkpoints are off, and it is copied
        // in under this database's name, with no -shm.
        QVERIFY(QFile::copy(other + "/contacts.db-wal", path + "-wal"));
    } else if (kind == "stalecopy") {
        // The same database copied elsewhere, opened there and left by a crash.
        QVERIFY(QFile::copy(path, other + "/lomvida.db"));
        crashLeft(other, [&](Database& db) {
            QVERIFY(db.setDayChange(jan, third));
            QVERIFY(db.clearDayChanges(jan, { QDate(2026, 3, 2) }));
        });
        // The stale -wal and -shm hold third and a cleared 2 March, yet jan must still read two
        // rows, so they are not applied to this file.
        for (const char* side : { "-wal", "-shm" })
            QVERIFY(QFile::copy(other + "/lomvida.db" + side, path + side));
    } else if (kind == "copiedin") {
        // The -wal here holds third for the data folder's own file. The old computer's database,
        // with one row of its own, then replaces that file.
        crashLeft(data, [&](Database& db) { QVERIFY(db.setDayChange(jan, third)); });
        {
            Database old;
            QCOMPARE(old.open(other), QString());
            QVERIFY(old.setDayChange(jan, { QDate(2025, 12, 24), 2, QStringLiteral("starý") }));
        }
        // The remove comes first because QFile::copy does not overwrite an existing file.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(other + "/lomvida.db", path));
    } else if (kind == "garbagewal") {
        // 1000 bytes of garbage as -wal and 32768 as -shm, neither of them written by SQLite.
        QVERIFY(Fixture::writeFile(path + "-wal", QByteArray(1000, 'w')));
    } else if (kind == "garbageshm") {
        QVERIFY(Fixture::writeFile(path + "-shm", QByteArray(32768, 's')));
    } else if (kind == "journal") {
        RawSqlite foreign(other + "/contacts.db");
        // PERSIST journal mode keeps a non-empty -journal after the commit, and that journal is
        // what gets copied in.
        QVERIFY(foreign.exec("PRAGMA journal_mode = PERSIST; CREATE TABLE contacts(name TEXT);"
                             "INSERT INTO contacts VALUES('Petr');"));
        QVERIFY(QFileInfo(other + "/contacts.db-journal").size() > 0);
        QVERIFY(QFile::copy(other + "/contacts.db-journal", path + "-journal"));
    } else if (kind == "wallink") {
        QVERIFY(QFile::link(outside, path + "-wal"));
    } else if (kind == "shmlink") {
        QVERIFY(QFile::link(outside, path + "-shm"));
    } else if (kind == "shmfolder") {
        QVERIFY(QDir().mkpath(path + "-shm"));
    } else if (kind == "walfifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path + "-wal").constData(), 0600), 0);
    } else if (kind == "waldevice") {
        QCOMPARE(
            ::mknod(QFile::encodeName(path + "-wal").constData(), S_IFCHR | 0600, makedev(1, 3)),
            0);
    } else if (kind == "nodatabase") {
        // The crash leaves -wal and -shm behind, and removing the main file orphans them.
        crashLeft(data, [&](Database& db) { QVERIFY(db.setDayChange(jan, third)); });
        QVERIFY(QFile::remove(path));
    }
    // Bytes and kinds are taken before the open, so that moved-aside files can be compared with
    // their originals.
    const QMap<QString, QByteArray> before = Fixture::snapshot(data);
    const QStringList kinds = entries(data);
    if (kind == "live") {
        // A writer whose -wal would not pass as this file's if it were left behind. Made after
        // the snapshot: reading the -shm here would drop this process's locks on it.
        live = std::make_unique<RawSqlite>(path);
        QVERIFY(live->exec("PRAGMA wal_autocheckpoint = 0;"
                           "UPDATE session_mark SET session = randomblob(16);"
                           "INSERT INTO day_changes VALUES(1, '2026-04-01', 3, 'z -wal');"));
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
    }

    Database db;
    const QString message = db.open(data);
    // An empty told column expects no message at all.
    if (told.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(told), qPrintable(message));
    QCOMPARE(db.mode(), Database::Mode::ReadWrite);
    QCOMPARE(all(db, jan).size(), janRows);
    // The crash rows must also read third back, proving the -wal was replayed rather than dropped.
    if (kind == "crash" || kind == "crashnoshm")
        QCOMPARE(describe(db.dayChanges(jan, third.date, third.date)), describe({ third }));
    if (kind == "copiedin")
        QCOMPARE(describe(all(db, jan)), QStringList { "2025-12-24 2 starý" });

    // Every original byte is kept: what went aside lies under the damaged name as it was.
    QStringList names = QDir(data).entryList(
        { QStringLiteral("lomvida.db.poskozena-*") }, QDir::AllEntries | QDir::System);
    if (aside.isEmpty()) {
        QCOMPARE(names, QStringList());
    } else {
        // Every expected suffix s must appear as B+s, where B is the base name. The first aside
        // name, stripped of any side-file suffix, gives B.
        QVERIFY2(names.size() == aside.size(), qPrintable(names.join(", ")));
        QString base = names.first();
        for (const char* suffix : { "-wal", "-shm", "-journal" }) {
            if (base.endsWith(QLatin1String(suffix)))
                base.chop(int(std::strlen(suffix)));
        }
        for (const QString& suffix : aside) {
            const QString original = QStringLiteral("lomvida.db") + suffix;
            const QString now = base + suffix;
            QVERIFY2(names.contains(now), qPrintable(now + " in " + names.join(", ")));
            // A link, folder, pipe or device is moved as it is, never followed or opened.
            const QString kindBefore = kinds
                                           .filter(QRegularExpression(
                                               "^. " + QRegularExpression::escape(original) + "$"))
                                           .value(0)
                                           .left(1);
            // kinds holds lines like "f lomvida.db-wal". The anchored pattern above picks the line
            // of the original, and its first letter must match the kind of the aside entry.
            QVERIFY(entries(data).contains(kindBefore + u' ' + now));
            // Only regular files are compared byte for byte with the snapshot.
            if (kindBefore == u"f")
                QCOMPARE(Fixture::readFile(data + u'/' + now), before.value(original));
        }
    }
    // The link target outside the folder must be unchanged.
    QCOMPARE(Fixture::readFile(outside), QByteArray("mimo"));

    // The database goes on working, and a normal end leaves no side file.
    QVERIFY(db.setDayChange(jan, { QDate(2026, 6, 1), 5, {} }));
    if (live) {
        // The still-open writer sees the new row too: janRows + 1, here 4.
        QCOMPARE(live->value("SELECT count(*) FROM day_changes"), QString::number(janRows + 1));
        live.reset();
    }
    db.close();
    // exists() follows links and reports false for a dangling one, so isSymLink is checked as
    // well.
    for (const char* side : { "-wal", "-shm", "-journal" })
        QVERIFY2(!QFileInfo::exists(path + side) && !QFileInfo(path + side).isSymLink(), side);
    // Reopening gives no message and keeps the row written after the repair.
    QCOMPARE(db.open(data), QString());
    QCOMPARE(all(db, jan).size(), janRows + 1);
}

void TestDatabase::newerSchemaIsOnlyRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lomvida.db");
    QVERIFY(writeVersion1(path));
    {
        RawSqlite raw(path);
        // A newer version holds every table of this one.
        QVERIFY(raw.exec("CREATE TABLE overview_hidden(user INTEGER, hidden TEXT);"
                         "CREATE TABLE user_settings(user INTEGER, key TEXT, value TEXT);"
                         "CREATE TABLE publish_state(user, uid, calendar, href, etag, hash);"
                         "CREATE TABLE reminders_sent(user, event, sent);"
                         "CREATE TABLE reminders_waiting(id, user, due, summary, body);"
                         "CREATE TABLE a_later_table(x); PRAGMA user_version = 99;"));
    }
    // Every file is snapshotted before the open and compared after close, to prove that nothing
    // was written.
    const QMap<QString, QByteArray> before = Fixture::snapshot(dir.path());
    Database db;
    const QString message = db.open(dir.path());
    // A newer user_version opens read-only with a message, rather than being moved aside as
    // damaged.
    QVERIFY2(message.contains(QStringLiteral("novější verze")), qPrintable(message));
    QCOMPARE(db.mode(), Database::Mode::ReadOnly);
    QCOMPARE(all(db, jan).size(), 2);
    QVERIFY(!db.setDayChange(jan, { QDate(2026, 6, 1), 5, {} }));
    QCOMPARE(db.lastError(),
        QStringLiteral("Změnu směny nelze uložit: databáze lomvida.db je otevřena jen pro čtení."));
    QVERIFY(!db.clearDayChanges(jan, { QDate(2026, 3, 2) }));
    // A flow of a user with rows here cannot take them along: it is refused. One without
    // rows needs nothing of the database.
    QCOMPARE(db.beginUserOperation(Database::UserOperation::Delete, jan), Database::NotRecorded);
    // lastCause is the reason alone, without the subject that lastError puts in front, as
    // writeErrorsNameWhatWasStored also checks.
    QCOMPARE(db.lastCause(), QStringLiteral("databáze lomvida.db je otevřena jen pro čtení"));
    QCOMPARE(db.beginUserOperation(Database::UserOperation::Rename, QStringLiteral("Adam.da3"),
                 QStringLiteral("Petr.da3")),
        Database::NothingToRecord);
    // Recovery runs too, and the final snapshot shows that it wrote nothing.
    db.recoverUserOperations([](const QString&) { return false; });
    db.close();
    // Never migrated, moved or written.
    QCOMPARE(Fixture::snapshot(dir.path()), before);
}

void TestDatabase::readOnlyCommandsChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    // With the second open argument set, only an existing database of this program's becomes
    // readable. Any other kind leaves the mode Closed.
    QTest::newRow("no file") << "none" << 0;
    QTest::newRow("ours") << "ours" << 2;
    QTest::newRow("garbage") << "garbage" << 0;
    QTest::newRow("link") << "link" << 0;
    QTest::newRow("empty file") << "empty" << 0;
}

void TestDatabase::readOnlyCommandsChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("lomvida.db");
    if (kind == "ours")
        QVERIFY(writeVersion1(path));
    else if (kind == "garbage")
        QVERIFY(Fixture::writeFile(path, QByteArray(5000, 'g')));
    else if (kind == "link")
        QVERIFY(QFile::link(dir.filePath("elsewhere"), path));
    else if (kind == "empty")
        QVERIFY(Fixture::writeFile(path, {}));
    const QStringList before = entries(dir.path());
    const QMap<QString, QByteArray> bytes = Fixture::snapshot(dir.path());

    Database db;
    // With true as the second argument, the open must create, migrate and move nothing, as the two
    // comparisons at the end require for every kind.
    db.open(dir.path(), true);
    QCOMPARE(db.mode(), rows > 0 ? Database::Mode::ReadOnly : Database::Mode::Closed);
    QCOMPARE(all(db, jan).size(), rows);
    QVERIFY(!db.setDayChange(jan, { QDate(2026, 6, 1), 5, {} }));
    db.close();
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(Fixture::snapshot(dir.path()), bytes);
}

void TestDatabase::readOnlyFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::newRow("closed cleanly") << "clean" << 2;
    QTest::newRow("left open with its -wal") << "wal" << 3;
    QTest::newRow("no database yet") << "none" << 0;
    QTest::newRow("damaged") << "garbage" << 0;
    // Another program's -wal beside it cannot be moved aside: it is never read into the file.
    QTest::newRow("another program's -wal beside it") << "foreignwal" << 0;
}

void TestDatabase::readOnlyFolder()
{
    QString failure;
    // As root, the row runs in an unprivileged child and this run only reports the outcome.
    if (!runUnprivileged("readOnlyFolder", &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QFETCH(QString, kind);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("lomvida.db");
    // A database as a crash leaves it: the last change is in the -wal only.
    std::unique_ptr<RawSqlite> keptOpen;
    // Both file cases start from the version-1 fixture with two rows for jan.
    if (kind == "clean" || kind == "wal")
        QVERIFY(writeVersion1(path));
    if (kind == "wal") {
        // A connection with automatic checkpoints off leaves the inserted row only in the -wal.
        keptOpen = std::make_unique<RawSqlite>(path);
        QVERIFY(keptOpen->exec("PRAGMA wal_autocheckpoint = 0;"
                               "INSERT INTO day_changes VALUES(1, '2026-04-01', 3, 'z -wal');"));
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
        // Copied while open: the folder then holds what a killed program left.
        QTemporaryDir copy;
        // The copies are taken while keptOpen is still open, because closing the last connection
        // checkpoints the -wal. They are put back only after reset.
        for (const char* side : { "", "-wal", "-shm" })
            QVERIFY(QFile::copy(path + side, copy.filePath(QStringLiteral("lomvida.db") + side)));
        keptOpen.reset();
        for (const char* side : { "", "-wal", "-shm" }) {
            QFile::remove(path + side);
            QVERIFY(QFile::copy(copy.filePath(QStringLiteral("lomvida.db") + side), path + side));
        }
    }
    if (kind == "garbage")
        QVERIFY(Fixture::writeFile(path, QByteArray(5000, 'g')));
    if (kind == "foreignwal") {
        QVERIFY(writeVersion1(path));
        QTemporaryDir other;
        RawSqlite foreign(other.filePath("contacts.db"));
        QVERIFY(
            foreign.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x');"));
        QVERIFY(QFile::copy(other.filePath("contacts.db-wal"), path + "-wal"));
    }
    // With only owner read and execute, nothing in the folder can be created, renamed or removed;
    // root would bypass this, hence the child.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The -shm is the readers' shared memory, not data: reading may write it.
    auto data = [&] {
        QMap<QString, QByteArray> files = Fixture::snapshot(dir.path());
        files.remove(QStringLiteral("lomvida.db-shm"));
        return files;
    };
    const QMap<QString, QByteArray> before = data();

    Database db;
    const QString message = db.open(dir.path());
    QVERIFY2(!message.isEmpty(), "a read-only folder is reported");
    // Cases that need a move aside report that the rename failed, and the others report a
    // read-only database.
    if (kind == "garbage" || kind == "foreignwal")
        QVERIFY2(message.contains(QStringLiteral("nelze přejmenovat")), qPrintable(message));
    else
        QVERIFY2(message.contains(QStringLiteral("jen pro čtení")), qPrintable(message));
    // Readable cases end in ReadOnly mode. With nothing to read, the mode stays Closed.
    QCOMPARE(db.mode(), rows > 0 ? Database::Mode::ReadOnly : Database::Mode::Closed);
    QCOMPARE(all(db, jan).size(), rows);
    // The -wal row is read without being checkpointed into the main file, since data() must come
    // out unchanged.
    if (kind == "wal")
        QCOMPARE(describe(db.dayChanges(jan, QDate(2026, 4, 1), QDate(2026, 4, 1))),
            QStringList { "2026-04-01 3 z -wal" });
    QVERIFY(!db.setDayChange(jan, { QDate(2026, 6, 1), 5, {} }));
    QVERIFY(db.lastError().startsWith(QStringLiteral("Změnu směny nelze uložit")));
    db.close();
    QCOMPARE(data(), before);
    // Write permission is given back so that QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDatabase::writeErrorsInCzech()
{
    QTemporaryDir dir;
    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    QVERIFY(db.setDayChange(jan, { QDate(2026, 1, 5), 1, {} }));

    // Another program holds the write lock past the busy timeout.
    {
        // A second connection takes the write lock with BEGIN IMMEDIATE and holds it beyond db's
        // busy timeout.
        RawSqlite other(db.path());
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QVERIFY(!db.setDayChange(jan, { QDate(2026, 1, 6), 2, {} }));
        QCOMPARE(db.lastError(),
            QStringLiteral("Změnu směny se nepodařilo uložit: databázi lomvida.db právě používá "
                           "jiný program. Zkuste to prosím znovu."));
        // Rolling back frees the lock before the next block.
        other.exec("ROLLBACK");
    }
    // The disk refuses the bytes part way (a file size limit, as a full disk would): the
    // change is refused whole.
    {
        // The limit equals the size of the -wal at this point, so a write that needs a bigger -wal
        // is cut off.
        FileSizeLimit limit(QFileInfo(db.path() + "-wal").size());
        QVERIFY(limit.active());
        QList<QDate> dates;
        bool stored = true;
        // Up to 200 writes of 40-character notes, stopping at the first refused one. Earlier
        // writes may still fit in the -wal before it has to grow.
        for (int d = 0; d < 200 && stored; ++d)
            stored = db.setDayChange(jan, { QDate(2026, 2, 1).addDays(d), 3, QString(40, u'x') });
        QVERIFY(!stored);
        QCOMPARE(db.lastError(),
            QStringLiteral("Změnu směny se nepodařilo uložit: zápis na disk selhal (je na něm "
                           "dost místa?)."));
    }
    // Rows are counted after the limit is lifted. The reopened file must hold exactly these plus
    // the 7 January change, so the refused write left nothing behind.
    const int stored = int(all(db, jan).size());
    QVERIFY(db.setDayChange(jan, { QDate(2026, 1, 7), 4, {} }));
    db.close();
    Database again;
    QCOMPARE(again.open(dir.path()), QString());
    QCOMPARE(all(again, jan).size(), stored + 1);
    // 6 January, refused while the lock was held, is absent.
    QCOMPARE(describe(again.dayChanges(jan, QDate(2026, 1, 5), QDate(2026, 1, 7))),
        (QStringList { "2026-01-05 1 ", "2026-01-07 4 " }));
}

void TestDatabase::writeErrorsNameWhatWasStored_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("subject");
    QTest::newRow("day change") << "day"
                                << "Změnu směny";
    QTest::newRow("shift times") << "times"
                                 << "Časy směn";
    QTest::newRow("reminder settings") << "reminders"
                                       << "Nastavení připomínek";
    QTest::newRow("publishing settings") << "caldav"
                                         << "Nastavení zveřejnění";
    QTest::newRow("kept calendar file") << "file"
                                        << "Nastavení souboru kalendáře";
    QTest::newRow("publishing state") << "published"
                                      << "Stav zveřejnění";
    QTest::newRow("reminders sent") << "sent"
                                    << "Záznam o připomínkách";
    QTest::newRow("hidden rows") << "hidden"
                                 << "Skryté řádky přehledu";
}

void TestDatabase::writeErrorsNameWhatWasStored()
{
    QFETCH(QString, what);
    QFETCH(QString, subject);
    // Picks the write for the row. The fall-through stores one setting under the row's prefix, for
    // example "times.1", which covers the times, reminders, caldav and file rows.
    const auto store = [&what](Database& db) {
        if (what == "day")
            return db.setDayChange(jan, { QDate(2026, 1, 6), 2, {} });
        if (what == "published")
            return db.updatePublishedEvents(
                jan, { { "u", "https://s/c/", "https://s/c/u.ics", "", "" } }, {});
        if (what == "sent")
            return db.markRemindersSent(jan, { "shift:2026-01-06:2" }, 1);
        if (what == "hidden")
            return db.setHiddenInOverview(jan, { eva });
        return db.setUserSettings(jan, { { what + ".1", "x" } });
    };
    QTemporaryDir dir;
    {
        Database db;
        QCOMPARE(db.open(dir.path()), QString());
        RawSqlite other(db.path());
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QVERIFY(!store(db));
        QCOMPARE(db.lastError(),
            subject
                + QStringLiteral(" se nepodařilo uložit: databázi lomvida.db právě používá jiný "
                                 "program. Zkuste to prosím znovu."));
        // lastCause is the busy reason without the subject and without the request to try again.
        QCOMPARE(db.lastCause(), QStringLiteral("databázi lomvida.db právě používá jiný program"));
        other.exec("ROLLBACK");
        // Once the lock is released, the same write succeeds and clears lastError.
        QVERIFY(store(db));
        QCOMPARE(db.lastError(), QString());
    }
    // A database of a newer version is only read.
    {
        RawSqlite raw(dir.filePath("lomvida.db"));
        // Raising user_version to 99 makes the next open read-only.
        QVERIFY(raw.exec("PRAGMA user_version = 99"));
    }
    Database db;
    QVERIFY(db.open(dir.path()).contains(QStringLiteral("novější verze")));
    QVERIFY(!store(db));
    QCOMPARE(db.lastError(),
        subject + QStringLiteral(" nelze uložit: databáze lomvida.db je otevřena jen pro čtení."));
}

void TestDatabase::publishedEvents()
{
    QTemporaryDir dir;
    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    using E = Database::PublishedEvent;
    // The first field is the key that the removal list names ("a" below). etag and hash are the
    // fields that b2 changes.
    const E a { "a", "https://s/c/", "https://s/c/a.ics", "\"1\"", "h1" };
    const E b { "b", "https://s/c/", "https://s/c/b.ics", "\"2\"", "h2" };
    // They read back in the order a, b.
    QVERIFY(db.updatePublishedEvents(jan, { a, b }, {}));
    QCOMPARE(db.publishedEvents(jan), (QList<E> { a, b }));
    // One step: b replaced, a removed.
    E b2 = b;
    b2.etag = "\"3\"";
    b2.hash = "h3";
    // b2 replaces b by its key, and "a" is removed in the same call.
    QVERIFY(db.updatePublishedEvents(jan, { b2 }, { "a" }));
    QCOMPARE(db.publishedEvents(jan), QList<E> { b2 });
    QCOMPARE(db.publishedEvents(eva), QList<E>());
    QVERIFY(db.clearPublishedEvents(jan));
    QCOMPARE(db.publishedEvents(jan), QList<E>());
    // An empty user name is refused.
    QVERIFY(!db.updatePublishedEvents(QString(), { a }, {}));
}

void TestDatabase::userOperations_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<int>("janRows");
    QTest::addColumn<int>("evaRows");
    // Jan has 2 rows, Eva (a user whose file vanished earlier) 1; the flows go Jan -> Eva.
    QTest::newRow("rename, finished") << int(Database::UserOperation::Rename) << true << 0 << 2;
    QTest::newRow("rename, abandoned") << int(Database::UserOperation::Rename) << false << 2 << 1;
    QTest::newRow("copy, finished") << int(Database::UserOperation::Copy) << true << 2 << 2;
    QTest::newRow("copy, abandoned") << int(Database::UserOperation::Copy) << false << 2 << 1;
    QTest::newRow("delete, finished") << int(Database::UserOperation::Delete) << true << 0 << 1;
    QTest::newRow("delete, abandoned") << int(Database::UserOperation::Delete) << false << 2 << 1;
}

void TestDatabase::userOperations()
{
    QFETCH(int, operation);
    QFETCH(bool, finish);
    QFETCH(int, janRows);
    QFETCH(int, evaRows);
    QTemporaryDir dir;
    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 2), 5, QStringLiteral("a") }));
    QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 3), 1, QStringLiteral("b") }));
    QVERIFY(db.setDayChange(eva, { QDate(2026, 3, 2), 2, QStringLiteral("stará") }));
    // Jan hides Petr in the month overview, Petr hides Jan.
    const QString petr = QStringLiteral("Petr.da3");
    QVERIFY(db.setHiddenInOverview(jan, { petr }));
    QVERIFY(db.setHiddenInOverview(petr, { jan }));
    // jan gets settings and a published event, so that each flow's effect on them can be seen.
    const QHash<QString, QString> settings { { "times.1", "06:00" }, { "caldav.url", "https://a/" },
        { "file.path", "/tmp/a.ics" } };
    QVERIFY(db.setUserSettings(jan, settings));
    const Database::PublishedEvent published { "20260302-shift-Jan@cz.lomvida.Lomvida",
        "https://a/cal/", "https://a/cal/x.ics", "\"1\"", "h" };
    QVERIFY(db.updatePublishedEvents(jan, { published }, {}));
    const auto op = Database::UserOperation(operation);
    // Delete has no target, so an empty name is passed in its place.
    const qint64 id
        = db.beginUserOperation(op, jan, op == Database::UserOperation::Delete ? QString() : eva);
    QVERIFY(id > 0);
    // Until the end nothing moves.
    QCOMPARE(all(db, jan).size(), 2);
    // Both finishing and abandoning return true for an operation that was begun.
    QVERIFY(finish ? db.finishUserOperation(id) : db.abandonUserOperation(id));
    QCOMPARE(all(db, jan).size(), janRows);
    QCOMPARE(all(db, eva).size(), evaRows);
    if (finish && op != Database::UserOperation::Delete)
        QCOMPARE(describe(all(db, eva)), (QStringList { "2026-03-02 5 a", "2026-03-03 1 b" }));
    const bool moved = finish && op == Database::UserOperation::Rename;
    const bool deleted = finish && op == Database::UserOperation::Delete;
    // A rename moves jan's hidden list to eva, and petr's list then names eva instead of jan. A
    // delete clears both lists, and a copy leaves petr hiding jan only.
    QCOMPARE(db.hiddenInOverview(jan), moved || deleted ? QStringList() : QStringList { petr });
    QCOMPARE(
        db.hiddenInOverview(petr), deleted ? QStringList() : QStringList { moved ? eva : jan });
    if (finish && op != Database::UserOperation::Delete)
        QCOMPARE(db.hiddenInOverview(eva), QStringList { petr });
    // A rename carries all settings, a copy leaves the address and the path behind.
    using Settings = QHash<QString, QString>;
    QCOMPARE(db.userSettings(jan), moved || deleted ? Settings() : settings);
    const Settings copied { { "times.1", "06:00" } };
    QCOMPARE(db.userSettings(eva),
        moved ? settings : (finish && op == Database::UserOperation::Copy ? copied : Settings()));
    // What was published goes with a rename, never to a copy, and with a delete.
    using Published = QList<Database::PublishedEvent>;
    QCOMPARE(db.publishedEvents(jan), moved || deleted ? Published() : Published { published });
    QCOMPARE(db.publishedEvents(eva), moved ? Published { published } : Published());
    // Done once: a second finish changes nothing, nothing is left to recover.
    QVERIFY(db.finishUserOperation(id));
    QCOMPARE(all(db, jan).size(), janRows);
    int asked = 0;
    // Nothing is pending, so the callback, which counts its calls, is never asked.
    db.recoverUserOperations([&](const QString&) { return ++asked > 0; });
    QCOMPARE(asked, 0);
    db.close();
    RawSqlite raw(dir.filePath("lomvida.db"), true);
    // The operations table is empty, and no day change points at a missing user.
    QCOMPARE(raw.value("SELECT count(*) FROM user_operations"), QStringLiteral("0"));
    QCOMPARE(raw.value("PRAGMA foreign_key_check"), QString());
    QCOMPARE(raw.value("SELECT count(*) FROM day_changes WHERE user NOT IN (SELECT id FROM users)"),
        QStringLiteral("0"));

    // Users without rows need nothing of the database.
    Database again;
    QCOMPARE(again.open(dir.path()), QString());
    // A rename of a user with no rows returns 0 and records nothing.
    QCOMPARE(again.beginUserOperation(Database::UserOperation::Rename, QStringLiteral("Nikdo.da3"),
                 QStringLiteral("Nový.da3")),
        0);
}

void TestDatabase::recoveryFollowsTheFiles_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("janFile");
    QTest::addColumn<bool>("evaFile");
    QTest::addColumn<int>("janRows");
    QTest::addColumn<int>("evaRows");
    const int rename = int(Database::UserOperation::Rename);
    const int copy = int(Database::UserOperation::Copy);
    const int del = int(Database::UserOperation::Delete);
    // Jan has 2 rows, the flows go Jan -> Eva; Eva has none before.
    QTest::newRow("rename before the file") << rename << true << false << 2 << 0;
    QTest::newRow("rename after the file") << rename << false << true << 0 << 2;
    QTest::newRow("rename, both files") << rename << true << true << 2 << 0;
    QTest::newRow("rename, neither file") << rename << false << false << 2 << 0;
    QTest::newRow("copy before the file") << copy << true << false << 2 << 0;
    QTest::newRow("copy after the file") << copy << true << true << 2 << 2;
    QTest::newRow("delete before the file") << del << true << false << 2 << 0;
    // For a delete, the rows stay while jan's file exists and are removed once it is gone.
    QTest::newRow("delete after the file") << del << false << false << 0 << 0;
}

void TestDatabase::recoveryFollowsTheFiles()
{
    QFETCH(int, operation);
    QFETCH(bool, janFile);
    QFETCH(bool, evaFile);
    QFETCH(int, janRows);
    QFETCH(int, evaRows);
    QTemporaryDir dir;
    {
        Database db;
        QCOMPARE(db.open(dir.path()), QString());
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 2), 5, {} }));
        QVERIFY(db.setDayChange(jan, { QDate(2026, 3, 3), 1, {} }));
        const auto op = Database::UserOperation(operation);
        // Begun but neither finished nor abandoned, so the record is still in the file when db is
        // destroyed at the brace.
        QVERIFY(
            db.beginUserOperation(op, jan, op == Database::UserOperation::Delete ? QString() : eva)
            > 0);
        // The program ends here, as if killed.
    }
    Database db;
    QCOMPARE(db.open(dir.path()), QString());
    // The callback answers, per row, whether a user's file exists. The expected counts show
    // recovery either completing the flow or undoing it accordingly.
    db.recoverUserOperations([&](const QString& user) {
        return user == jan ? janFile : user == eva ? evaFile : false;
    });
    QCOMPARE(all(db, jan).size(), janRows);
    QCOMPARE(all(db, eva).size(), evaRows);
    int asked = 0;
    // The first recovery settled the operation, so a second one asks about no user.
    db.recoverUserOperations([&](const QString&) { return ++asked > 0; });
    QCOMPARE(asked, 0);
}

int main(int argc, char* argv[])
{
    // Asked to run as nobody (see runUnprivileged): drop root before anything else.
    if (qEnvironmentVariableIsSet("LOMVIDA_TEST_UNPRIVILEGED") && ::geteuid() == 0) {
        // Supplementary groups and the group id are dropped before the user id, because once
        // setuid gives up root the process can no longer change them. Exit code 3 makes the parent
        // see a failed run.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 3;
    }
    // The drop happens before QCoreApplication and any test, so every file the child makes belongs
    // to the unprivileged user.
    QCoreApplication app(argc, argv);
    TestDatabase test;
    // A hand-written main needs this macro, which QTEST_MAIN would otherwise supply, so that test
    // data can be found relative to the source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
