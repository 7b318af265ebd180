/*
 * Publishes a prepared set of calendar events to a CalDAV server. publish resets the run, then
 * checks a remembered calendar or starts discovery; discovery follows the principal and
 * calendar-home-set to a home, where the named collection is checked and created if absent. The
 * ready calendar's members are listed by ETag, and their UIDs are read by REPORT only when no
 * state for that calendar is known. The caller's plan turns that into PUT and DELETE items, which
 * pump runs a few at a time under If-Match or If-None-Match. Every request goes through send; the
 * first error ends the run through fail, and finish flushes state and reports.
 */
#include "exchange/DavInput.h"
#include "modules/caldav/CalDavModule.h"
#include "modules/caldav/KeyringJobs.h"

#include <QAuthenticator>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <libical/ical.h>

#include <algorithm>

namespace {
// parseMultistatus matches elements by these namespace URIs, so whatever prefixes a server writes
// do not matter.
const QString davNs = QStringLiteral("DAV:");
const QString calDavNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");
// Up to 5 redirects in a row are followed; a request that already came through 5 and is redirected
// again ends the run.
constexpr int maxRedirects = 5;
// State changes are handed to stateChanged once this many pile up, and all of the rest at finish.
constexpr int stateBatch = 50;

// One resource of a multistatus answer with the properties that came with status 200.
struct DavResource {
    QUrl href;
    QString rawHref; // as the server wrote it, for resourceInCalendar
    bool isCalendar = false;
    bool isCollection = false;
    QUrl principal;
    QUrl home;
    QString etag;
    QString data;
};

// Reads the answer as a flat stream of elements; only those inside a response count. An href
// outside a propstat is the resource's own address; inside current-user-principal or
// calendar-home-set it is that property's value. A propstat's findings are gathered in found and
// merged into current only if its status line contains " 200", so properties reported as 404 are
// ignored. Every response is appended, even one without a 200 propstat, with empty fields then.
QList<DavResource> parseMultistatus(const QByteArray& body, const QUrl& base)
{
    QList<DavResource> resources;
    QXmlStreamReader xml(body);
    DavResource current;
    DavResource found; // of the propstat being read
    bool inResponse = false;
    bool inPropstat = false;
    bool okStatus = false;
    // Set by the start of current-user-principal or calendar-home-set and cleared at its end; it
    // decides where an href inside a propstat belongs.
    QString within; // the property whose href children are read
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView ns = xml.namespaceUri();
            const QStringView name = xml.name();
            if (ns == davNs && name == u"response") {
                current = {};
                inResponse = true;
            } else if (!inResponse) {
                continue;
            } else if (ns == davNs && name == u"propstat") {
                inPropstat = true;
                okStatus = false;
                found = {};
            } else if (ns == davNs && name == u"href") {
                // readElementText consumes up to the closing tag, so the loop never sees the end
                // of href.
                const QString raw = xml.readElementText().trimmed();
                const QUrl url = base.resolved(QUrl(raw));
                if (!inPropstat) {
                    current.href = url;
                    current.rawHref = raw;
                } else if (within == u"principal")
                    found.principal = url;
                else if (within == u"home")
                    found.home = url;
            } else if (ns == davNs && name == u"status" && inPropstat) {
                // Example: "HTTP/1.1 200 OK" sets okStatus; "HTTP/1.1 404 Not Found" clears it.
                okStatus = xml.readElementText().contains(QLatin1String(" 200"));
            } else if (ns == davNs && name == u"current-user-principal") {
                within = QStringLiteral("principal");
            } else if (ns == calDavNs && name == u"calendar-home-set") {
                within = QStringLiteral("home");
            } else if (ns == calDavNs && name == u"calendar" && inPropstat) {
                found.isCalendar = true;
            } else if (ns == davNs && name == u"collection" && inPropstat) {
                found.isCollection = true;
            } else if (ns == davNs && name == u"getetag") {
                found.etag = xml.readElementText().trimmed();
            } else if (ns == calDavNs && name == u"calendar-data") {
                // Calendar data is kept as sent, untrimmed, for uidOf.
                found.data = xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            const QStringView ns = xml.namespaceUri();
            const QStringView name = xml.name();
            if (ns == davNs && (name == u"current-user-principal"))
                within.clear();
            else if (ns == calDavNs && name == u"calendar-home-set")
                within.clear();
            else if (ns == davNs && name == u"propstat" && inPropstat) {
                inPropstat = false;
                if (okStatus) {
                    // Flags are or-ed over every 200 propstat; addresses, ETag and data from a
                    // later one replace earlier values only when non-empty.
                    current.isCalendar |= found.isCalendar;
                    current.isCollection |= found.isCollection;
                    if (!found.principal.isEmpty())
                        current.principal = found.principal;
                    if (!found.home.isEmpty())
                        current.home = found.home;
                    if (!found.etag.isEmpty())
                        current.etag = found.etag;
                    if (!found.data.isEmpty())
                        current.data = found.data;
                }
            } else if (ns == davNs && name == u"response") {
                inResponse = false;
                resources.append(current);
            }
        }
    }
    return resources;
}

// The UID of the first component of a calendar text, read by libical.
QString uidOf(const QString& data)
{
    icalcomponent* calendar = icalparser_parse_string(data.toUtf8().constData());
    if (calendar == nullptr)
        return {};
    QString uid;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
         c != nullptr && uid.isEmpty();
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) == ICAL_VTIMEZONE_COMPONENT)
            continue;
        if (const char* text = icalcomponent_get_uid(c))
            uid = QString::fromUtf8(text);
    }
    if (uid.isEmpty() && icalcomponent_get_uid(calendar) != nullptr)
        uid = QString::fromUtf8(icalcomponent_get_uid(calendar));
    icalcomponent_free(calendar);
    return uid;
}

