/*
 * Publishes one user's events to a CalDAV calendar, both from the command line and from the window
 * program. Settings, the last result and the sync state live in the database per user key, under
 * names that start with the prefix. publishEventsOf builds the events and their content hashes,
 * and publishOnce drives one publisher to its end inside a local event loop; runCalDavCommand
 * checks user, settings, address, password and lock in that order before calling it.
 * CalDavPublishing works asynchronously per user key: publishSoon debounces, start takes the lock
 * and finds the password, launch builds the job, and ended records the result, schedules retries
 * and replays a request that arrived while a run was going. Both paths take a PublishLock named
 * after the same data folder and user key.
 */
#include "exchange/CalDavPublishing.h"

#include "core/CommandLine.h"
#include "core/Session.h"
#include "exchange/IcsCommand.h"
#include "exchange/IcsFile.h"
#include "exchange/Keyring.h"
#include "exchange/UserCalendar.h"
#include "platform/Clock.h"
#include "platform/HeldName.h"
#include "platform/Installation.h"
#include "platform/Text.h"
#include "store/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// CalDavSettings::read asks the database only for settings with this prefix, and every name
// written here carries it.
const QString prefix = QStringLiteral("caldav.");
const QDateTime fixedStamp = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
const QString calendarNotBuilt = QStringLiteral("Kalendář se nepodařilo sestavit.");

// The stored address as the requests use it, so the calendar found belongs to one spelling.
QString addressKey(const QString& url)
{
    // Trimmed and parsed strictly, so the stored address compares with account.url.toString(),
    // which is parsed the same way.
    return QUrl(url.trimmed(), QUrl::StrictMode).toString();
}

QString nowText(const QDateTime& when)
{
    // Stored as ISO text in UTC; status() reads it back and shows it in local time.
    return when.toUTC().toString(Qt::ISODate);
}
} // namespace

CalDavSettings CalDavSettings::read(const Database& database, const QString& userKey)
{
    const QHash<QString, QString> v = database.userSettings(userKey, prefix);
    CalDavSettings s;
    s.url = v.value(prefix + QStringLiteral("url"));
    s.login = v.value(prefix + QStringLiteral("login"));
    s.what = v.value(prefix + QStringLiteral("what"));
    // An unknown kinds text is dropped, so later it reads as empty, which means all kinds.
    if (!s.what.isEmpty() && !eventKindsOf(s.what))
        s.what.clear();
    bool ok = false;
    const int years = v.value(prefix + QStringLiteral("years")).toInt(&ok);
    // A missing value, a non-number or a count outside 1..maxYears keeps the default of
    // CalDavSettings.
    if (ok && years >= 1 && years <= maxYears)
        s.years = years;
    // Flags are stored as "1" or as empty text; anything else reads as false.
    s.automatic = v.value(prefix + QStringLiteral("auto")) == QLatin1String("1");
    s.calendar = v.value(prefix + QStringLiteral("calendar"));
    s.calendarFor = v.value(prefix + QStringLiteral("calendarFor"));
    s.lastResult = v.value(prefix + QStringLiteral("lastResult"));
    s.lastTime = v.value(prefix + QStringLiteral("lastTime"));
    s.owed = v.value(prefix + QStringLiteral("owed")) == QLatin1String("1");
    return s;
}

void recordPublishResult(Database& database, const QString& userKey, const QString& line, bool owed)
{
    // Result, time and owed flag are written in one call; owed is "1" after a failure and empty
    // after success.
    database.setUserSettings(userKey,
        { { prefix + QStringLiteral("lastResult"), line },
            { prefix + QStringLiteral("lastTime"), nowText(QDateTime::currentDateTimeUtc()) },
            { prefix + QStringLiteral("owed"), owed ? QStringLiteral("1") : QString() } });
}

