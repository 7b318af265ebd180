#pragma once

#include "store/Database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class CalDavTransfer;

// One event as it goes to the server: its UID, the resource text and the hash of its content
// (taken with a fixed DTSTAMP, so only a real change makes it differ).
struct OutgoingEvent {
    QString uid;
    QByteArray body;
    QString hash;
};

// Where and as whom to publish.
struct CalDavAccount {
    QUrl url; // a server, a principal, a calendar home or a calendar
    QString login;
    QString password;
};

struct PublishCounts {
    int created = 0;
    int changed = 0;
    int deleted = 0;
    int unchanged = 0;
    int repaired = 0; // ours put back after another client changed or deleted them
};

struct PublishReport {
    enum class Problem {
        None,
        Refused, // refused before connecting (address, plain http)
        Network, // no connection, a timeout: worth trying again later
        Password, // 401: no further tries until the password changes
        Server, // any other answer
    };
    Problem problem = Problem::None;
    QString message; // one Czech line when problem != None
    PublishCounts counts;
    QUrl calendar; // the calendar published to, once known
    int requests = 0; // requests sent
    int writes = 0; // PUTs and DELETEs sent
    bool ok() const { return problem == Problem::None; }
};

// How long and how much one run may take, whatever the server does; a run over a limit ends
// with one Czech line, keeping what it stored.
struct PublishLimits {
    int silenceMs = 30000; // a request with nothing arriving for this long
    int requestMs = 2 * 60000; // a request, however slowly its answer trickles in
    int runMs = 30 * 60000; // the whole run
    qint64 answerBytes = qint64(32) << 20; // an answer, checked as it arrives
};

// Why an address may not be used, checked before anything is sent: empty when it may.
// Plain http is allowed only to the loopback (127.0.0.0/8, ::1, localhost).
QString calDavAddressProblem(const QUrl& url);
// The Czech line of what was sent.
QString publishSummary(const PublishCounts& counts);
// A UID of ours: the day and kind, then ownSuffix (the user's part and the application id).
bool isOwnUid(const QString& uid, const QString& ownSuffix);
// The resource name of a UID: one percent-encoded path segment plus ".ics".
QString resourceName(const QString& uid);
// How many writes go to a calendar at once: several hide the round trips to a server over a
// network; a server on this machine has none to hide, and its workers would only contend
// (Radicale with four at a time: a fifth slower, twice as slow when it syncs each write).
int requestsInFlightFor(const QUrl& calendar);

// Publishes a user's events to a CalDAV calendar (RFC 4791), one way: finds the calendar
// (well-known address, principal, calendar home) or creates it, then sends only what changed
// since the stored state: PUT with If-None-Match: * for new events, with If-Match for changed
// ones, DELETE with If-Match for ours no longer exported. Resources whose UID does not end
// with ownSuffix are never changed. A 412 fetches the current ETag and writes ours again.
class CalDavPublisher : public QObject {
    Q_OBJECT
public:
    using PublishedEvent = Database::PublishedEvent;

    explicit CalDavPublisher(QObject* parent = nullptr);
    ~CalDavPublisher() override;

    // Per request; a server silent for this long is a timeout.
    void setTransferTimeout(int ms) { limits_.silenceMs = ms; }
    void setLimits(const PublishLimits& limits) { limits_ = limits; }
    // Requests in flight at once; 0 (the default): chosen by the calendar's address, see
    // requestsInFlightFor.
    void setParallelRequests(int n) { parallel_ = std::max(0, n); }

    struct Job {
        CalDavAccount account;
        QUrl knownCalendar; // the calendar found before for this address; empty: find it
        QString collectionName; // a new calendar's path segment below the calendar home
        QString displayName; // a new calendar's name
        std::vector<OutgoingEvent> events;
        QList<PublishedEvent> state;
        QString ownSuffix; // the end of the UIDs that are ours
    };
    // Starts; finished() follows once (also for a refusal, from the event loop).
    void publish(Job job);
    bool isRunning() const;

signals:
    // The sync state as it changes, in batches: entries stored or replaced, UIDs gone.
    void stateChanged(const QList<Database::PublishedEvent>& entries, const QStringList& removed);
    void finished(const PublishReport& report);

private:
    PublishLimits limits_;
    int parallel_ = 0;
    // The work on the network, from the module "lomvida-caldav" at the first publish.
    std::unique_ptr<CalDavTransfer> transfer_;
};