// Each named property is asked for as an empty element; the d and c prefixes are declared once on
// the root.
QByteArray propfindBody(const QList<std::pair<QString, QString>>& properties)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(davNs, QStringLiteral("d"));
    xml.writeNamespace(calDavNs, QStringLiteral("c"));
    xml.writeStartElement(davNs, QStringLiteral("propfind"));
    xml.writeStartElement(davNs, QStringLiteral("prop"));
    for (const auto& [ns, name] : properties)
        xml.writeEmptyElement(ns, name);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

// The new collection gets the display name and accepts only VEVENT components.
QByteArray mkcalendarBody(const QString& displayName)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(davNs, QStringLiteral("d"));
    xml.writeNamespace(calDavNs, QStringLiteral("c"));
    xml.writeStartElement(calDavNs, QStringLiteral("mkcalendar"));
    xml.writeStartElement(davNs, QStringLiteral("set"));
    xml.writeStartElement(davNs, QStringLiteral("prop"));
    xml.writeTextElement(davNs, QStringLiteral("displayname"), displayName);
    xml.writeStartElement(calDavNs, QStringLiteral("supported-calendar-component-set"));
    xml.writeEmptyElement(calDavNs, QStringLiteral("comp"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

// Asks for the ETag and full calendar text of every member matching a VCALENDAR filter, which is
// every calendar object in the collection.
QByteArray calendarQueryBody()
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(davNs, QStringLiteral("d"));
    xml.writeNamespace(calDavNs, QStringLiteral("c"));
    xml.writeStartElement(calDavNs, QStringLiteral("calendar-query"));
    xml.writeStartElement(davNs, QStringLiteral("prop"));
    xml.writeEmptyElement(davNs, QStringLiteral("getetag"));
    xml.writeEmptyElement(calDavNs, QStringLiteral("calendar-data"));
    xml.writeEndElement();
    xml.writeStartElement(calDavNs, QStringLiteral("filter"));
    xml.writeEmptyElement(calDavNs, QStringLiteral("comp-filter"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

// "localhost" in any letter case, or an IP literal in the loopback range; any other name is not
// resolved and counts as remote.
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl asCollection(QUrl url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/'))) {
        url.setPath(path + QLatin1Char('/'), QUrl::StrictMode);
    }
    return url;
}

// The port is shown only when the URL names one.
QString hostOf(const QUrl& url)
{
    return url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port())
                          : url.host();
}

// Whole minutes print as minutes and anything else as seconds rounded up: 120000 gives "2 min",
// 90000 gives "90 s" and 1500 gives "2 s".
QString durationText(int ms)
{
    return ms >= 60000 && ms % 60000 == 0 ? QStringLiteral("%1 min").arg(ms / 60000)
                                          : QStringLiteral("%1 s").arg((ms + 999) / 1000);
}

QString elsewhere(const QUrl& from, const QUrl& to)
{
    return QStringLiteral("Server %1 odkazuje na jiný server (%2); tam se z bezpečnostních důvodů "
                          "nic neposílá. Je-li to správně, zadejte přímo tuto adresu.")
        .arg(hostOf(from), hostOf(to));
}

// Several SSL errors map to one shared text; failFor removes the duplicates before joining them.
QString sslReason(const QSslError& error)
{
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
        return QStringLiteral("certifikát si server podepsal sám a systém mu nedůvěřuje");
    case QSslError::CertificateExpired:
        return QStringLiteral("platnost certifikátu vypršela");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("certifikát ještě neplatí (je správně nastavené datum?)");
    case QSslError::HostNameMismatch:
        return QStringLiteral("certifikát patří jinému serveru");
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::UnableToVerifyFirstCertificate:
        return QStringLiteral("certifikát nevydala autorita, které systém důvěřuje");
    case QSslError::CertificateRevoked:
        return QStringLiteral("certifikát byl zneplatněn");
    default:
        return QStringLiteral("certifikát nelze ověřit (%1)").arg(error.errorString());
    }
}

// The first problem of an address as a Czech message, or empty: not http or https or no host, a
// login or password inside the URL, or plain http to any host other than loopback. It checks the
// account and remembered calendar in publish, every request in send including redirect targets,
// and is exported in the module table.
QString addressProblem(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return QStringLiteral("Zadejte adresu serveru nebo kalendáře začínající https://.");
    if (!url.userInfo().isEmpty())
        return QStringLiteral("Adresa nesmí obsahovat jméno ani heslo; patří do polí "
                              "Přihlašovací jméno a Heslo.");
    if (url.scheme() == QLatin1String("http") && !isLoopbackHost(url.host()))
        return QStringLiteral("Na adresu %1 se přes nešifrované http:// nic neposílá (heslo by "
                              "šlo čitelně sítí); použijte https://.")
            .arg(url.toDisplayString());
    return {};
}

// One request at a time to a loopback server and four otherwise; pump uses it when publish got no
// positive parallel count.
int inFlightFor(const QUrl& calendar)
{
    return isLoopbackHost(calendar.host()) ? 1 : 4;
}

} // namespace