bool CalDavSettings::write(Database& database, const QString& userKey) const
{
    // Only the user's own choices are written here; the found calendar and the last result keep
    // their own entries. Returns whether the database took them.
    return database.setUserSettings(userKey,
        { { prefix + QStringLiteral("url"), url.trimmed() },
            { prefix + QStringLiteral("login"), login }, { prefix + QStringLiteral("what"), what },
            { prefix + QStringLiteral("years"), QString::number(years) },
            { prefix + QStringLiteral("auto"), automatic ? QStringLiteral("1") : QString() } });
}

QString userNameOfKey(const QString& userKey)
{
    // The key is a file name, and completeBaseName drops only the last suffix, so "a.b.ext" gives
    // "a.b".
    return QFileInfo(userKey).completeBaseName();
}

QString ownUidSuffix(const QString& userName)
{
    CalendarEvent probe;
    probe.start = QDate(2000, 1, 1);
    const QString uid = icsUid(probe, userName);
    // The day fills positions 0..7 and the hyphen after it is at 8, so searching from 9 finds the
    // hyphen after the kind; the suffix starts there, and isOwnUid's pattern covers what comes
    // before it.
    return uid.mid(uid.indexOf(QLatin1Char('-'), 9));
}

QString calendarCollectionName(const QString& userName)
{
    return QStringLiteral("lomvida-") + userName.trimmed();
}

QString calendarDisplayName(const QString& userName)
{
    return QStringLiteral("Lomvida – ") + userName.trimmed();
}

