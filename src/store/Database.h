#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// One changed day of one user: another shift kind than the cycle gives.
struct DayChange {
    QDate date;
    int kind = 0; // 1..4 a working shift, 5 the free day
    QString note; // at most NoteLength characters, see dayChangeNoteProblem
};

// Why a note cannot be stored as given (a plain Czech sentence), or empty when it can:
// control characters, bidirectional controls, more than DayChangeNoteLength characters.
inline constexpr int DayChangeNoteLength = 40;
QString dayChangeNoteProblem(const QString& note);

// The database of what the user files cannot hold, one SQLite file "lomvida.db" in the data
// folder. Users are keyed by their file name as the data folder spells it ("Jan.da3").
// Nothing but this class opens the file.
class Database {
public:
    static constexpr int SchemaVersion = 4;
    static QString fileName() { return QStringLiteral("lomvida.db"); }
    // The schema objects a file of this version holds, one row of type, name, table and SQL
    // each, as the open checks them; fromMigrations: as the migrations make them in memory.
    static QList<QByteArray> schemaOf(int version, bool fromMigrations = false);

    enum class Mode {
        Closed, // not opened, or could not be opened: nothing stored, nothing shown
        ReadWrite,
        ReadOnly, // a read-only folder or a newer schema: shown, never written
    };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing and the folder can be written) dataFolder/lomvida.db and
    // brings its schema up to date. A file that is a symbolic link, not a regular file,
    // damaged or not ours is moved aside (never deleted, a link as the link) and a fresh
    // database is started; a newer schema opens read-only. With readOnly (the commands that
    // only read) nothing is created, moved, migrated or written. Returns the one Czech
    // message the user should see, or empty.
    QString open(const QString& dataFolder, bool readOnly = false);
    void close();
    Mode mode() const { return mode_; }
    bool isWritable() const { return mode_ == Mode::ReadWrite; }
    QString path() const { return path_; }

    // How the open connection keeps the data, as SQLite reports it (to check durability).
    struct Durability {
        QString journalMode; // "wal"
        int synchronous = -1; // 2: FULL
        bool foreignKeys = false;
        int busyTimeoutMs = -1;
    };
    Durability durability() const;
    // Changes whenever another connection (a command, another program) committed to the
    // file; this connection's own writes leave it. -1 when closed.
    qint64 dataVersion() const;

    // The changes of one user between from and to (inclusive), sorted by date.
    QList<DayChange> dayChanges(const QString& user, QDate from, QDate to) const;
    // One transaction each; false, with lastError() in Czech, when nothing was stored.
    // A change replaces the one of its date.
    bool setDayChange(const QString& user, const DayChange& change);
    bool clearDayChanges(const QString& user, const QList<QDate>& dates);
    QString lastError() const { return lastError_; }
    // Why the last write failed, as a clause without what was stored ("na disku není dost
    // místa"), for a message that names its own subject.
    QString lastCause() const { return lastCause_; }

    // The users (by file) that `user` hides in the month overview; the rename, copy and
    // delete flows carry them both as the one who hides and as the one hidden.
    QStringList hiddenInOverview(const QString& user) const;
    // Replaces the list in one transaction; false, with lastError(), when nothing was stored.
    bool setHiddenInOverview(const QString& user, const QStringList& hidden);

    // Per-user settings of the additions by key, "<area>.<name>" ("times.1", "caldav.url",
    // "reminders.shift"), all as text; a rename carries them, a delete drops them, a copy takes
    // all but the areas "caldav" and "file" (an address or a path belongs to one user).
    // The settings whose key starts with prefix (all with an empty prefix).
    QHash<QString, QString> userSettings(const QString& user, const QString& prefix = {}) const;
    // One setting, empty when not set.
    QString userSetting(const QString& user, const QString& key) const;
    // Stores the values in one transaction, an empty value removes its key; false, with
    // lastError(), when nothing was stored.
    bool setUserSettings(const QString& user, const QHash<QString, QString>& values);

    // Reminders: which events (stable keys, "shift:2027-03-26:3") were sent to a user, and
    // the notifications that could not be shown, kept until the next start.
    QSet<QString> remindersSent(const QString& user) const;
    // Marks the events sent at `sent` (seconds since the epoch) in one transaction;
    // an event marked before keeps its first time.
    bool markRemindersSent(const QString& user, const QStringList& events, qint64 sent);
    struct WaitingReminder {
        qint64 id = 0;
        QString user;
        qint64 due = 0; // seconds since the epoch
        QString summary;
        QString body;
    };
    // Keeps a notification for the next start and marks its events sent, in one transaction.
    bool addWaitingReminder(
        const WaitingReminder& reminder, const QStringList& events, qint64 sent);
    // Every waiting notification, oldest first.
    QList<WaitingReminder> waitingReminders() const;
    bool removeWaitingReminders(const QList<qint64>& ids);

    // What was published of each event of a user to a CalDAV calendar: the resource's
    // address and ETag, and a hash of the content sent. A rename carries it, a copy does not
    // take it, a delete drops it.
    struct PublishedEvent {
        QString uid;
        QString calendar; // the calendar's address
        QString href;
        QString etag;
        QString hash;
        bool operator==(const PublishedEvent&) const = default;
    };
    QList<PublishedEvent> publishedEvents(const QString& user) const;
    // Stores the entries (replacing those of their UIDs) and removes those of `removed`, in
    // one transaction; false, with lastError(), when nothing was stored.
    bool updatePublishedEvents(
        const QString& user, const QList<PublishedEvent>& entries, const QStringList& removed);
    // Forgets everything published for the user (another calendar was chosen).
    bool clearPublishedEvents(const QString& user);

    // The user flows keep the database in step with the user files. The flow first records
    // its intent (begin), then works on the files, then finishes (rows moved, copied or
    // deleted and the intent removed, in one transaction) or abandons. An intent left by a
    // crash is finished or undone at the next open by recoverUserOperations, judged by
    // which user files exist.
    enum class UserOperation { Rename = 1, Copy = 2, Delete = 3 };
    // The intent's id; NothingToRecord when neither user has anything stored (the flow needs
    // nothing of the database, also of a read-only one or none at all); NotRecorded when it
    // could not be recorded (lastError() and lastCause() say why): the flow must not go on.
    static constexpr qint64 NothingToRecord = 0;
    static constexpr qint64 NotRecorded = -1;
    qint64 beginUserOperation(UserOperation operation, const QString& from, const QString& to = {});
    bool finishUserOperation(qint64 id);
    bool abandonUserOperation(qint64 id);
    void recoverUserOperations(const std::function<bool(const QString& user)>& userFileExists);