// The publisher's work on the network; CalDavPublisher (in the program) tells its results.
class CalDavEngine final : public QObject, public CalDavTransfer {
public:
    using PublishedEvent = Database::PublishedEvent;
    using Job = CalDavPublisher::Job;
    explicit CalDavEngine(Events events);
    ~CalDavEngine() override;
    void publish(Job job, const PublishLimits& limits, int parallel) override;
    bool isRunning() const override { return running_; }

private:
    // Everything a handler reads, copied out of the reply before the reply is deleted.
    struct Response;
    using Handler = std::function<void(const Response&)>;
    // One PUT or DELETE waiting in the queue or under way.
    struct Planned;

    void send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
        const QHash<QByteArray, QByteArray>& headers, Handler handler, int redirects = 0);
    void discover(const QUrl& url, bool wellKnownTried);
    void findPrincipalHome(const QUrl& principal);
    void useHome(const QUrl& home);
    // direct: the address given was the calendar's own.
    void checkCalendar(const QUrl& calendar, bool create, bool direct = false);
    void calendarReady(const QUrl& calendar);
    // What the server holds (one PROPFIND of ETags); UIDs asked for only when the state of this
    // calendar is empty.
    void listCalendar();
    void rebuildState();
    void plan();
    void pump();
    void put(const Planned& item, int attempt);
    void remove(const Planned& item, int attempt);
    void refetchEtag(const Planned& item, int attempt, bool forDelete);
    void itemDone();
    void flushState(bool force);
    void fail(PublishReport::Problem problem, const QString& message);
    void failFor(const Response& response, const QString& what);
    void finish();

    Events events_;
    QNetworkAccessManager* network_ = nullptr;
    PublishLimits limits_;
    QTimer* runDeadline_ = nullptr;
    int parallel_ = 0;
    bool running_ = false;
    bool failed_ = false;
    bool challenged_ = false; // the server asked for another scheme than Basic
    Job job_;
    // The collection that listing, planning and redirects of writes are measured against; empty
    // until calendarReady.
    QUrl calendar_;
    // The URL the listing answer came from; the raw hrefs of listing_ are resolved against it.
    QUrl listedFrom_;
    QList<ListedResource> listing_;
    PublishReport report_;
    // Owned here: recreated by every publish and deleted in the destructor.
    QList<Planned>* queue_ = nullptr;
    // Requests of queue items not yet finished; pump keeps it at or below the parallel count.
    int inFlight_ = 0;
    QList<PublishedEvent> pendingEntries_;
    QStringList pendingRemoved_;
    // QPointer entries read as null once Qt has deleted their reply, so abort loops skip them.
    QList<QPointer<QNetworkReply>> replies_;
};

struct CalDavEngine::Response {
    QUrl url;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    QList<QSslError> sslErrors;
    QByteArray etag;
    QByteArray body;
};

struct CalDavEngine::Planned {
    enum Kind { Put, Delete } kind = Put;
    QString uid;
    QUrl url;
    QString etag;
    QByteArray body;
    // Passed on into the state entry after a successful PUT.
    QString hash;
    // A new item is written with If-None-Match *, an existing one with If-Match on its ETag.
    bool isNew = false;
    // Counted under repaired rather than created or changed.
    bool repair = false;
};

CalDavEngine::CalDavEngine(Events events)
    : events_(std::move(events))
    , network_(new QNetworkAccessManager(this))
{
    // Redirects are never followed by Qt; send decides about each Location itself.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // No cookies and no cached credentials between runs: every request says who it is.
    network_->setCookieJar(nullptr);
    // A server that asks for another scheme than Basic (Digest) is answered once per request,
    // and only on the user's own server; a second ask means the password is wrong, and the
    // request ends with the server's 401.
    connect(network_, &QNetworkAccessManager::authenticationRequired, this,
        [this](QNetworkReply* reply, QAuthenticator* authenticator) {
            // Answered only while a run is going, only for a reply on the account's server, and
            // only on that reply's first challenge.
            if (!running_ || !sameDavServer(job_.account.url, reply->url())
                || reply->property("asked").toBool())
                return;
            reply->setProperty("asked", true);
            // Stays set for the rest of the run, so later requests from send drop the Basic header
            // and leave the scheme to Qt.
            challenged_ = true;
            authenticator->setUser(job_.account.login);
            authenticator->setPassword(job_.account.password);
        });
    runDeadline_ = new QTimer(this);
    runDeadline_->setSingleShot(true);
    // Ends the whole run after runMs whatever is under way; fail aborts the open replies and
    // finish still stores what succeeded.
    connect(runDeadline_, &QTimer::timeout, this, [this] {
        fail(PublishReport::Problem::Network,
            QStringLiteral("Publikování nestihlo skončit za %1; co se odeslalo, zůstává, "
                           "zbytek se pošle příště.")
                .arg(durationText(limits_.runMs)));
    });
}

CalDavEngine::~CalDavEngine()
{
    delete queue_;
    // Each open reply is disconnected before it is aborted, so its finished handler never runs on
    // an engine being destroyed.
    for (const QPointer<QNetworkReply>& reply : std::as_const(replies_)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }
}