PublishEvents publishEventsOf(Platform& platform, const QString& userName, const QString& what,
    int years, const QDateTime& now)
{
    PublishEvents out;
    // Its own read-only session, apart from any session the caller holds; an opening problem ends
    // the call here with no events.
    Session session(platform);
    out.error = session.openReadOnly(userName);
    if (!out.error.isEmpty())
        return out;
    out.userName = session.currentUserName();
    out.userKey = session.userKey();
    out.dataFolder = session.store.dataFolder();
    EventKinds kinds = allEventKinds;
    // An unknown kinds text falls back to all kinds rather than publishing nothing.
    if (!what.isEmpty())
        kinds = eventKindsOf(what).value_or(allEventKinds);
    // Without a shift cycle there are no shifts to publish, so that kind is removed.
    if (session.store.CycleLength <= 0)
        kinds &= ~EventKinds(EventKind::Shift);
    const QDate from(session.currentYear(), 1, 1);
    // Whole years from 1 January of the current year, with the count clamped again: years 3 in
    // year Y covers 1.1.Y to 31.12.Y+2, and years 0 covers year Y alone.
    const QDate to(
        session.currentYear() + std::clamp(years, 1, CalDavSettings::maxYears) - 1, 12, 31);
    // As every export builds it: day changes, shift times and alarms included.
    const std::vector<CalendarEvent> events
        = buildCalendarEvents(userEventSource(session, from, to), from, to, kinds);
    const QString zone = icsTimeZone(session.CzechHolidaysShown);
    out.events.reserve(events.size());
    for (const CalendarEvent& event : events) {
        // Hashed with a fixed stamp: only a change of the event itself makes it differ.
        const QByteArray text = icsCalendar({ event }, out.userName, fixedStamp, zone);
        if (text.isEmpty()) {
            // One event that cannot be built drops them all: a partial list would make the missing
            // events look as if they were no longer exported.
            out.error = calendarNotBuilt;
            out.events.clear();
            return out;
        }
        OutgoingEvent outgoing;
        outgoing.uid = icsUid(event, out.userName);
        outgoing.hash = QString::fromLatin1(
            QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
        // The body carries the real stamp; only the hash uses the fixed one.
        outgoing.body = icsResourceBody(text, now);
        out.events.push_back(std::move(outgoing));
    }
    return out;
}

PublishLock::PublishLock(const QString& dataFolder, const QString& userKey)
    : name_(std::make_unique<HeldName>(
        HeldName::nameFor(QStringLiteral("caldav"), dataFolder, userKey)))
{
}

PublishLock::~PublishLock() = default;

bool PublishLock::tryLock(int waitMs)
{
    // The window program passes 0 so it never waits here, while the command passes 30000.
    return name_->tryHold(waitMs);
}

PublishReport publishOnce(Database& database, const PublishEvents& events,
    const CalDavAccount& account, const CalDavSettings& settings, int timeoutMs,
    const std::function<void()>& progress, int requestsInFlight)
{
    // A publisher that lives only for this call; timeoutMs sets only the silence limit, and the
    // other limits keep their PublishLimits defaults.
    CalDavPublisher publisher;
    publisher.setTransferTimeout(timeoutMs);
    publisher.setParallelRequests(requestsInFlight);
    CalDavPublisher::Job job;
    job.account = account;
    // The calendar found earlier is reused only when it was found for exactly this address.
    if (!settings.calendar.isEmpty() && settings.calendarFor == account.url.toString())
        job.knownCalendar = QUrl(settings.calendar);
    job.collectionName = calendarCollectionName(events.userName);
    job.displayName = calendarDisplayName(events.userName);
    job.events = events.events;
    // A run to another address (--url once) keeps the stored calendar's state: it starts from
    // what that server lists, and stores nothing.
    const bool storedAddress
        = settings.url.isEmpty() || account.url.toString() == addressKey(settings.url);
    if (storedAddress)
        job.state = database.publishedEvents(events.userKey);
    job.ownSuffix = ownUidSuffix(events.userName);
    // State batches go to the database as they arrive, so a run cut short keeps what it already
    // sent. progress is called for every batch, even when nothing is stored.
    QObject::connect(&publisher, &CalDavPublisher::stateChanged, &publisher,
        [&](const QList<Database::PublishedEvent>& entries, const QStringList& removed) {
            if (storedAddress)
                database.updatePublishedEvents(events.userKey, entries, removed);
            if (progress)
                progress();
        });
    QEventLoop loop;
    PublishReport report;
    // ended guards against finished() having come before the loop starts; without it the loop
    // would wait for a signal that already came.
    bool ended = false;
    QObject::connect(&publisher, &CalDavPublisher::finished, &loop, [&](const PublishReport& r) {
        report = r;
        ended = true;
        loop.quit();
    });
    publisher.publish(std::move(job));
    if (!ended)
        loop.exec();
    // Only a run to the stored address records the calendar it found, and only when that calendar
    // differs, keyed by the address it was found for.
    if (report.calendar.isValid() && account.url.toString() == addressKey(settings.url)
        && report.calendar.toString() != settings.calendar) {
        database.setUserSettings(events.userKey,
            { { prefix + QStringLiteral("calendar"), report.calendar.toString() },
                { prefix + QStringLiteral("calendarFor"), account.url.toString() } });
    }
    return report;
}

QString readPasswordFile(const QString& path, QString* password)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    // Before opening, the path must be a regular file owned by the effective user, with no group
    // or other permission bits set.
    if (::stat(name.constData(), &st) != 0)
        return QStringLiteral("Soubor s heslem %1 nelze přečíst.").arg(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Soubor s heslem %1 není obyčejný soubor.").arg(path);
    if ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid())
        return QStringLiteral("Soubor s heslem %1 smí číst jen jeho vlastník (chmod 600).")
            .arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Soubor s heslem %1 nelze přečíst.").arg(path);
    // A longer first line is refused, never cut: a cut password would only be refused later.
    constexpr qsizetype longest = 4096;
    QByteArray line = file.readLine(longest + 3); // the line, CR, LF
    // A line counts as whole when its LF arrived or the file ended. A 5000-byte first line stops
    // the read with neither, so it is refused; 4096 bytes followed by CR LF lose both and are
    // accepted.
    const bool whole = line.endsWith('\n') || file.atEnd();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!whole || line.size() > longest)
        return QStringLiteral("První řádek souboru s heslem %1 je delší než %2 bajtů; heslo se "
                              "nezkracuje.")
            .arg(path)
            .arg(longest);
    *password = QString::fromUtf8(line);
    // Only the first line counts, so a file that starts with a newline is refused as empty.
    if (password->isEmpty())
        return QStringLiteral("Soubor s heslem %1 je prázdný.").arg(path);
    return {};
}

