#pragma once

#include "exchange/CalDavPublisher.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CommandLine;
class Database;
class HeldName;
class QTimer;
class Session;
struct Platform;

// A user's publishing settings, kept in the database under "caldav." (never the password).
struct CalDavSettings {
    QString url;
    QString login;
    QString what; // the words of --what; empty: everything the user has
    int years = 2; // from this year on: this and the next
    bool automatic = false;
    QString calendar; // the calendar found for calendarFor
    QString calendarFor;
    QString lastResult;
    QString lastTime; // ISO date and time, UTC
    bool owed = false; // the last run failed: tried again at the next start, after a new password

    static constexpr int maxYears = 5;
    static CalDavSettings read(const Database& database, const QString& userKey);
    // The address, login, choice and switch; false, with the database's lastError(), when
    // nothing was stored.
    bool write(Database& database, const QString& userKey) const;
};

// The end of a run, whatever ran it (the window or the command): the line the window shows,
// its time, and whether a publish is still owed.
void recordPublishResult(
    Database& database, const QString& userKey, const QString& line, bool owed);

// "Jan.da3" -> "Jan".
QString userNameOfKey(const QString& userKey);
// The end of every UID of the user's events: the user's part and the application id.
QString ownUidSuffix(const QString& userName);

// The events of a user as they are published, read from the data folder as the command line
// reads it (nothing written), from 1 January of this year on for `years` years.
struct PublishEvents {
    std::vector<OutgoingEvent> events;
    QString userName;
    QString userKey;
    QString dataFolder;
    QString error; // one Czech line, or empty
};
PublishEvents publishEventsOf(Platform& platform, const QString& userName, const QString& what,
    int years, const QDateTime& now);

// At most one publish per user of a data folder at a time, between the window and the
// command line, whatever their environment: a held name (no file), freed when its process ends.
class PublishLock {
public:
    PublishLock(const QString& dataFolder, const QString& userKey);
    ~PublishLock();
    bool tryLock(int waitMs);

private:
    std::unique_ptr<HeldName> name_;
};

// The calendar's path segment and display name for a user.
QString calendarCollectionName(const QString& userName);
QString calendarDisplayName(const QString& userName);

// One publish, waiting for its end; the sync state is read from and written to database.
// The found calendar is kept in the settings when account.url is the stored address.
// progress runs after each batch of the state is stored. requestsInFlight 0: as many as suit
// the server's address.
PublishReport publishOnce(Database& database, const PublishEvents& events,
    const CalDavAccount& account, const CalDavSettings& settings, int timeoutMs = 30000,
    const std::function<void()>& progress = {}, int requestsInFlight = 0);

// Whether a password file may be used: a regular file that only its owner can read. The
// password (first line) or the Czech reason.
QString readPasswordFile(const QString& path, QString* password);

// lomvida --caldav: exit status 0 with the line of what was sent, 1 with the reason.
int runCalDavCommand(Platform& platform, const CommandLine& commandLine);

// Publishing from the window program: in the background, one run per user at a time,
// debounced after changes, retried with growing pauses while the server cannot be reached,
// stopped after a refused password until the password changes.
class CalDavPublishing : public QObject {
    Q_OBJECT
public:
    explicit CalDavPublishing(Session& session, QObject* parent = nullptr);
    ~CalDavPublishing() override;

    // Pauses, shortened by tests.
    void setDebounceMs(int ms) { debounceMs_ = ms; }
    void setRetryMs(int first, int longest)
    {
        retryMs_ = first;
        longestRetryMs_ = longest;
    }
    void setKeyringTimeoutMs(int ms) { keyringTimeoutMs_ = ms; }
    void setTransferTimeoutMs(int ms) { limits_.silenceMs = ms; }
    void setLimits(const PublishLimits& limits) { limits_ = limits; }

    // After a change of the user's data: publishes a few seconds later when the user publishes
    // automatically (several changes, one run).
    void publishSoon(const QString& userKey);
    // "Publikovat nyní": at once, also after a refused password.
    void publishNow(const QString& userKey);
    // At the start of the window: every user whose last run failed publishes again.
    void publishOwed();

    // The password for this run, and into the keyring; passwordStored tells where it went.
    void setPassword(const QString& userKey, const QString& password);
    bool hasPasswordInMemory(const QString& userKey) const { return passwords_.contains(userKey); }

    bool isRunning(const QString& userKey) const;
    // "Publikuji…", or the last result with its time.
    QString status(const QString& userKey) const;

    // The user flows: the keyring entry and what is kept in memory follow the user.
    void userRenamed(const QString& fromKey, const QString& toKey);
    // Before a delete: whether the user has an entry to remove afterwards.
    void userDeleting(const QString& userKey);
    void userDeleted(const QString& userKey);

signals:
    void statusChanged(const QString& userKey);
    // A message for the user: at most one per user and run for repeated failures.
    void message(const QString& text);
    // Where setPassword put the password: in the keyring, or only in memory.
    void passwordStored(const QString& userKey, bool inKeyring);
    void published(const QString& userKey, const PublishReport& report);

private:
    struct Run;
    void start(const QString& userKey, bool automatic);
    void withPassword(const QString& userKey, bool automatic);
    void launch(const QString& userKey, const QString& password, bool automatic);
    void ended(const QString& userKey, const PublishReport& report, bool automatic);
    void scheduleRetry(const QString& userKey);
    void tell(const QString& userKey, const QString& text);
    // Stops what runs or waits for the user.
    void forget(const QString& userKey);
    void setResult(const QString& userKey, const QString& text, bool owed);
    QTimer* timerFor(QHash<QString, QTimer*>& timers, const QString& userKey);
    // The keyring entry of the user's account as stored.
    QString accountKey(const QString& userKey) const;

    Session& session_;
    int debounceMs_ = 3000;
    int retryMs_ = 30000;
    int longestRetryMs_ = 30 * 60000;
    int keyringTimeoutMs_ = 10000;
    PublishLimits limits_;
    QHash<QString, QString> passwords_; // this run only
    QHash<QString, std::shared_ptr<Run>> running_;
    QHash<QString, QTimer*> soon_;
    QHash<QString, QTimer*> retry_;
    QHash<QString, int> retryCount_;
    QSet<QString> passwordRefused_;
    QSet<QString> told_;
    QSet<QString> again_; // a change came while running
    QHash<QString, QString> deleting_; // users being deleted who publish: their keyring entry
};