void CalDavEngine::publish(Job job, const PublishLimits& limits, int parallel)
{
    limits_ = limits;
    // Zero or a negative value means that pump picks the count by host through inFlightFor.
    parallel_ = std::max(0, parallel);
    // Credentials Qt kept from an earlier run (the password may have changed since).
    network_->clearAccessCache();
    challenged_ = false;
    job_ = std::move(job);
    report_ = {};
    failed_ = false;
    running_ = true;
    inFlight_ = 0;
    pendingEntries_.clear();
    pendingRemoved_.clear();
    // A new queue per run, so items left from a failed run are dropped.
    delete queue_;
    queue_ = new QList<Planned>;
    calendar_.clear();
    // However the server answers, the run ends: what was stored stays, the rest goes next time.
    runDeadline_->start(limits_.runMs);
    // The failure is reported from the event loop, so the caller only sees finished after publish
    // has returned; discovery and the calendar check start the same way.
    if (const QString problem = addressProblem(job_.account.url); !problem.isEmpty()) {
        QTimer::singleShot(
            0, this, [this, problem] { fail(PublishReport::Problem::Refused, problem); });
        return;
    }
    // The remembered calendar is used only when it is valid, passes addressProblem and is on the
    // account's server; anything else starts discovery from the account address.
    if (job_.knownCalendar.isValid() && addressProblem(job_.knownCalendar).isEmpty()
        && sameDavServer(job_.account.url, job_.knownCalendar))
        QTimer::singleShot(
            0, this, [this] { checkCalendar(asCollection(job_.knownCalendar), false); });
    else
        QTimer::singleShot(0, this, [this] { discover(job_.account.url, false); });
}

void CalDavEngine::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
    const QHash<QByteArray, QByteArray>& headers, Handler handler, int redirects)
{
    // Every address, also one a redirect gives, passes the check before anything is sent.
    if (const QString problem = addressProblem(url); !problem.isEmpty()) {
        fail(PublishReport::Problem::Refused, problem);
        return;
    }
    // The login and password go to the server the user gave, nowhere else.
    if (!sameDavServer(job_.account.url, url)) {
        fail(PublishReport::Problem::Server, elsewhere(job_.account.url, url));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A request with no data moving for silenceMs is ended by Qt.
    request.setTransferTimeout(limits_.silenceMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Lomvida"));
    // Basic at once, saving a round trip; once the server asked for another scheme, Qt answers
    // with what the server asked for.
    if (!challenged_ && (!job_.account.login.isEmpty() || !job_.account.password.isEmpty())) {
        // "login:password" in UTF-8, base64-encoded as Basic requires.
        const QByteArray credentials
            = (job_.account.login + QLatin1Char(':') + job_.account.password).toUtf8();
        request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    }
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // A value that could end the header line would start a request of the server's making.
        if (std::any_of(it.value().cbegin(), it.value().cend(),
                [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; })) {
            // One bad header value refuses this request and ends the whole run; nothing of it is
            // sent.
            fail(PublishReport::Problem::Server,
                QStringLiteral("Hodnota pro server %1 obsahuje neplatné znaky; požadavek se "
                               "neodeslal.")
                    .arg(hostOf(url)));
            return;
        }
        request.setRawHeader(it.key(), it.value());
    }
    // The XML type is added only to requests with a body and without their own type; PUT passes
    // text/calendar.
    if (!body.isEmpty() && !headers.contains("Content-Type"))
        request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    // Counted before sending, so redirects and ETag refetches count as requests of their own.
    ++report_.requests;
    QNetworkReply* reply = network_->sendCustomRequest(request, verb, body);
    // Tracked so that fail and the destructor can abort whatever is still open.
    replies_.append(reply);
    // Never more of an answer in memory than the limit: Qt stops reading there, and the run
    // ends as soon as the answer is known to be larger.
    reply->setReadBufferSize(limits_.answerBytes + 1);
    // Takes the largest of the bytes received, the total announced by progress (which may be -1)
    // and Content-Length, and fails the run when any of them is above the limit. Called with zeros
    // on metaDataChanged, so then only the announced length counts.
    const auto tooLarge = [this, reply, url](qint64 received, qint64 total) {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (std::max({ received, total, announced }) > limits_.answerBytes)
            fail(PublishReport::Problem::Server,
                QStringLiteral("Odpověď serveru %1 je větší než %2 MB; dál se nečte a nic "
                               "dalšího se neposílá.")
                    .arg(hostOf(url))
                    .arg(limits_.answerBytes / (1 << 20)));
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [tooLarge] { tooLarge(0, 0); });
    connect(reply, &QNetworkReply::downloadProgress, this, tooLarge);
    // A request ends in time also when its answer trickles in (the silence timeout never
    // fires then).
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, url] {
        fail(PublishReport::Problem::Network,
            QStringLiteral("Server %1 neposlal celou odpověď ani za %2.")
                .arg(hostOf(url), durationText(limits_.requestMs)));
    });
    deadline->start(limits_.requestMs);
    // Holds the last list the sslErrors signal gave, for failFor to explain a failed handshake.
    auto sslErrors = std::make_shared<QList<QSslError>>();
    connect(reply, &QNetworkReply::sslErrors, this,
        [sslErrors](const QList<QSslError>& errors) { *sslErrors = errors; });
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, verb, url, body, headers, handler, redirects, sslErrors, deadline] {
            deadline->stop();
            replies_.removeAll(reply);
            reply->deleteLater();
            // Once the run has failed, answers still arriving are dropped and no handler runs.
            if (failed_)
                return;
            Response response;
            response.url = url;
            response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.error = reply->error();
            response.errorString = reply->errorString();
            response.sslErrors = *sslErrors;
            response.etag = reply->rawHeader("ETag");
            response.body = reply->readAll();
            // Any 3xx except 304 is a redirect here; 304 goes on to the handler like any other
            // status.
            if (response.status >= 300 && response.status < 400 && response.status != 304) {
                const QByteArray location = reply->rawHeader("Location");
                const QUrl target = url.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
                // An empty Location resolves to the request's own URL, so the raw header is
                // checked too; both cases go to failFor, which reports a redirect without an
                // address.
                if (!target.isValid() || reply->rawHeader("Location").isEmpty()) {
                    failFor(response, {});
                } else if (!sameDavServer(url, target)) {
                    fail(PublishReport::Problem::Server,
                        QStringLiteral("Server %1 přesměroval na jiný server (%2); tam se "
                                       "z bezpečnostních důvodů nic neposílá. Je-li to správně, "
                                       "zadejte přímo tuto adresu.")
                            .arg(hostOf(url), hostOf(target)));
                } else if ((verb == "PUT" || verb == "DELETE")
                    && resourceInCalendar(calendar_, url, QString::fromLatin1(location))
                        != resourceInCalendar(calendar_, url, url.toString(QUrl::FullyEncoded))) {
                    // A write goes to the resource it was meant for or nowhere.
                    fail(PublishReport::Problem::Server,
                        QStringLiteral("Server %1 přesměroval zápis události jinam (%2); nic se "
                                       "tam neposílá.")
                            .arg(hostOf(url), target.toDisplayString()));
                } else if (redirects >= maxRedirects) {
                    fail(PublishReport::Problem::Server,
                        QStringLiteral("Server %1 přesměrovává stále dokola.").arg(hostOf(url)));
                } else {
                    // The repeated request keeps its preconditions, so a redirected PUT still
                    // carries If-Match or If-None-Match.
                    send(verb, target, body, headers, handler, redirects + 1);
                }
                return;
            }
            // The handler gets every other status, including 0 for a transport error, with error,
            // errorString and sslErrors set.
            handler(response);
        });
}