int runCalDavCommand(Platform& platform, const CommandLine& commandLine)
{
    // Every failure prints one line and makes the command exit with 1.
    auto failWith = [](const QString& line) {
        printErrorLine(line);
        return 1;
    };
    const QString user = commandLine.value(QStringLiteral("user"));
    // --user given with only blanks is an error; when --user is absent, an empty name goes on to
    // openReadOnly.
    if (commandLine.isSet(QStringLiteral("user")) && trimBlanks(user).isEmpty())
        return failWith(QStringLiteral("Chybí jméno uživatele za volbou --user."));

    // The user first, read as --ics reads it; then the settings and state of the database.
    Session session(platform);
    if (const QString problem = session.openReadOnly(user); !problem.isEmpty())
        return failWith(problem);
    const QString userKey = session.userKey();
    const QString userName = session.currentUserName();
    const QString dataFolder = session.store.dataFolder();
    Database database;
    database.open(dataFolder);
    // The sync state and the result are stored while the run goes, so the database must be
    // writable before anything is sent.
    if (!database.isWritable())
        return failWith(QStringLiteral("Do databáze %1 nelze zapsat, co bylo publikováno.")
                            .arg(QDir::toNativeSeparators(database.path())));
    const CalDavSettings settings = CalDavSettings::read(database, userKey);

    CalDavAccount account;
    // --url replaces the stored address for this run only and is never written to the settings.
    account.url = QUrl(commandLine.isSet(QStringLiteral("url"))
            ? commandLine.value(QStringLiteral("url")).trimmed()
            : settings.url,
        QUrl::StrictMode);
    account.login = commandLine.isSet(QStringLiteral("login"))
        ? commandLine.value(QStringLiteral("login"))
        : settings.login;
    if (account.url.isEmpty())
        return failWith(QStringLiteral("Uživatel „%1“ nemá nastavenou adresu kalendáře; zadejte ji "
                                       "v okně Publikování kalendáře nebo volbou --url.")
                            .arg(userName));
    // The address is checked before any password is read and before any request is sent.
    if (const QString problem = calDavAddressProblem(account.url); !problem.isEmpty())
        return failWith(problem);

    // A password file wins over the keyring. With no login, no password is looked up at all and
    // the password stays empty.
    if (commandLine.isSet(QStringLiteral("password-file"))) {
        if (const QString problem = readPasswordFile(
                commandLine.value(QStringLiteral("password-file")), &account.password);
            !problem.isEmpty())
            return failWith(problem);
    } else if (!account.login.isEmpty()) {
        // This lookup blocks, and each failing result ends the command with its own line.
        const auto [result, password] = Keyring::readMovingNow(
            Keyring::keyFor(userKey, account.url.toString(), account.login),
            Keyring::folderKeyFor(dataFolder, userKey));
        if (result == Keyring::Result::Unavailable)
            return failWith(QStringLiteral("Klíčenka systému není dostupná; zadejte heslo volbou "
                                           "--password-file."));
        if (result == Keyring::Result::NotFound)
            // A locked keyring answers the same (Secret Service hides what is locked).
            return failWith(QStringLiteral("V klíčence není heslo uživatele „%1“, nebo je klíčenka "
                                           "zamčená; uložte ho v okně Publikování kalendáře, nebo "
                                           "zadejte --password-file.")
                                .arg(userName));
        account.password = password;
    }

    // The lock is taken only after every check has passed, and the command waits up to 30 s for
    // another run that holds it.
    PublishLock lock(dataFolder, userKey);
    if (!lock.tryLock(30000))
        return failWith(QStringLiteral("Kalendář uživatele „%1“ právě publikuje jiný běh programu; "
                                       "nic se neodeslalo.")
                            .arg(userName));
    const PublishEvents events = publishEventsOf(
        platform, userName, settings.what, settings.years, QDateTime::currentDateTimeUtc());
    if (!events.error.isEmpty())
        return failWith(events.error);
    // The key of this command's session is set on the events, so the state is read and written
    // under the key the settings came from.
    PublishEvents keyed = events;
    keyed.userKey = userKey;
    const PublishReport report = publishOnce(database, keyed, account, settings);
    // The window shows this run's result too; a one-off address owes the stored one nothing.
    if (settings.url.isEmpty() || account.url.toString() == addressKey(settings.url))
        recordPublishResult(database, userKey,
            report.ok() ? publishSummary(report.counts) : report.message, !report.ok());
    if (!report.ok())
        return failWith(report.message);
    printToStdout(publishSummary(report.counts) + QLatin1Char('\n'));
    return 0;
}