private:
    enum class Verdict { Empty, Ours, Newer, Foreign, Damaged, Failed };
    // Read-only: fileAlone, the main file without any side file; withSideFiles, with its -wal
    // even where the -shm is still to be made.
    bool connect(bool writable, bool fileAlone = false, bool withSideFiles = false);
    void disconnect();
    int exec(const char* sql);
    // With full, SQLite's integrity check too (every page read).
    Verdict inspect(int* version, bool full = true);
    // Ours when SQLite's integrity check finds nothing, else Damaged (or Failed).
    Verdict checkIntegrity();
    Verdict failed(int rc);
    // The tables and columns of `version` (as far as this version knows them).
    bool hasExpectedTables(int version) const;
    bool configure();
    bool migrate(int fromVersion);
    QString asideName() const;
    bool moveAside(QString* newPath);
    // The side files (-wal, -shm, -journal) as SQLite would read them with the file: those
    // that are not this database's (strays, with the reason in Czech), and whether a -wal of
    // its own will be replayed. Nothing of another running copy is judged: its side files
    // are in use.
    struct SideFiles {
        QList<QByteArray> strays;
        QString reason;
        bool walReplayed = false;
        bool unknown = false; // could not be judged (no private folder for the copy)
    };
    SideFiles judgeSideFiles(const QByteArray& file) const;
    // Moves the strays aside under the damaged name, beside a copy of the database as it lay
    // with them; the database itself stays.
    bool setStraysAside(const QList<QByteArray>& strays, bool copyDatabase, QString* newPath);
    // A fresh session id into the file itself (written and checkpointed), see walBelongs;
    // once per run, before its first change.
    bool markSession();
    bool marked_ = false;
    // The connection that writes is now in use: its close may checkpoint and remove the
    // side files.
    void becomeWritable();
    QString startFresh(const QString& message);
    QString cannotOpen(const QString& reason);
    static QString joined(const QString& first, const QString& second);
    // Whether `subject` ("Změnu směny", "Časy směn": what is about to be stored, named in
    // the messages) can be written; else lastError() says why.
    bool writable(const QString& subject) const;
    static QString subjectOfSetting(const QString& key);
    bool inTransaction(const std::function<int()>& work);
    static QString failureCause(int rc, int systemErrno, const QString& message);

    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::Closed;
    QString path_;
    mutable QString lastError_;
    mutable QString lastCause_;
    mutable QString subject_;
    QString openError_;
    int openErrorCode_ = 0;
};