void CalDavEngine::discover(const QUrl& url, bool wellKnownTried)
{
    const QByteArray body = propfindBody({ { davNs, QStringLiteral("resourcetype") },
        { davNs, QStringLiteral("current-user-principal") },
        { calDavNs, QStringLiteral("calendar-home-set") } });
    // One PROPFIND asks at once whether this is a calendar and where the principal and the home
    // are.
    send("PROPFIND", url, body, { { "Depth", "0" } },
        [this, url, wellKnownTried](const Response& r) {
            // Only a bare host address may fall back to /.well-known/caldav.
            const bool atRoot = url.path().isEmpty() || url.path() == QLatin1String("/");
            if (r.status == 207) {
                const QList<DavResource> found = parseMultistatus(r.body, r.url);
                // The first resource of the answer is taken as the one asked about.
                const DavResource self = found.isEmpty() ? DavResource() : found.first();
                if (self.isCalendar)
                    return calendarReady(asCollection(r.url));
                // Discovery stays on the server given, as a redirect must.
                if (!self.home.isEmpty() && !sameDavServer(job_.account.url, self.home))
                    return fail(
                        PublishReport::Problem::Server, elsewhere(job_.account.url, self.home));
                if (!self.home.isEmpty())
                    return useHome(self.home);
                if (!self.principal.isEmpty() && !sameDavServer(job_.account.url, self.principal))
                    return fail(PublishReport::Problem::Server,
                        elsewhere(job_.account.url, self.principal));
                if (!self.principal.isEmpty())
                    return findPrincipalHome(self.principal);
                if (!wellKnownTried && atRoot)
                    return discover(
                        url.resolved(QUrl(QStringLiteral("/.well-known/caldav"))), true);
                return fail(PublishReport::Problem::Server,
                    QStringLiteral("Na adrese %1 není kalendář ani server CalDAV.")
                        .arg(url.toDisplayString()));
            }
            if (r.status == 404 && !wellKnownTried && atRoot)
                return discover(url.resolved(QUrl(QStringLiteral("/.well-known/caldav"))), true);
            // A 404 below the root, with well-known not yet tried, is taken as a calendar address
            // that does not exist yet.
            if (r.status == 404 && !wellKnownTried) {
                // A calendar's own address that is not there yet: create it.
                return checkCalendar(asCollection(url), true, true);
            }
            // Any other status, or a 404 from the well-known address itself, ends the run.
            failFor(r, QStringLiteral("hledání kalendáře"));
        });
}

void CalDavEngine::findPrincipalHome(const QUrl& principal)
{
    const QByteArray body = propfindBody({ { calDavNs, QStringLiteral("calendar-home-set") } });
    send("PROPFIND", principal, body, { { "Depth", "0" } }, [this](const Response& r) {
        if (r.status != 207)
            return failFor(r, QStringLiteral("hledání kalendáře"));
        const QList<DavResource> found = parseMultistatus(r.body, r.url);
        // A principal that does not name a home ends the run; the first resource of the answer is
        // the principal.
        if (found.isEmpty() || found.first().home.isEmpty())
            return fail(PublishReport::Problem::Server,
                QStringLiteral("Server %1 neuvádí, kde má účet kalendáře.").arg(hostOf(r.url)));
        if (!sameDavServer(job_.account.url, found.first().home))
            return fail(
                PublishReport::Problem::Server, elsewhere(job_.account.url, found.first().home));
        useHome(found.first().home);
    });
}

void CalDavEngine::useHome(const QUrl& home)
{
    const QUrl calendar = asCollection(home).resolved(
        QUrl::fromEncoded(QUrl::toPercentEncoding(job_.collectionName) + '/'));
    checkCalendar(calendar, true);
}