// --- the window program's publishing ---

struct CalDavPublishing::Run {
    // The lock is held for as long as the Run lives; ended and forget drop the Run by taking it
    // out of running_.
    std::unique_ptr<PublishLock> lock;
    std::unique_ptr<CalDavPublisher> publisher;
    QString userKey;
};

CalDavPublishing::CalDavPublishing(Session& session, QObject* parent)
    : QObject(parent)
    , session_(session)
{
}

CalDavPublishing::~CalDavPublishing() = default;

QTimer* CalDavPublishing::timerFor(QHash<QString, QTimer*>& timers, const QString& userKey)
{
    // One single-shot timer per user in each map, made on first use and owned by this object.
    QTimer*& timer = timers[userKey];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
    }
    return timer;
}

// Debounces automatic runs: each call restarts the timer, so a burst of changes ends in one run
// debounceMs_ after the last change. It does nothing when automatic publishing is off, there is no
// address, or the password was refused.
void CalDavPublishing::publishSoon(const QString& userKey)
{
    if (userKey.isEmpty())
        return;
    const CalDavSettings settings = CalDavSettings::read(session_.database, userKey);
    if (!settings.automatic || settings.url.isEmpty() || passwordRefused_.contains(userKey))
        return;
    if (running_.contains(userKey)) {
        // A change made during a run is remembered, and ended replays it through publishSoon.
        again_.insert(userKey);
        return;
    }
    QTimer* timer = timerFor(soon_, userKey);
    // The old connection is removed first; otherwise each call would add one more start to the
    // same timeout.
    timer->disconnect();
    connect(timer, &QTimer::timeout, this, [this, userKey] { start(userKey, true); });
    timer->start(debounceMs_);
}

// The button's run cancels a pending debounce or retry and resets the backoff. If a run is already
// going, that run is followed by another through publishSoon, and only if automatic publishing is
// on.
void CalDavPublishing::publishNow(const QString& userKey)
{
    if (userKey.isEmpty())
        return;
    if (QTimer* t = soon_.value(userKey))
        t->stop();
    if (QTimer* t = retry_.value(userKey))
        t->stop();
    retryCount_.remove(userKey);
    if (running_.contains(userKey)) {
        again_.insert(userKey);
        return;
    }
    start(userKey, false);
}

void CalDavPublishing::publishOwed()
{
    // Starts every user whose last result is owed and who still has an address. These are
    // automatic runs, so a refused password keeps them from starting.
    for (const QString& file : std::as_const(session_.store.UserFiles)) {
        const QString userKey = QFileInfo(file).fileName();
        const CalDavSettings settings = CalDavSettings::read(session_.database, userKey);
        if (settings.owed && !settings.url.isEmpty() && !running_.contains(userKey))
            start(userKey, true);
    }
}

bool CalDavPublishing::isRunning(const QString& userKey) const
{
    return running_.contains(userKey);
}