void CalDavEngine::checkCalendar(const QUrl& calendar, bool create, bool direct)
{
    const QByteArray body = propfindBody({ { davNs, QStringLiteral("resourcetype") } });
    send("PROPFIND", calendar, body, { { "Depth", "0" } },
        [this, calendar, create, direct](const Response& r) {
            // A 207 for something that is not a calendar fails rather than creating anything.
            if (r.status == 207) {
                const QList<DavResource> found = parseMultistatus(r.body, r.url);
                if (!found.isEmpty() && found.first().isCalendar)
                    return calendarReady(asCollection(r.url));
                return fail(PublishReport::Problem::Server,
                    QStringLiteral("Adresa %1 není kalendář.").arg(calendar.toDisplayString()));
            }
            // Only the remembered-calendar path passes create as false. Clearing knownCalendar
            // sends the run through discovery, which checks with create set, so this branch runs
            // at most once per run.
            if (r.status == 404 && !create && job_.knownCalendar.isValid()) {
                // The calendar found before is gone: find it again from the address.
                job_.knownCalendar.clear();
                return discover(job_.account.url, false);
            }
            if (r.status != 404)
                return failFor(r, QStringLiteral("hledání kalendáře"));
            send("MKCALENDAR", calendar, mkcalendarBody(job_.displayName), {},
                [this, calendar, direct](const Response& made) {
                    // On success the requested address is used, since MKCALENDAR answers carry no
                    // resource list.
                    if (made.status == 201 || made.status == 200)
                        return calendarReady(calendar);
                    // Only for an address the user gave as the calendar's own do these statuses
                    // get their own message; otherwise failFor words them.
                    if (direct && (made.status == 405 || made.status == 409 || made.status == 403))
                        // Nothing can be created there: the address itself is wrong.
                        return fail(PublishReport::Problem::Server,
                            QStringLiteral(
                                "Adresa %1 na serveru neexistuje (404) a kalendář se tam "
                                "vytvořit nedá (%2).")
                                .arg(calendar.toDisplayString())
                                .arg(made.status));
                    failFor(made, QStringLiteral("vytvoření kalendáře"));
                });
        });
}

void CalDavEngine::calendarReady(const QUrl& calendar)
{
    calendar_ = calendar;
    // The report names the calendar even if a later step fails.
    report_.calendar = calendar;
    listCalendar();
}

void CalDavEngine::listCalendar()
{
    const QByteArray body = propfindBody({ { davNs, QStringLiteral("getetag") } });
    // Depth 1 returns the collection and its direct members.
    send("PROPFIND", calendar_, body, { { "Depth", "1" } }, [this](const Response& r) {
        if (r.status != 207)
            return failFor(r, QStringLiteral("čtení kalendáře"));
        listedFrom_ = r.url;
        listing_.clear();
        for (const DavResource& resource : parseMultistatus(r.body, r.url)) {
            // The calendar itself comes back as a collection and is left out, as are any
            // subcollections.
            if (!resource.isCollection)
                listing_.append({ resource.rawHref, resource.etag, {} });
        }
        // State rows are matched to this calendar by its fully encoded URL string.
        const QString name = calendar_.toString(QUrl::FullyEncoded);
        const bool stateKnown = std::any_of(job_.state.cbegin(), job_.state.cend(),
            [&](const PublishedEvent& e) { return e.calendar == name; });
        // UIDs are fetched only when nothing is known of this calendar and it is not empty; an
        // empty calendar, or one with known state, goes straight to planning.
        if (!stateKnown && !listing_.isEmpty())
            return rebuildState();
        plan();
    });
}

void CalDavEngine::rebuildState()
{
    send("REPORT", calendar_, calendarQueryBody(), { { "Depth", "1" } }, [this](const Response& r) {
        if (r.status != 207)
            return failFor(r, QStringLiteral("čtení kalendáře"));
        // Only the UIDs tell what is ours; nothing else of the resource is kept.
        QHash<QString, QString> uidAt;
        for (const DavResource& resource : parseMultistatus(r.body, r.url)) {
            // Members whose href falls outside the calendar get no UID entry.
            const QUrl href = resourceInCalendar(calendar_, r.url, resource.rawHref);
            if (!resource.data.isEmpty() && !href.isEmpty())
                uidAt.insert(href.toString(QUrl::FullyEncoded), uidOf(resource.data));
        }
        for (ListedResource& listed : listing_) {
            const QUrl href = resourceInCalendar(calendar_, listedFrom_, listed.href);
            // Listed members with no matching calendar data keep an empty UID.
            if (!href.isEmpty())
                listed.uid = uidAt.value(href.toString(QUrl::FullyEncoded));
        }
        plan();
    });
}

void CalDavEngine::plan()
{
    // The caller decides what to write. Its forgotten and learnt state entries join the pending
    // batch, and its unchanged count goes straight into the report.
    PublishPlan planned = events_.plan(calendar_, job_, listedFrom_, listing_);
    pendingRemoved_ += planned.forgotten;
    pendingEntries_ += planned.learnt;
    report_.counts.unchanged += planned.unchanged;
    for (const PublishAction& action : planned.actions) {
        Planned item;
        item.kind = action.kind == PublishAction::Delete ? Planned::Delete : Planned::Put;
        item.uid = action.uid;
        item.url = action.url;
        item.etag = action.etag;
        item.isNew = action.kind == PublishAction::Create;
        item.repair = action.repair;
        // Deletes carry a negative index and no body. For others, the event's body is moved out of
        // job_, so each body is used by one item only.
        if (action.event >= 0) {
            OutgoingEvent& event = job_.events[std::size_t(action.event)];
            item.body = std::move(event.body);
            item.hash = event.hash;
        }
        queue_->append(std::move(item));
    }
    // Nothing to write or delete: the run ends at once.
    if (queue_->isEmpty())
        return finish();
    pump();
}

void CalDavEngine::pump()
{
    // Called at the start and again after every finished item, so the queue drains with at most
    // this many requests open.
    const int parallel = parallel_ > 0 ? parallel_ : inFlightFor(calendar_);
    while (!failed_ && inFlight_ < parallel && !queue_->isEmpty()) {
        Planned item = queue_->takeFirst();
        ++inFlight_;
        if (item.kind == Planned::Put)
            put(item, 0);
        else
            remove(item, 0);
    }
}

void CalDavEngine::put(const Planned& item, int attempt)
{
    // An update needs an ETag that passes isSafeHeaderValue; otherwise the current one is fetched
    // first.
    if (!item.isNew && !isSafeHeaderValue(item.etag))
        return refetchEtag(item, attempt, false);
    QHash<QByteArray, QByteArray> headers { { "Content-Type", "text/calendar; charset=utf-8" } };
    if (item.isNew)
        headers.insert("If-None-Match", "*");
    else
        headers.insert("If-Match", item.etag.toUtf8());
    // Counted per attempt, so a retry counts as a second write.
    ++report_.writes;
    send("PUT", item.url, item.body, headers, [this, item, attempt](const Response& r) {
        // Example: a create that met 412, had its ETag refetched and then overwrote the resource
        // counts as changed, not created; a repair counts as repaired whatever happened before.
        if (r.status == 201 || r.status == 204 || r.status == 200) {
            if (item.repair)
                ++report_.counts.repaired;
            else if (item.isNew && attempt == 0)
                ++report_.counts.created;
            else
                ++report_.counts.changed;
            // An ETag that fails isSafeHeaderValue is stored empty, so the next update of this
            // event fetches a fresh one first.
            const QString etag = QString::fromUtf8(r.etag);
            pendingEntries_.append({ item.uid, calendar_.toString(QUrl::FullyEncoded),
                item.url.toString(QUrl::FullyEncoded), isSafeHeaderValue(etag) ? etag : QString(),
                item.hash });
            return itemDone();
        }
        // One retry only: 412, or 404 on an update, refetches with attempt 1; a second failure
        // goes to failFor.
        if (attempt == 0 && (r.status == 412 || (r.status == 404 && !item.isNew)))
            return refetchEtag(item, 1, false);
        failFor(r, QStringLiteral("zápis události"));
    });
}

void CalDavEngine::remove(const Planned& item, int attempt)
{
    // Only the version last seen is deleted: without a usable ETag, it is asked for first.
    if (!isSafeHeaderValue(item.etag))
        return refetchEtag(item, attempt, true);
    const QHash<QByteArray, QByteArray> headers { { "If-Match", item.etag.toUtf8() } };
    ++report_.writes;
    send("DELETE", item.url, {}, headers, [this, item, attempt](const Response& r) {
        // An event already gone (404) still leaves the state, but is not counted as deleted.
        if (r.status == 204 || r.status == 200 || r.status == 404) {
            if (r.status != 404)
                ++report_.counts.deleted;
            pendingRemoved_.append(item.uid);
            return itemDone();
        }
        // One retry with a fresh ETag; a second 412 ends the run.
        if (r.status == 412 && attempt == 0)
            return refetchEtag(item, 1, true);
        failFor(r, QStringLiteral("smazání události"));
    });
}

void CalDavEngine::refetchEtag(const Planned& item, int attempt, bool forDelete)
{
    const QByteArray body = propfindBody({ { davNs, QStringLiteral("getetag") } });
    send("PROPFIND", item.url, body, { { "Depth", "0" } },
        [this, item, attempt, forDelete](const Response& r) {
            Planned again = item;
            // Gone on the server: a delete is done, and a write becomes a create under
            // If-None-Match, keeping the attempt number it came with.
            if (r.status == 404) {
                if (forDelete) {
                    pendingRemoved_.append(item.uid);
                    return itemDone();
                }
                again.isNew = true;
                again.etag.clear();
                return put(again, attempt);
            }
            if (r.status != 207)
                return failFor(r, QStringLiteral("čtení události"));
            const QList<DavResource> found = parseMultistatus(r.body, r.url);
            again.etag = found.isEmpty() ? QString() : found.first().etag;
            again.isNew = false;
            // A missing or unusable ETag ends the run rather than writing without a precondition.
            if (!again.etag.isEmpty() && !isSafeHeaderValue(again.etag))
                return fail(PublishReport::Problem::Server,
                    QStringLiteral("Server %1 poslal neplatnou značku verze (ETag) události; ta "
                                   "se mu zpět neposílá.")
                        .arg(hostOf(r.url)));
            if (again.etag.isEmpty())
                return fail(PublishReport::Problem::Server,
                    QStringLiteral("Server %1 neuvádí značku verze (ETag) události.")
                        .arg(hostOf(r.url)));
            if (forDelete)
                return remove(again, attempt);
            // Ours: counted as a change of the event that was there.
            put(again, std::max(attempt, 1));
        });
}

void CalDavEngine::itemDone()
{
    --inFlight_;
    // State is handed over in batches of stateBatch while the run goes on; finish hands over the
    // rest.
    flushState(false);
    if (failed_)
        return;
    // The run ends only when the queue is empty and nothing is under way.
    if (queue_->isEmpty() && inFlight_ == 0)
        return finish();
    pump();
}

void CalDavEngine::flushState(bool force)
{
    if (pendingEntries_.isEmpty() && pendingRemoved_.isEmpty())
        return;
    // Example: 49 pending changes wait and 50 are handed over; at finish any number is.
    if (!force && pendingEntries_.size() + pendingRemoved_.size() < stateBatch)
        return;
    // Both lists are emptied before stateChanged is called.
    const QList<PublishedEvent> entries = std::exchange(pendingEntries_, {});
    const QStringList removed = std::exchange(pendingRemoved_, {});
    events_.stateChanged(entries, removed);
}