QString CalDavPublishing::status(const QString& userKey) const
{
    if (running_.contains(userKey))
        return QStringLiteral("Publikuji…");
    const CalDavSettings s = CalDavSettings::read(session_.database, userKey);
    if (s.lastResult.isEmpty())
        return QStringLiteral("Zatím nepublikováno.");
    // lastTime is stored in UTC and shown here in local time, as day.month.year hour:minute,
    // before the result text.
    const QDateTime when = QDateTime::fromString(s.lastTime, Qt::ISODate).toLocalTime();
    return when.toString(QStringLiteral("d.M.yyyy H:mm")) + QStringLiteral(": ") + s.lastResult;
}

void CalDavPublishing::setPassword(const QString& userKey, const QString& password)
{
    // The password stays in memory until the program ends, and it lifts a refusal so automatic
    // runs can start again.
    passwords_.insert(userKey, password);
    passwordRefused_.remove(userKey);
    // What the old password could not publish goes now.
    if (CalDavSettings::read(session_.database, userKey).owed && !running_.contains(userKey))
        QTimer::singleShot(0, this, [this, userKey] {
            if (!running_.contains(userKey))
                start(userKey, true);
        });
    // The keyring write is asynchronous; passwordStored reports whether it succeeded, and the run
    // does not wait for it.
    Keyring::write(
        accountKey(userKey), password, this,
        [this, userKey](Keyring::Result result) {
            emit passwordStored(userKey, result == Keyring::Result::Ok);
        },
        keyringTimeoutMs_);
}

void CalDavPublishing::start(const QString& userKey, bool automatic)
{
    const CalDavSettings settings = CalDavSettings::read(session_.database, userKey);
    // Each early end records why: no address, a refused password on an automatic run (silently),
    // or a lock held elsewhere, which also schedules a retry.
    if (settings.url.isEmpty()) {
        setResult(userKey, QStringLiteral("Není zadána adresa kalendáře."), false);
        return;
    }
    if (automatic && passwordRefused_.contains(userKey))
        return;
    auto run = std::make_shared<Run>();
    run->userKey = userKey;
    run->lock = std::make_unique<PublishLock>(session_.store.dataFolder(), userKey);
    // tryLock(0) never blocks the window. The owed flag keeps its old value, because this attempt
    // decided nothing.
    if (!run->lock->tryLock(0)) {
        setResult(userKey,
            QStringLiteral("Publikování už běží jinde (příkaz --caldav); zkusím to později."),
            CalDavSettings::read(session_.database, userKey).owed);
        scheduleRetry(userKey);
        return;
    }
    // The run counts as running before the password lookup, so a request that arrives meanwhile
    // only sets again_.
    running_.insert(userKey, run);
    emit statusChanged(userKey);
    // A password typed in the window, or no login at all (an empty password), skips the keyring.
    if (passwords_.contains(userKey) || settings.login.isEmpty()) {
        launch(userKey, passwords_.value(userKey), automatic);
        return;
    }
    Keyring::readMoving(
        accountKey(userKey), Keyring::folderKeyFor(session_.store.dataFolder(), userKey), this,
        [this, userKey, automatic](Keyring::Result result, const QString& password) {
            // Any answer other than Ok ends the run as a Password problem, which stops automatic
            // runs until setPassword is called.
            if (result == Keyring::Result::Ok)
                return launch(userKey, password, automatic);
            PublishReport report;
            report.problem = PublishReport::Problem::Password;
            report.message = result == Keyring::Result::NotFound
                ? QStringLiteral("Heslo k serveru není v klíčence, nebo je klíčenka zamčená; "
                                 "zadejte ho v okně Publikování kalendáře.")
                : QStringLiteral("Klíčenka systému není dostupná; zadejte heslo v okně Publikování "
                                 "kalendáře (platí do ukončení programu).");
            ended(userKey, report, automatic);
        },
        keyringTimeoutMs_);
}

void CalDavPublishing::launch(const QString& userKey, const QString& password, bool automatic)
{
    const std::shared_ptr<Run> run = running_.value(userKey);
    // A run forgotten while the keyring was answering is gone from running_, and nothing is
    // launched.
    if (!run)
        return;
    const CalDavSettings settings = CalDavSettings::read(session_.database, userKey);
    // The events are built from the name derived from the key, in a session separate from the
    // window's.
    PublishEvents events = publishEventsOf(session_.platform, userNameOfKey(userKey), settings.what,
        settings.years, QDateTime::currentDateTimeUtc());
    if (!events.error.isEmpty()) {
        PublishReport report;
        report.problem = PublishReport::Problem::Server;
        report.message = events.error;
        return ended(userKey, report, automatic);
    }
    CalDavPublisher::Job job;
    job.account = { QUrl(settings.url, QUrl::StrictMode), settings.login, password };
    // The calendar found earlier is trusted only if it was found for the stored address in its
    // parsed spelling.
    if (!settings.calendar.isEmpty() && settings.calendarFor == addressKey(settings.url))
        job.knownCalendar = QUrl(settings.calendar);
    job.collectionName = calendarCollectionName(events.userName);
    job.displayName = calendarDisplayName(events.userName);
    job.events = std::move(events.events);
    // The window always publishes to the stored address, so the stored state is always used and
    // updated.
    job.state = session_.database.publishedEvents(userKey);
    job.ownSuffix = ownUidSuffix(events.userName);
    run->publisher = std::make_unique<CalDavPublisher>();
    run->publisher->setLimits(limits_);
    connect(run->publisher.get(), &CalDavPublisher::stateChanged, this,
        [this, userKey](
            const QList<Database::PublishedEvent>& entries, const QStringList& removed) {
            session_.database.updatePublishedEvents(userKey, entries, removed);
        });
    connect(run->publisher.get(), &CalDavPublisher::finished, this,
        [this, userKey, automatic, url = addressKey(settings.url), known = settings.calendar](
            const PublishReport& report) {
            if (report.calendar.isValid() && report.calendar.toString() != known)
                session_.database.setUserSettings(userKey,
                    { { prefix + QStringLiteral("calendar"), report.calendar.toString() },
                        { prefix + QStringLiteral("calendarFor"), url } });
            ended(userKey, report, automatic);
        });
    run->publisher->publish(std::move(job));
}

void CalDavPublishing::ended(const QString& userKey, const PublishReport& report, bool automatic)
{
    // The publisher may still be on the stack: let it go from the event loop.
    if (const std::shared_ptr<Run> run = running_.take(userKey); run && run->publisher)
        run->publisher.release()->deleteLater();
    using P = PublishReport::Problem;
    // Success clears the backoff and the owed flag; any failure marks the result owed.
    if (report.ok()) {
        retryCount_.remove(userKey);
        setResult(userKey, publishSummary(report.counts), false);
    } else {
        setResult(userKey, report.message, true);
        // A refused password stops automatic runs and forgets the typed password until setPassword
        // is called.
        if (report.problem == P::Password) {
            passwordRefused_.insert(userKey);
            passwords_.remove(userKey);
        }
        // The button's own run shows its result in the window; a background run speaks once.
        if (automatic)
            tell(userKey, report.message);
        // Only network problems retry on their own; other failures wait for the next change,
        // publishNow or publishOwed.
        if (report.problem == P::Network)
            scheduleRetry(userKey);
    }
    emit published(userKey, report);
    // A request made during the run starts a debounced run now.
    if (again_.remove(userKey))
        publishSoon(userKey);
}

void CalDavPublishing::scheduleRetry(const QString& userKey)
{
    const int n = retryCount_.value(userKey);
    retryCount_.insert(userKey, n + 1);
    // The pause doubles with each attempt up to longestRetryMs_: with retryMs_ at 30000, the third
    // attempt waits 120000 ms. The shift stops at 16 so the 64-bit value stays far from overflow.
    const qint64 pause = std::min<qint64>(qint64(retryMs_) << std::min(n, 16), longestRetryMs_);
    QTimer* timer = timerFor(retry_, userKey);
    timer->disconnect();
    connect(timer, &QTimer::timeout, this, [this, userKey] {
        // A retry never starts a second run; if one is going, its own end decides what follows.
        if (!running_.contains(userKey))
            start(userKey, true);
    });
    timer->start(int(pause));
}