void CalDavEngine::failFor(const Response& r, const QString& what)
{
    using P = PublishReport::Problem;
    const QString host = hostOf(r.url);
    const QString address = r.url.toDisplayString();
    const QString during = what.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(what);
    // Status 0 means no HTTP answer arrived, so the network error code decides the message.
    if (r.status == 0) {
        switch (r.error) {
        case QNetworkReply::SslHandshakeFailedError: {
            QStringList reasons;
            for (const QSslError& e : r.sslErrors)
                reasons.append(sslReason(e));
            reasons.removeDuplicates();
            if (reasons.isEmpty())
                reasons.append(QStringLiteral("zabezpečené spojení se nepodařilo navázat"));
            return fail(P::Server,
                QStringLiteral("Spojení se serverem %1 není bezpečné: %2. Nic se neodeslalo.")
                    .arg(host, reasons.join(QStringLiteral("; "))));
        }
        // Qt ends a request that hits its transfer timeout as canceled, so both codes get the same
        // message.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            return fail(P::Network, QStringLiteral("Server %1 neodpověděl včas.").arg(host));
        case QNetworkReply::ConnectionRefusedError:
            return fail(P::Network,
                QStringLiteral("Server %1 nepřijímá spojení (neběží, nebo je adresa chybná).")
                    .arg(host));
        case QNetworkReply::HostNotFoundError:
            return fail(P::Network,
                QStringLiteral("Server %1 se nepodařilo najít (je počítač připojen k síti?).")
                    .arg(host));
        default:
            return fail(P::Network,
                QStringLiteral("Spojení se serverem %1 se nepodařilo: %2.")
                    .arg(host, r.errorString));
        }
    }
    switch (r.status) {
    case 401:
        return fail(P::Password,
            QStringLiteral("Server %1 odmítl přihlašovací jméno nebo heslo (401).").arg(host));
    case 403:
        return fail(P::Server,
            QStringLiteral("Server %1 nedovolil tomuto účtu přístup k adrese %2 (403)%3.")
                .arg(host, address, during));
    case 404:
        return fail(
            P::Server, QStringLiteral("Adresa %1 na serveru neexistuje (404).").arg(address));
    case 405:
        return fail(P::Server,
            QStringLiteral("Server %1 tuto operaci na adrese %2 nedovoluje (405)%3; je to adresa "
                           "kalendáře CalDAV?")
                .arg(host, address, during));
    case 409:
        return fail(P::Server,
            QStringLiteral("Server %1 odmítl požadavek kvůli konfliktu (409)%2; nadřazená složka "
                           "asi neexistuje.")
                .arg(host, during));
    case 412:
        return fail(P::Server,
            QStringLiteral("Událost se na serveru %1 stále mění pod rukama (412); zkuste to "
                           "prosím znovu.")
                .arg(host));
    case 415:
        return fail(
            P::Server, QStringLiteral("Server %1 nepřijal formát kalendáře (415).").arg(host));
    case 507:
        return fail(P::Server, QStringLiteral("Na serveru %1 není dost místa (507).").arg(host));
    default:
        break;
    }
    // Server errors are reported as a Network problem, unlike the other statuses.
    if (r.status >= 500)
        return fail(P::Network,
            QStringLiteral("Chyba na straně serveru %1 (%2); zkusím to později.")
                .arg(host)
                .arg(r.status));
    // A 3xx gets here only as a 304 or as a redirect without a usable Location.
    if (r.status >= 300 && r.status < 400)
        return fail(P::Server,
            QStringLiteral("Server %1 přesměroval bez udání adresy (%2).").arg(host).arg(r.status));
    fail(P::Server,
        QStringLiteral("Server %1 odpověděl neočekávaně (%2)%3.")
            .arg(host)
            .arg(r.status)
            .arg(during));
}

void CalDavEngine::fail(PublishReport::Problem problem, const QString& message)
{
    // Only the first failure of a running run counts; a later one, or one from a timer or progress
    // signal after finish, is ignored.
    if (failed_ || !running_)
        return;
    failed_ = true;
    report_.problem = problem;
    report_.message = message;
    // What is still under way may or may not have arrived; the next run asks again.
    for (const QPointer<QNetworkReply>& reply : std::exchange(replies_, {})) {
        if (reply) {
            reply->disconnect(this);
            for (QTimer* deadline : reply->findChildren<QTimer*>())
                deadline->stop();
            reply->abort();
            reply->deleteLater();
        }
    }
    // finish still hands over the state of everything that succeeded before the failure.
    finish();
}

void CalDavEngine::finish()
{
    runDeadline_->stop();
    // Forced, so every pending change reaches stateChanged however few there are.
    flushState(true);
    // Cleared before finished is emitted, so a receiver sees isRunning false and may start a new
    // run.
    running_ = false;
    events_.finished(report_);
}

namespace {
// The factory the module table hands out; the caller gets the new engine as a CalDavTransfer.
CalDavTransfer* makeTransfer(CalDavTransfer::Events events)
{
    return new CalDavEngine(std::move(events));
}

// The table the module entry exports: its own size and moduleVersion first, then the factory,
// addressProblem, inFlightFor and the three password functions.
const CalDavModule table { { sizeof(CalDavModule), moduleVersion }, makeTransfer, addressProblem,
    inFlightFor, readPassword, writePassword, removePassword };
}

LOMVIDA_MODULE_ENTRY(table)