void CalDavPublishing::tell(const QString& userKey, const QString& text)
{
    // A user is told once; only forget clears told_, and a later success does not.
    if (told_.contains(userKey))
        return;
    told_.insert(userKey);
    emit message(QStringLiteral("Publikování kalendáře uživatele „%1“: %2")
                     .arg(userNameOfKey(userKey), text));
}

void CalDavPublishing::setResult(const QString& userKey, const QString& text, bool owed)
{
    // The result is always stored with its owed flag before the window hears of the change.
    recordPublishResult(session_.database, userKey, text, owed);
    emit statusChanged(userKey);
}

void CalDavPublishing::forget(const QString& userKey)
{
    // A run still going would write its state under a name that is gone.
    if (const std::shared_ptr<Run> run = running_.take(userKey); run && run->publisher) {
        // Disconnected first, so finished() cannot reach ended and no state is written under the
        // old key.
        run->publisher->disconnect(this);
        run->publisher.release()->deleteLater();
        emit statusChanged(userKey);
    }
    again_.remove(userKey);
    // Pending debounce and retry timers go as well, so no run starts later for this key.
    for (QHash<QString, QTimer*>* timers : { &soon_, &retry_ }) {
        if (QTimer* t = timers->take(userKey))
            t->deleteLater();
    }
    told_.remove(userKey);
    retryCount_.remove(userKey);
}

void CalDavPublishing::userRenamed(const QString& fromKey, const QString& toKey)
{
    // The new key starts with no runs or timers; the in-memory password and the refusal move over
    // to it.
    forget(fromKey);
    if (passwords_.contains(fromKey))
        passwords_.insert(toKey, passwords_.take(fromKey));
    if (passwordRefused_.remove(fromKey))
        passwordRefused_.insert(toKey);
    // Only a user who publishes has an entry; everyone else never wakes the keyring.
    if (CalDavSettings::read(session_.database, toKey).url.isEmpty())
        return;
    // The entry of an older version, if still there, goes straight to the new name.
    const CalDavSettings settings = CalDavSettings::read(session_.database, toKey);
    const QString to = Keyring::keyFor(toKey, settings.url, settings.login);
    // The keyring entry moves from the old key to the new one; only when none is found under the
    // old key is the data folder's entry moved instead.
    if (Keyring::move(Keyring::keyFor(fromKey, settings.url, settings.login), to, keyringTimeoutMs_)
        == Keyring::Result::NotFound)
        Keyring::move(
            Keyring::folderKeyFor(session_.store.dataFolder(), fromKey), to, keyringTimeoutMs_);
}

void CalDavPublishing::userDeleting(const QString& userKey)
{
    forget(userKey);
    // The account key is computed now, while this user's address and login can still be read from
    // the settings.
    if (!CalDavSettings::read(session_.database, userKey).url.isEmpty())
        deleting_.insert(userKey, accountKey(userKey));
}

void CalDavPublishing::userDeleted(const QString& userKey)
{
    // Both the account entry remembered here and the data folder's entry are removed, and only for
    // a user who had an address when userDeleting ran.
    forget(userKey);
    passwords_.remove(userKey);
    passwordRefused_.remove(userKey);
    if (!deleting_.contains(userKey))
        return;
    Keyring::removeNow(deleting_.take(userKey), keyringTimeoutMs_);
    Keyring::removeNow(
        Keyring::folderKeyFor(session_.store.dataFolder(), userKey), keyringTimeoutMs_);
}

QString CalDavPublishing::accountKey(const QString& userKey) const
{
    // The entry is named by user key, address and login, so a changed address or login looks under
    // another name.
    const CalDavSettings settings = CalDavSettings::read(session_.database, userKey);
    return Keyring::keyFor(userKey, settings.url, settings.login);
}
