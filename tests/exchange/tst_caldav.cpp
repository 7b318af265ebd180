#include "core/Session.h"
#include "core/UserRecord.h"
#include "exchange/CalDavPublisher.h"
#include "exchange/CalDavPublishing.h"
#include "exchange/DavInput.h"
#include "exchange/Keyring.h"
#include "exchange/PublishPlan.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/DavServers.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QtTest>

#include <libical/ical.h>

using namespace Fixture;

namespace {
const QDate today(2025, 3, 10);
const QString userName = QString::fromUtf8("Jana Dvořáková");
const QString login = QStringLiteral("jana");
const QString password = QStringLiteral("tajne-heslo");
const QString collection = QStringLiteral("jana/lomvida-") + userName;
// Few working days, so a publish (one request per event) stays short.
const int cycle[]
    = { 1, 5, 5, 5, 5, 5, 5, 2, 5, 5, 5, 5, 5, 5, 3, 5, 5, 5, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5 };

UserRecord shiftWorker()
{
    UserRecord r;
    ApplyNewUserDefaults(r, 2025);
    r.Initialized = -1;
    r.LastViewMode = 1;
    for (std::size_t d = 0; d < std::size(cycle); ++d)
        r.ShiftCycle[d + 1] = int16_t(cycle[d]);
    r.CycleStartIndex = 4;
    r.CycleYear.set("2025");
    r.ShiftNames[2].set("Odpolední");
    r.VacationDates[std::size_t(1 * 2 + 1)].set("28.7.");
    r.VacationDates[std::size_t(2 * 2 + 1)].set("5.8.");
    return r;
}

// The UID and summary of each event as it goes out.
QMap<QString, QString> expected(const PublishEvents& events)
{
    QMap<QString, QString> out;
    for (const OutgoingEvent& e : events.events) {
        icalcomponent* c = icalparser_parse_string(e.body.constData());
        icalcomponent* v = icalcomponent_get_first_component(c, ICAL_VEVENT_COMPONENT);
        out.insert(e.uid, QString::fromUtf8(icalcomponent_get_summary(v)));
        icalcomponent_free(c);
    }
    return out;
}

// A user in a program folder of its own, its database, and the server.
struct Published {
    Published()
        : tp(today)
        , server({ { login, password }, { QStringLiteral("petr"), QStringLiteral("jine") } })
    {
        QDir().mkpath(tp.dataFolder());
        writeRecord(shiftWorker());
        database.open(tp.dataFolder());
        settings.url = server.url().toString();
        settings.login = login;
        settings.years = 1;
    }
    void writeRecord(const UserRecord& r) { writeFile(tp.userFile(userName), encodeUserRecord(r)); }
    QString key() const { return userName + QStringLiteral(".da3"); }
    PublishEvents events() const
    {
        return publishEventsOf(const_cast<TestPlatform&>(tp).platform(), userName, settings.what,
            settings.years, QDateTime::currentDateTimeUtc());
    }
    PublishReport publish(
        const QString& pass = password, const std::function<void()>& progress = {})
    {
        CalDavAccount account { QUrl(settings.url), settings.login, pass };
        const PublishReport report
            = publishOnce(database, events(), account, settings, 30000, progress, inFlight);
        // The calendar found is kept beside the stored address.
        const CalDavSettings stored = CalDavSettings::read(database, key());
        settings.calendar = stored.calendar;
        settings.calendarFor = stored.calendarFor;
        return report;
    }

    TestPlatform tp;
    RadicaleServer server;
    Database database;
    CalDavSettings settings;
    int inFlight = 0; // writes at once; 0: as for the address
};

// Sends one request as another client would.
int send(const QByteArray& verb, const QUrl& url, const QByteArray& body, const QString& user,
    const QString& pass)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Basic " + (user + ":" + pass).toUtf8().toBase64());
    request.setRawHeader("Content-Type", "text/calendar");
    QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(30000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}
int put(const QUrl& url, const QByteArray& body, const QString& user, const QString& pass)
{
    return send("PUT", url, body, user, pass);
}

const QByteArray foreignEvent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                                "BEGIN:VEVENT\r\nUID:dentist-1@example.org\r\n"
                                "DTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:20250320\r\n"
                                "SUMMARY:Zubař\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class TestCalDav : public QObject {
    Q_OBJECT
private:
    // A server on this machine gets one write at a time; one over a network several.
    static void writesAtOnce()
    {
        QTest::addColumn<int>("inFlight");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("four at a time") << 4;
    }

private slots:
    void initTestCase();
    void addressCheck_data();
    void addressCheck();
    void ownUids();
    void plan_data();
    void plan();
    void publishCycle_data() { writesAtOnce(); }
    void publishCycle();
    void stateRebuiltAndForeignUntouched();
    void serverPutRight_data();
    void serverPutRight();
    void oneOffAddressKeepsTheState();
    void clientsReadTheSameInstants();
    void serverStoppedInTheMiddle_data() { writesAtOnce(); }
    void serverStoppedInTheMiddle();
    void renameReplacesUids();
    void refusals_data();
    void refusals();
    void scriptedAnswers_data();
    void scriptedAnswers();
    void hrefsInsideTheCalendar_data();
    void hrefsInsideTheCalendar();
    void hostileHrefs_data();
    void hostileHrefs();
    void discoveryStaysOnTheServer_data();
    void boundedRuns_data();
    void boundedRuns();
    void boundedRunFreesThePublishing();
    void hostileEtags_data();
    void hostileEtags();
    void discoveryStaysOnTheServer();
    void preconditionFailedIsWrittenAgain();
    void changedBetweenListingAndWrite();
    void digest_data();
    void digest();
    void untrustedCertificate();
    void keyringWithoutBus();
    void retriesWhileTheServerIsAway();
    void owedPublishGoesAgain_data();
    void owedPublishGoesAgain();
    void accountKeys_data();
    void accountKeys();
    void keyringRoundTrip_data();
    void keyringRoundTrip();
    void passwordFile();
};

void TestCalDav::initTestCase()
{
    // No test may reach a keyring of the machine: a bus that is not there.
    static QTemporaryDir noBus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + noBus.filePath("none")).toUtf8());
    // The publishing locks go to a runtime folder of the test's own.
    qputenv("XDG_RUNTIME_DIR", noBus.path().toUtf8());
}

void TestCalDav::addressCheck_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    // Writes at once: one to a server on this machine, several over a network.
    QTest::addColumn<int>("inFlight");
    QTest::newRow("https") << "https://cloud.example.org/remote.php/dav" << true << 4;
    QTest::newRow("https lan") << "https://192.168.1.10:5232/" << true << 4;
    QTest::newRow("http localhost") << "http://localhost:5232/" << true << 1;
    QTest::newRow("http 127.x") << "http://127.0.3.4:5232/" << true << 1;
    QTest::newRow("http ::1") << "http://[::1]:5232/" << true << 1;
    QTest::newRow("http lan") << "http://192.168.1.10:5232/" << false << 4;
    QTest::newRow("http name") << "http://cloud.example.org/" << false << 4;
    QTest::newRow("http localhost lookalike") << "http://localhost.example.org/" << false << 4;
    QTest::newRow("ftp") << "ftp://127.0.0.1/" << false << 1;
    QTest::newRow("password in address") << "https://jana:heslo@cloud.example.org/" << false << 4;
    QTest::newRow("empty") << "" << false << 4;
}

void TestCalDav::addressCheck()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QFETCH(int, inFlight);
    QCOMPARE(calDavAddressProblem(QUrl(url)).isEmpty(), allowed);
    QCOMPARE(requestsInFlightFor(QUrl(url)), inFlight);
}

void TestCalDav::ownUids()
{
    const QString suffix = ownUidSuffix(QStringLiteral("Jan"));
    QVERIFY(isOwnUid(QStringLiteral("20250101-shift-Jan@cz.lomvida.Lomvida"), suffix));
    QVERIFY(isOwnUid(QStringLiteral("20250101-irregular1-Jan@cz.lomvida.Lomvida"), suffix));
    // Another user whose name ends the same, another program, a stranger.
    QVERIFY(!isOwnUid(QStringLiteral("20250101-shift-Petr-Jan@cz.lomvida.Lomvida"), suffix));
    QVERIFY(!isOwnUid(QStringLiteral("20250101-shift-Jan@example.org"), suffix));
    QVERIFY(!isOwnUid(QStringLiteral("dentist-Jan@cz.lomvida.Lomvida"), suffix));
    QCOMPARE(resourceName(QStringLiteral("a%20b@c")), QStringLiteral("a%2520b%40c.ics"));
}

namespace {
// Event n of the user "Jan", and its resource in the calendar http://dav.test/cal/.
QString planUid(const QString& n)
{
    return QStringLiteral("2025010%1-shift-Jan@cz.lomvida.Lomvida").arg(n);
}
QString planResource(const QString& n)
{
    return QStringLiteral("/cal/2025010%1-shift-Jan%40cz.lomvida.Lomvida.ics").arg(n);
}
// "1" -> the resource of event 1; anything else as written.
QString planHref(const QString& word)
{
    return word.size() == 1 ? planResource(word) : word;
}
QString orNone(const QString& word)
{
    return word == QLatin1String("-") ? QString() : word;
}
}

// What a run sends, decided without a server from the events, the stored state and the
// server's listing. Rows: events "n=hash"; state "n href etag hash"; listing "href etag uid"
// (uid "n", "-" when the listing had no data, or a foreign one); actions as
// "create|write|delete n href etag [repair]". A href of one character is event n's resource;
// "-" is an empty value.
void TestCalDav::plan_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("forgotten");
    QTest::addColumn<int>("unchanged");
    using L = QStringList;
    QTest::newRow("empty server, first publish")
        << L { "1=a", "2=b" } << L {} << L {} << L { "create 1 1 -", "create 2 2 -" } << L {} << 0;
    QTest::newRow("nothing changed")
        << L { "1=a" } << L { "1 1 e1 a" } << L { "1 e1 -" } << L {} << L {} << 1;
    QTest::newRow("deleted or emptied calendar: published whole again")
        << L { "1=a", "2=b" } << L { "1 1 e1 a", "2 2 e1 b" } << L {}
        << L { "create 1 1 - repair", "create 2 2 - repair" } << L {} << 0;
    QTest::newRow("foreign items stay")
        << L { "1=a" } << L { "1 1 e1 a" }
        << L { "1 e1 -", "/cal/dentist.ics e9 dentist-1@example.org" } << L {} << L {} << 1;
    QTest::newRow("foreign items stay, state lost")
        << L { "1=a" } << L {} << L { "/cal/dentist.ics e9 dentist-1@example.org" }
        << L { "create 1 1 -" } << L {} << 0;
    QTest::newRow("edited on the server: put back")
        << L { "1=a" } << L { "1 1 e1 a" } << L { "1 e5 -" } << L { "write 1 1 e5 repair" } << L {}
        << 0;
    QTest::newRow("edited on the server and changed here")
        << L { "1=b" } << L { "1 1 e1 a" } << L { "1 e5 -" } << L { "write 1 1 e5" } << L {} << 0;
    QTest::newRow("deleted on the server: put back")
        << L { "1=a", "2=b" } << L { "1 1 e1 a", "2 2 e1 b" } << L { "2 e1 -" }
        << L { "create 1 1 - repair" } << L {} << 1;
    QTest::newRow("changed here") << L { "1=b" } << L { "1 1 e1 a" } << L { "1 e1 -" }
                                  << L { "write 1 1 e1" } << L {} << 0;
    QTest::newRow("gone here: deleted with the ETag listed")
        << L {} << L { "1 1 e1 a", "2 2 e1 b" } << L { "1 e1 -", "2 e7 -" }
        << L { "delete 1 1 e1", "delete 2 2 e7" } << L {} << 0;
    QTest::newRow("gone here and on the server")
        << L {} << L { "1 1 e1 a" } << L {} << L {} << L { "1" } << 0;
    QTest::newRow("state lost: ours taken over from the server")
        << L { "1=a" } << L {} << L { "1 e1 1", "2 e2 2", "/cal/dentist.ics e9 dentist@x" }
        << L { "write 1 1 e1", "delete 2 2 e2" } << L {} << 0;
    QTest::newRow("state of another calendar")
        << L { "1=a" } << L { "1 http://dav.test/old/x.ics e1 a" } << L {} << L { "create 1 1 -" }
        << L { "1" } << 0;
    QTest::newRow("stored href outside: forgotten, written under its own name")
        << L { "1=a", "2=b" }
        << L { "1 /cal/../private/secret.ics e1 a", "2 http://other.test/cal/x.ics e1 b" }
        << L { "/cal/../private/secret.ics e1 1" } << L { "create 1 1 -", "create 2 2 -" }
        << L { "1", "2" } << 0;
    QTest::newRow("listed hrefs outside: never touched")
        << L {} << L {}
        << L { "/ e1 1", "/cal/%2e%2e/private/s.ics e1 1", "/other/x.ics e1 2",
               "http://other.test/cal/x.ics e1 3", "/cal/sub/x.ics e1 4" }
        << L {} << L {} << 0;
    QTest::newRow("no ETag listed: unchanged, and a delete asks for it")
        << L { "1=a" } << L { "1 1 e1 a", "2 2 e1 b" } << L { "1 - -", "2 - -" }
        << L { "delete 2 2 -" } << L {} << 1;
    QTest::newRow("a bad ETag listed is none")
        << L {} << L { "1 1 e1 a" } << L { "1 e\r\nX:1 -" } << L { "delete 1 1 -" } << L {} << 0;
}

void TestCalDav::plan()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, state);
    QFETCH(QStringList, listing);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, forgotten);
    QFETCH(int, unchanged);
    const QUrl server(QStringLiteral("http://dav.test/"));
    const QUrl calendar = server.resolved(QUrl(QStringLiteral("/cal/")));
    const QString name = calendar.toString(QUrl::FullyEncoded);
    std::vector<OutgoingEvent> outgoing;
    for (const QString& e : events)
        outgoing.push_back({ planUid(e.section('=', 0, 0)), "body", e.section('=', 1) });
    QList<Database::PublishedEvent> stored;
    for (const QString& line : state) {
        const QStringList w = line.split(' ');
        const QString href = planHref(w[1]);
        const QString calendarOf = href.startsWith(QLatin1String("http://dav.test/old/"))
            ? QStringLiteral("http://dav.test/old/")
            : name;
        stored.append({ planUid(w[0]), calendarOf, server.resolved(QUrl(href)).toString(),
            orNone(w[2]), w[3] });
    }
    QList<ListedResource> listed;
    for (const QString& line : listing) {
        const QStringList w = line.split(' ');
        const QString uid = w[2].size() == 1 ? planUid(w[2]) : orNone(w[2]);
        listed.append({ planHref(w[0]), orNone(w[1]), uid });
    }
    const PublishPlan plan
        = planPublish(calendar, outgoing, stored, calendar, listed, ownUidSuffix("Jan"));
    QStringList got;
    const char* kinds[] = { "create", "write", "delete" };
    for (const PublishAction& a : plan.actions) {
        const QString n = a.uid.mid(7, 1);
        QString text = QStringLiteral("%1 %2 %3 %4")
                           .arg(QLatin1String(kinds[a.kind]), n,
                               a.url == server.resolved(QUrl(planResource(n)))
                                   ? n
                                   : a.url.toString(QUrl::FullyEncoded),
                               a.etag.isEmpty() ? QStringLiteral("-") : a.etag);
        if (a.repair)
            text += QStringLiteral(" repair");
        // A write carries its own event.
        if (a.kind != PublishAction::Delete)
            QCOMPARE(outgoing.at(std::size_t(a.event)).uid, a.uid);
        got.append(text);
    }
    QCOMPARE(got, actions);
    QStringList gone;
    for (const QString& uid : plan.forgotten)
        gone.append(uid.mid(7, 1));
    QCOMPARE(gone, forgotten);
    QCOMPARE(plan.unchanged, unchanged);
}

void TestCalDav::publishCycle()
{
    QFETCH(int, inFlight);
    Published f;
    f.inFlight = inFlight;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));

    // First: the calendar is made and holds exactly the exported events.
    PublishEvents events = f.events();
    QVERIFY2(events.error.isEmpty(), qPrintable(events.error));
    QVERIFY(events.events.size() > 60);
    PublishReport r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.created, int(events.events.size()));
    QCOMPARE(f.server.events(collection), expected(events));
    QCOMPARE(f.database.publishedEvents(f.key()).size(), qsizetype(events.events.size()));

    // Unchanged: nothing sent.
    r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.writes, 0);
    QCOMPARE(r.counts.unchanged, int(events.events.size()));
    QCOMPARE(r.counts.created + r.counts.changed + r.counts.deleted, 0);

    // A changed cycle: shifts change their names or go, nothing else travels twice.
    UserRecord changed = shiftWorker();
    changed.ShiftCycle[1] = 5;
    changed.ShiftCycle[8] = 1;
    f.writeRecord(changed);
    r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QVERIFY(r.counts.changed > 0);
    QVERIFY(r.counts.deleted > 0);
    QCOMPARE(f.server.events(collection), expected(f.events()));

    // The vacation deleted: its event goes.
    changed.VacationDates[std::size_t(1 * 2 + 1)].set("");
    changed.VacationDates[std::size_t(2 * 2 + 1)].set("");
    f.writeRecord(changed);
    const int before = f.server.events(collection).size();
    r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QVERIFY(r.counts.deleted >= 1);
    QCOMPARE(r.counts.created, 0);
    QCOMPARE(f.server.events(collection), expected(f.events()));
    QVERIFY(f.server.events(collection).size() < before);

    // Day changes: a shift given up goes, an extra shift comes, nothing else travels.
    QDate worked, free;
    for (const OutgoingEvent& e : f.events().events) {
        if (e.uid.contains("-shift-")) {
            const QDate day = QDate::fromString(e.uid.left(8), "yyyyMMdd");
            if (!worked.isValid())
                worked = day;
            if (!free.isValid() && day.addDays(-1) > worked
                && !f.server.events(collection)
                        .contains(
                            QString(e.uid).replace(0, 8, day.addDays(-1).toString("yyyyMMdd"))))
                free = day.addDays(-1);
        }
    }
    QVERIFY(worked.isValid() && free.isValid());
    QVERIFY(f.database.setDayChange(f.key(), { worked, 5, QString() }));
    QVERIFY(f.database.setDayChange(f.key(), { free, 1, QStringLiteral("výměna") }));
    r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.created, 1);
    QCOMPARE(r.counts.deleted, 1);
    QCOMPARE(r.writes, 2);
    QCOMPARE(f.server.events(collection), expected(f.events()));
}

void TestCalDav::stateRebuiltAndForeignUntouched()
{
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    QVERIFY(f.publish().ok());
    // Another client puts an event into the same calendar.
    const QUrl foreign = f.server.url(QStringLiteral("/jana/lomvida-") + userName + "/dentist.ics");
    QCOMPARE(put(foreign, foreignEvent, login, password), 201);
    const QByteArray foreignStored = f.server.files(collection).value("dentist.ics");
    QVERIFY(!foreignStored.isEmpty());

    // The state lost (a new database): rebuilt from the server before anything is sent.
    QVERIFY(f.database.clearPublishedEvents(f.key()));
    UserRecord changed = shiftWorker();
    changed.ShiftCycle[1] = 2; // the same days, another shift
    f.writeRecord(changed);
    const PublishReport r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.created, 0);
    QMap<QString, QString> want = expected(f.events());
    want.insert(QStringLiteral("dentist-1@example.org"), QString::fromUtf8("Zubař"));
    QCOMPARE(f.server.events(collection), want);
    QCOMPARE(f.server.files(collection).value("dentist.ics"), foreignStored);
}

// What another client or the server's owner did to the published calendar is undone by the
// next run: ours put back and counted, nothing else touched, the line says so.
void TestCalDav::serverPutRight_data()
{
    QTest::addColumn<QString>("done"); // to the calendar on the server
    QTest::addColumn<bool>("all"); // every event put back, else two
    QTest::newRow("calendar deleted") << "delete calendar" << true;
    QTest::newRow("calendar emptied") << "empty calendar" << true;
    QTest::newRow("one edited, one deleted") << "edit and delete" << false;
}

void TestCalDav::serverPutRight()
{
    QFETCH(QString, done);
    QFETCH(bool, all);
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    QVERIFY(f.publish().ok());
    const QUrl foreign = f.server.url("/" + collection + "/dentist.ics");
    const QUrl calendar = f.server.url("/" + collection + "/");
    const QStringList names = f.server.files(collection).keys().filter(".ics");
    QVERIFY(names.size() > 2);
    const auto at = [&](const QString& name) {
        return calendar.resolved(QUrl::fromEncoded(QUrl::toPercentEncoding(name)));
    };
    if (done == "delete calendar") {
        QCOMPARE(send("DELETE", calendar, {}, login, password), 200);
    } else if (done == "empty calendar") {
        for (const QString& name : names)
            QCOMPARE(send("DELETE", at(name), {}, login, password), 200);
    } else {
        QByteArray edited = f.server.files(collection).value(names[0]);
        edited.replace("SUMMARY:", "SUMMARY:Jinak ");
        QCOMPARE(put(at(names[0]), edited, login, password), 201);
        QCOMPARE(send("DELETE", at(names[1]), {}, login, password), 200);
    }
    if (done != "delete calendar")
        QCOMPARE(put(foreign, foreignEvent, login, password), 201);
    const int events = int(f.events().events.size());
    const PublishReport r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.repaired, all ? events : 2);
    QCOMPARE(r.counts.unchanged, all ? 0 : events - 2);
    QCOMPARE(r.counts.created + r.counts.changed + r.counts.deleted, 0);
    QVERIFY2(
        publishSummary(r.counts).endsWith(QStringLiteral(", opraveno %1.").arg(r.counts.repaired)),
        qPrintable(publishSummary(r.counts)));
    QMap<QString, QString> want = expected(f.events());
    if (done != "delete calendar")
        want.insert(QStringLiteral("dentist-1@example.org"), QString::fromUtf8("Zubař"));
    QCOMPARE(f.server.events(collection), want);
    // Right again: the next run sends nothing.
    const PublishReport again = f.publish();
    QVERIFY2(again.ok(), qPrintable(again.message));
    QCOMPARE(again.writes, 0);
    QCOMPARE(again.counts.unchanged, events);
}

// A run to another address (the command's --url) leaves the stored calendar's state as it
// was: the next run to the stored address sends nothing.
void TestCalDav::oneOffAddressKeepsTheState()
{
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    QVERIFY(f.publish().ok());
    const QList<Database::PublishedEvent> before = f.database.publishedEvents(f.key());
    const PublishEvents events = f.events();
    CalDavAccount elsewhere { f.server.url("/jana/jinam/"), login, password };
    PublishReport r = publishOnce(f.database, events, elsewhere, f.settings);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.created, int(events.events.size()));
    QCOMPARE(f.server.events("jana/jinam"), expected(events));
    QCOMPARE(f.database.publishedEvents(f.key()), before);
    // Once more: what is there is taken over from the server, not sent again as new.
    r = publishOnce(f.database, events, elsewhere, f.settings);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.created, 0);
    r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.writes, 0);
}

// Night shifts over both changes of the clocks of two years and the summer shifts, published
// and read back as other clients read them: the whole collection as one calendar, and the
// server's own time-range index (tests/exchange/read_published.py).
void TestCalDav::clientsReadTheSameInstants()
{
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    const QString script = QStringLiteral(LOMVIDA_READ_PUBLISHED);
    UserRecord r = shiftWorker();
    for (int k = 1; k <= 8; ++k)
        r.ShiftHours[std::size_t(k)].set("8");
    f.writeRecord(r);
    f.settings.years = 2;
    QVERIFY(f.database.setUserSettings(
        f.key(), { { "times.1", "06:00" }, { "times.3", "22:00" }, { "times.alarm", "30" } }));
    // The nights of the changes (Saturday to Sunday) are worked nights.
    for (const QDate night :
        { QDate(2025, 3, 29), QDate(2025, 10, 25), QDate(2026, 3, 28), QDate(2026, 10, 24) })
        QVERIFY(f.database.setDayChange(f.key(), { night, 3, QString() }));
    const PublishReport report = f.publish();
    QVERIFY2(report.ok(), qPrintable(report.message));

    // One definition of the zone, the same bytes in every resource, under the IANA name.
    QSet<QByteArray> zones;
    int timed = 0;
    for (const QByteArray& text : f.server.files(collection)) {
        const qsizetype begin = text.indexOf("BEGIN:VTIMEZONE");
        if (begin < 0)
            continue;
        ++timed;
        zones.insert(text.mid(begin, text.indexOf("END:VTIMEZONE") - begin));
        QVERIFY(text.contains("DTSTART;TZID=Europe/Prague:"));
    }
    QVERIFY(timed > 20);
    QCOMPARE(zones.size(), 1);
    QVERIFY(zones.begin()->contains("TZID:Europe/Prague\r\n"));

    QProcess reader;
    reader.start("/usr/bin/python3",
        { script, f.server.url("/" + collection + "/").toString(QUrl::FullyEncoded), login,
            password });
    QVERIFY(reader.waitForFinished(120000));
    const QByteArray said = reader.readAllStandardOutput() + reader.readAllStandardError();
    QVERIFY2(reader.exitCode() == 0, said.constData());
    // All four change nights and the summer shifts of both years were asked for.
    QVERIFY2(said.contains(" 4 across a change"), said.constData());
    qInfo("%s", said.trimmed().constData());
}

void TestCalDav::serverStoppedInTheMiddle()
{
    QFETCH(int, inFlight);
    Published f;
    f.inFlight = inFlight;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    bool stopped = false;
    PublishReport r = f.publish(password, [&] {
        if (!std::exchange(stopped, true))
            f.server.stop();
    });
    QVERIFY(stopped);
    QVERIFY(!r.ok());
    QCOMPARE(r.problem, PublishReport::Problem::Network);
    QVERIFY(f.server.restart());
    r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(f.server.events(collection), expected(f.events()));
    QCOMPARE(f.publish().writes, 0);
}

void TestCalDav::renameReplacesUids()
{
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    QVERIFY(f.publish().ok());
    const qsizetype count = f.server.events(collection).size();
    CalDavSettings stored;
    stored.url = f.settings.url;
    stored.login = login;
    stored.years = 1;
    QVERIFY2(stored.write(f.database, f.key()), qPrintable(f.database.lastError()));
    f.database.close();
    {
        Session session(f.tp.platform());
        session.startUp();
        QVERIFY(session.renameUser(userName, QStringLiteral("Jana Nová")));
    }
    f.database.open(f.tp.dataFolder());
    // The state and the calendar found went with the user.
    const QString newKey = QStringLiteral("Jana Nová.da3");
    QCOMPARE(f.database.publishedEvents(newKey).size(), count);
    const CalDavSettings carried = CalDavSettings::read(f.database, newKey);
    QVERIFY(!carried.calendar.isEmpty());
    PublishEvents events = publishEventsOf(
        f.tp.platform(), QStringLiteral("Jana Nová"), {}, 1, QDateTime::currentDateTimeUtc());
    const PublishReport r
        = publishOnce(f.database, events, { QUrl(carried.url), login, password }, carried);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.deleted, int(count));
    QCOMPARE(r.counts.created, int(events.events.size()));
    QCOMPARE(f.server.events(collection), expected(events));
}

void TestCalDav::refusals_data()
{
    QTest::addColumn<QString>("url"); // "PORT" replaced by the server's
    QTest::addColumn<QString>("pass");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("sent");
    QTest::newRow("wrong password")
        << "http://127.0.0.1:PORT/"
        << "spatne" << int(PublishReport::Problem::Password) << "401" << true;
    QTest::newRow("path that does not exist")
        << "http://127.0.0.1:PORT/jana/nic/dalsi/" << password
        << int(PublishReport::Problem::Server) << "neexistuje" << true;
    QTest::newRow("another user's calendar")
        << "http://127.0.0.1:PORT/petr/kalendar/" << password << int(PublishReport::Problem::Server)
        << "403" << true;
    QTest::newRow("no server there") << "http://127.0.0.1:CLOSED/" << password
                                     << int(PublishReport::Problem::Network) << "nepřijímá" << true;
    // Documentation addresses: refused before any connection is tried.
    QTest::newRow("plain http elsewhere")
        << "http://192.0.2.1:5232/" << password << int(PublishReport::Problem::Refused)
        << "https://" << false;
}

void TestCalDav::refusals()
{
    QFETCH(QString, url);
    QFETCH(QString, pass);
    QFETCH(int, problem);
    QFETCH(QString, message);
    QFETCH(bool, sent);
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString closedPort = QString::number(closed.serverPort());
    closed.close();
    f.settings.url = QString(url)
                         .replace("PORT", QString::number(f.server.port()))
                         .replace("CLOSED", closedPort);
    const PublishReport r = f.publish(pass);
    QCOMPARE(int(r.problem), problem);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    QCOMPARE(r.requests > 0, sent);
    QVERIFY(f.database.publishedEvents(f.key()).isEmpty());
}

namespace {
QByteArray calendarPropfind()
{
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response><d:href>/cal/</d:href>"
           "<d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
           "<d:getetag>\"e1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
           "</d:propstat></d:response></d:multistatus>";
}
}

void TestCalDav::scriptedAnswers_data()
{
    QTest::addColumn<int>("status"); // of every PUT; 0: no answer at all
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("problem");
    QTest::newRow("405") << 405 << QByteArray() << "(405)" << int(PublishReport::Problem::Server);
    QTest::newRow("415") << 415 << QByteArray() << "formát" << int(PublishReport::Problem::Server);
    QTest::newRow("507") << 507 << QByteArray() << "místa" << int(PublishReport::Problem::Server);
    QTest::newRow("500") << 500 << QByteArray() << "(500)" << int(PublishReport::Problem::Network);
    QTest::newRow("503") << 503 << QByteArray() << "(503)" << int(PublishReport::Problem::Network);
    QTest::newRow("409") << 409 << QByteArray() << "konflikt"
                         << int(PublishReport::Problem::Server);
    QTest::newRow("redirect elsewhere") << 302 << QByteArray("http://127.0.0.2:1/cal/x.ics")
                                        << "jiný server" << int(PublishReport::Problem::Server);
    QTest::newRow("write redirected out of the calendar")
        << 307 << QByteArray("/other/x.ics") << "zápis události jinam"
        << int(PublishReport::Problem::Server);
    QTest::newRow("timeout") << 0 << QByteArray() << "neodpověděl včas"
                             << int(PublishReport::Problem::Network);
}

void TestCalDav::scriptedAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(QString, message);
    QFETCH(int, problem);
    ScriptedHttpServer server;
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        if (request.method == "PROPFIND") {
            a.status = 207;
            a.body = calendarPropfind();
        } else if (request.method == "REPORT") {
            a.status = 207;
            a.body = "<d:multistatus xmlns:d=\"DAV:\"/>";
        } else if (status == 0) {
            a.silent = true;
        } else {
            a.status = status;
            if (!location.isEmpty())
                a.headers.append({ "Location", location });
        }
        return a;
    };
    CalDavPublisher publisher;
    publisher.setTransferTimeout(status == 0 ? 500 : 30000);
    CalDavPublisher::Job job;
    job.account = { server.url("/cal/"), login, password };
    job.events = { { QStringLiteral("20250101-shift-Jan@cz.lomvida.Lomvida"),
        "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "h" } };
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    QCOMPARE(int(report.problem), problem);
    QVERIFY2(report.message.contains(message), qPrintable(report.message));
    // Nothing went to another host, and the password only to this one.
    for (const auto& request : std::as_const(server.requests))
        QCOMPARE(request.headers.value("authorization"),
            "Basic " + (login + ":" + password).toUtf8().toBase64());
}

void TestCalDav::hrefsInsideTheCalendar_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("inside"); // the address to use; empty: refused
    const QString cal = "https://dav.example.org/jana/lomvida-Jana%20Nov%C3%A1/";
    QTest::newRow("relative name") << "x.ics" << cal + "x.ics";
    QTest::newRow("absolute path") << "/jana/lomvida-Jana%20Nov%C3%A1/x.ics" << cal + "x.ics";
    QTest::newRow("whole address") << cal + "x.ics" << cal + "x.ics";
    QTest::newRow("other spelling of the same path")
        << "/jana/lomvida-Jana Nová/a%40b.ics" << cal + "a%40b.ics";
    QTest::newRow("host in capitals, default port")
        << "HTTPS://DAV.example.org:443/jana/lomvida-Jana%20Nov%C3%A1/x.ics" << cal + "x.ics";
    QTest::newRow("a dot segment that stays inside")
        << "/jana/./lomvida-Jana%20Nov%C3%A1/y/../x.ics" << cal + "x.ics";
    QTest::newRow("the collection itself") << "/jana/lomvida-Jana%20Nov%C3%A1/"
                                           << "";
    QTest::newRow("the collection without a slash") << "/jana/lomvida-Jana%20Nov%C3%A1"
                                                    << "";
    QTest::newRow("server root") << "/"
                                 << "";
    QTest::newRow("climbing out") << "../../private/secret.ics"
                                  << "";
    QTest::newRow("climbing out of an absolute path")
        << "/jana/lomvida-Jana%20Nov%C3%A1/../../private/secret.ics"
        << "";
    QTest::newRow("encoded dots") << "/jana/lomvida-Jana%20Nov%C3%A1/%2e%2e/%2E%2E/secret.ics"
                                  << "";
    QTest::newRow("encoded slash") << "/jana/lomvida-Jana%20Nov%C3%A1/..%2F..%2Fsecret.ics"
                                   << "";
    QTest::newRow("encoded backslash") << "/jana/lomvida-Jana%20Nov%C3%A1/..%5Csecret.ics"
                                       << "";
    QTest::newRow("control character") << "/jana/lomvida-Jana%20Nov%C3%A1/x%0D%0A.ics"
                                       << "";
    QTest::newRow("sibling collection") << "/jana/other/x.ics"
                                        << "";
    QTest::newRow("name sharing the start") << "/jana/lomvida-Jana%20Nov%C3%A1x/x.ics"
                                            << "";
    QTest::newRow("member of a sub-collection") << "/jana/lomvida-Jana%20Nov%C3%A1/sub/x.ics"
                                                << "";
    QTest::newRow("sub-collection") << "/jana/lomvida-Jana%20Nov%C3%A1/sub/"
                                    << "";
    QTest::newRow("double slash") << "/jana//lomvida-Jana%20Nov%C3%A1/x.ics"
                                  << "";
    QTest::newRow("another server")
        << "https://evil.example.org/jana/lomvida-Jana%20Nov%C3%A1/x.ics"
        << "";
    QTest::newRow("another port")
        << "https://dav.example.org:8443/jana/lomvida-Jana%20Nov%C3%A1/x.ics"
        << "";
    QTest::newRow("plain http on the same host")
        << "http://dav.example.org/jana/lomvida-Jana%20Nov%C3%A1/x.ics"
        << "";
    QTest::newRow("user name in the address")
        << "https://jana@dav.example.org/jana/lomvida-Jana%20Nov%C3%A1/x.ics"
        << "";
    QTest::newRow("query") << "x.ics?delete=all"
                           << "";
    QTest::newRow("network path") << "//evil.example.org/x.ics"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCalDav::hrefsInsideTheCalendar()
{
    QFETCH(QString, href);
    QFETCH(QString, inside);
    const QUrl calendar("https://dav.example.org/jana/lomvida-Jana%20Nov%C3%A1/");
    // Answers come from the calendar or from one of its resources.
    for (const QUrl& base : { calendar, calendar.resolved(QUrl("other.ics")) }) {
        const QUrl found = resourceInCalendar(calendar, base, href);
        QCOMPARE(found.toString(QUrl::FullyEncoded), inside);
    }
}

namespace {
const QString hostileUid = QStringLiteral("20250101-shift-Jan@cz.lomvida.Lomvida");
const QByteArray hostileResource = "/cal/20250101-shift-Jan%40cz.lomvida.Lomvida.ics";

QByteArray listing(const QByteArray& href, const QByteArray& etag = "\"e1\"")
{
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response><d:href>"
        + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag
        + "</d:getetag><c:calendar-data>"
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:"
        + hostileUid.toUtf8()
        + "\r\nDTSTART;VALUE=DATE:20250101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
          "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
          "</d:response></d:multistatus>";
}
}

// A server that lists our event at an address of its choosing, or a stored state from an
// older run that holds one: only a resource inside the calendar on its server is ever written
// or deleted, and nothing else is kept.
void TestCalDav::hostileHrefs_data()
{
    QTest::addColumn<QByteArray>("href"); // "OTHER" is another server on this machine
    QTest::addColumn<bool>("stored"); // in the stored state, else in the server's listing
    QTest::addColumn<bool>("exported"); // the event still published (a PUT), else a DELETE
    QTest::addColumn<QByteArray>("write"); // what the server sees written; empty: nothing
    QTest::addColumn<QString>("kept"); // the stored address afterwards; empty: none
    const QByteArray own = hostileResource;
    struct Href {
        const char* name;
        QByteArray href;
        bool inside;
    };
    const Href hrefs[] = {
        { "the collection", "/cal/", false },
        { "the server root", "/", false },
        { "climbing out", "/cal/../../private/secret.ics", false },
        { "encoded dots", "/cal/%2e%2e/private/secret.ics", false },
        { "encoded slash", "/cal/..%2Fprivate%2Fsecret.ics", false },
        { "sibling collection", "/other/x.ics", false },
        { "another server", "OTHER/cal/x.ics", false },
        { "inside, relative", "mine.ics", true },
        { "inside, with a dot segment", "/cal/sub/../mine.ics", true },
    };
    for (const Href& h : hrefs) {
        for (const bool stored : { false, true }) {
            for (const bool exported : { false, true }) {
                QByteArray write;
                if (h.inside)
                    write = (exported ? "PUT " : "DELETE ") + QByteArray("/cal/mine.ics");
                else if (exported)
                    write = "PUT " + own;
                QString kept;
                if (exported)
                    kept = "/cal/" + QString(h.inside ? "mine.ics" : own.mid(5));
                QTest::addRow("%s, %s, %s", h.name, stored ? "stored" : "listed",
                    exported ? "published" : "gone")
                    << h.href << stored << exported << write << kept;
            }
        }
    }
}

void TestCalDav::hostileHrefs()
{
    QFETCH(QByteArray, href);
    QFETCH(bool, stored);
    QFETCH(bool, exported);
    QFETCH(QByteArray, write);
    QFETCH(QString, kept);
    ScriptedHttpServer server, other;
    href.replace("OTHER", other.url("").toString().toUtf8());
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        const bool listed = request.headers.value("depth") == "1";
        if (request.method == "PROPFIND" && !listed) {
            a.status = 207;
            a.body = calendarPropfind();
        } else if (request.method == "REPORT" || request.method == "PROPFIND") {
            a.status = 207;
            a.body = listing(href);
        } else {
            a.status = request.method == "PUT" ? 201 : 204;
            a.headers.append({ QByteArray("ETag"), QByteArray("\"e2\"") });
        }
        return a;
    };
    CalDavPublisher publisher;
    CalDavPublisher::Job job;
    job.account = { server.url("/cal/"), login, password };
    if (exported)
        job.events = { { hostileUid, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "new" } };
    const QString calendar = server.url("/cal/").toString(QUrl::FullyEncoded);
    if (stored) {
        job.state = { { hostileUid, calendar,
            server.url("/cal/").resolved(QUrl(QString::fromUtf8(href))).toString(), "\"e0\"",
            "old" } };
    }
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QMap<QString, QString> state;
    for (const Database::PublishedEvent& e : std::as_const(job.state))
        state.insert(e.uid, e.href);
    connect(&publisher, &CalDavPublisher::stateChanged, this,
        [&](const QList<Database::PublishedEvent>& entries, const QStringList& removed) {
            for (const QString& uid : removed)
                state.remove(uid);
            for (const Database::PublishedEvent& e : entries)
                state.insert(e.uid, e.href);
        });
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    QVERIFY2(report.ok(), qPrintable(report.message));
    QByteArrayList writes;
    for (const auto& request : std::as_const(server.requests)) {
        if (request.method != "PROPFIND" && request.method != "REPORT")
            writes.append(request.method + ' ' + request.path);
    }
    QCOMPARE(writes, write.isEmpty() ? QByteArrayList() : QByteArrayList { write });
    QCOMPARE(other.requests.size(), 0);
    QCOMPARE(state.value(hostileUid),
        kept.isEmpty() ? QString() : server.url(kept).toString(QUrl::FullyEncoded));
}

// Discovery stays on the server the user gave: a principal or a calendar home elsewhere is
// refused as a redirect there is, and the password never goes there.
void TestCalDav::discoveryStaysOnTheServer_data()
{
    QTest::addColumn<QByteArray>("property"); // what the first answer points elsewhere with
    QTest::newRow("principal elsewhere") << QByteArray("current-user-principal");
    QTest::newRow("calendar home elsewhere") << QByteArray("c:calendar-home-set");
    QTest::newRow("the principal's home elsewhere") << QByteArray("principal home");
}

void TestCalDav::discoveryStaysOnTheServer()
{
    QFETCH(QByteArray, property);
    ScriptedHttpServer server, other;
    other.answer = [](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Answer { 207, {}, calendarPropfind(), false };
    };
    const QByteArray elsewhere = other.url("/home/").toString().toUtf8();
    const auto points = [](const QByteArray& name, const QByteArray& href) {
        return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
               "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response><d:href>/</d:href>"
               "<d:propstat><d:prop><"
            + name + "><d:href>" + href + "</d:href></" + name
            + "></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
              "</d:multistatus>";
    };
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        a.status = 207;
        if (property != "principal home")
            a.body = points("d:" + property, elsewhere).replace("d:c:", "c:");
        else if (request.path == "/")
            a.body = points("d:current-user-principal", "/principal/");
        else
            a.body = points("c:calendar-home-set", elsewhere);
        return a;
    };
    CalDavPublisher publisher;
    CalDavPublisher::Job job;
    job.account = { server.url("/"), login, password };
    job.collectionName = "lomvida-Jan";
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    QCOMPARE(report.problem, PublishReport::Problem::Server);
    QVERIFY2(report.message.contains("jiný server"), qPrintable(report.message));
    QCOMPARE(other.requests.size(), 0);

    // A calendar stored for this address but on another server is not used either.
    job.knownCalendar = other.url("/cal/");
    server.answer = [](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Answer { 207, {}, calendarPropfind(), false };
    };
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    QVERIFY2(finished.last().first().value<PublishReport>().ok(),
        qPrintable(finished.last().first().value<PublishReport>().message));
    QCOMPARE(other.requests.size(), 0);
}

// ETags are the server's values that go back to it in a header (If-Match): one that could
// end the header line, or of no sane length, is never sent; the event's version is asked for
// again, and a server that keeps sending such a one gets nothing.
void TestCalDav::hostileEtags_data()
{
    QTest::addColumn<QByteArray>("listed"); // in the calendar's listing and the event's own
    QTest::addColumn<QString>("stored"); // from an older run; empty: the state is rebuilt
    QTest::addColumn<QByteArray>("written"); // the ETag header of the server's PUT answer
    QTest::addColumn<bool>("exported"); // still published (a PUT), else a DELETE
    QTest::addColumn<QByteArrayList>("writes"); // "METHOD If-Match" the server sees
    QTest::addColumn<QString>("message"); // empty: published
    QTest::addColumn<QString>("kept"); // the stored ETag afterwards
    const QByteArray injected = "\"e1\"&#13;&#10;DELETE /cal/victim.ics HTTP/1.1&#13;&#10;X: \"";
    const QByteArray tab = "\"e&#9;1\"";
    const QByteArray huge = '"' + QByteArray(600, 'e') + '"';
    const QString bad = "neplatnou značku verze";
    QTest::newRow("line break in the listing")
        << injected << "" << QByteArray("\"e2\"") << true << QByteArrayList() << bad << "";
    QTest::newRow("tab in the listing")
        << tab << "" << QByteArray("\"e2\"") << true << QByteArrayList() << bad << "";
    QTest::newRow("huge in the listing")
        << huge << "" << QByteArray("\"e2\"") << true << QByteArrayList() << bad << "";
    QTest::newRow("line break in the listing, event gone")
        << injected << "" << QByteArray("\"e2\"") << false << QByteArrayList() << bad << "";
    QTest::newRow("line break stored by an older run")
        << QByteArray("\"e1\"") << "\"e0\"\r\nDELETE /cal/victim.ics HTTP/1.1\r\nX: y"
        << QByteArray("\"e2\"") << true << QByteArrayList { "PUT \"e1\"" } << ""
        << "\"e2\"";
    QTest::newRow("line break stored by an older run, event gone")
        << QByteArray("\"e1\"") << "\"e0\"\r\nX: y" << QByteArray("\"e2\"") << false
        << QByteArrayList { "DELETE \"e1\"" } << ""
        << "";
    QTest::newRow("control character in the answer to a write")
        << QByteArray("\"e0\"") << "\"e0\"" << QByteArray("\"e2\x01\"") << true
        << QByteArrayList { "PUT \"e0\"" } << ""
        << "";
    QTest::newRow("huge in the answer to a write")
        << QByteArray("\"e0\"") << "\"e0\"" << huge << true << QByteArrayList { "PUT \"e0\"" } << ""
        << "";
    QTest::newRow("no ETag for an event to delete")
        << QByteArray("\"e1\"") << "" << QByteArray() << false << QByteArrayList { "DELETE \"e1\"" }
        << ""
        << "";
}

void TestCalDav::hostileEtags()
{
    QFETCH(QByteArray, listed);
    QFETCH(QString, stored);
    QFETCH(QByteArray, written);
    QFETCH(bool, exported);
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, message);
    QFETCH(QString, kept);
    ScriptedHttpServer server;
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        if (request.method == "PROPFIND" && request.path == "/cal/"
            && request.headers.value("depth") == "0") {
            a.status = 207;
            a.body = calendarPropfind();
        } else if (request.method == "PROPFIND" || request.method == "REPORT") {
            a.status = 207;
            a.body = listing(hostileResource, listed);
        } else {
            a.status = request.method == "PUT" ? 201 : 204;
            if (!written.isEmpty())
                a.headers.append({ QByteArray("ETag"), written });
        }
        return a;
    };
    CalDavPublisher publisher;
    CalDavPublisher::Job job;
    job.account = { server.url("/cal/"), login, password };
    if (exported)
        job.events = { { hostileUid, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "new" } };
    const QString calendar = server.url("/cal/").toString(QUrl::FullyEncoded);
    const QString resource = server.url(hostileResource).toString(QUrl::FullyEncoded);
    // "no ETag for an event to delete": stored without one.
    if (!stored.isEmpty() || (!exported && written.isEmpty()))
        job.state = { { hostileUid, calendar, resource, stored, "old" } };
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QMap<QString, QString> state;
    for (const Database::PublishedEvent& e : std::as_const(job.state))
        state.insert(e.uid, e.etag);
    connect(&publisher, &CalDavPublisher::stateChanged, this,
        [&](const QList<Database::PublishedEvent>& entries, const QStringList& removed) {
            for (const QString& uid : removed)
                state.remove(uid);
            for (const Database::PublishedEvent& e : entries)
                state.insert(e.uid, e.etag);
        });
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    if (message.isEmpty())
        QVERIFY2(report.ok(), qPrintable(report.message));
    else
        QVERIFY2(report.message.contains(message), qPrintable(report.message));
    QByteArrayList seen;
    for (const auto& request : std::as_const(server.requests)) {
        if (request.method == "PUT" || request.method == "DELETE")
            seen.append(request.method + ' ' + request.headers.value("if-match"));
        // Nothing of the server's making reached a request.
        QVERIFY(request.path != "/cal/victim.ics");
        for (const QByteArray& value : request.headers)
            QVERIFY(!value.contains("victim") && value.size() < 600);
    }
    QCOMPARE(seen, writes);
    // Nothing unusable is kept; a later run asks for the version again.
    QCOMPARE(state.value(hostileUid), kept);
}

// A run ends, whatever the server does: a request by its deadline however its answer trickles
// in, the whole run by its own, an answer once it is known to be over the limit (read as it
// arrives, never held whole). Each with one line, and nothing more is sent.
void TestCalDav::boundedRuns_data()
{
    QTest::addColumn<QByteArray>("method"); // the request whose answer misbehaves, or LISTING
    QTest::addColumn<int>("pieceMs");
    QTest::addColumn<qint64>("pieceBytes");
    QTest::addColumn<qint64>("endless");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("message");
    const int network = int(PublishReport::Problem::Network);
    const int server = int(PublishReport::Problem::Server);
    QTest::newRow("one byte every 200 ms")
        << QByteArray("PROPFIND") << 200 << qint64(1) << qint64(0) << qint64(-1) << network
        << "neposlal celou odpověď ani za 2 s";
    QTest::newRow("every write trickles") << QByteArray("PUT") << 200 << qint64(1) << qint64(0)
                                          << qint64(-1) << network << "nestihlo skončit za 4 s";
    QTest::newRow("a gigabyte announced") << QByteArray("LISTING") << 0 << qint64(1) << qint64(0)
                                          << qint64(1) << server << "větší než 1 MB";
    QTest::newRow("an answer without end")
        << QByteArray("LISTING") << 1 << qint64(256 * 1024) << qint64(400) * 1024 * 1024
        << qint64(-1) << server << "větší než 1 MB";
}

void TestCalDav::boundedRuns()
{
    QFETCH(QByteArray, method);
    QFETCH(int, pieceMs);
    QFETCH(qint64, pieceBytes);
    QFETCH(qint64, endless);
    QFETCH(qint64, announced);
    QFETCH(int, problem);
    QFETCH(QString, message);
    ScriptedHttpServer server;
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        a.status = request.method == "PUT" ? 201 : 207;
        a.body = request.method == "REPORT" ? QByteArray("<d:multistatus xmlns:d=\"DAV:\"/>")
                                            : calendarPropfind();
        // LISTING: the calendar's listing of ETags (PROPFIND, Depth 1).
        const bool listing = request.method == "PROPFIND" && request.headers.value("depth") == "1";
        if (request.method == method || (listing && method == "LISTING")) {
            a.pieceMs = pieceMs;
            a.pieceBytes = pieceBytes;
            a.endless = endless;
            a.announcedLength = announced > 0 ? announced << 30 : -1;
        }
        return a;
    };
    CalDavPublisher publisher;
    PublishLimits limits;
    limits.requestMs = method == "PUT" ? 60000 : 2000;
    limits.runMs = 4000;
    limits.answerBytes = 1 << 20;
    publisher.setLimits(limits);
    CalDavPublisher::Job job;
    job.account = { server.url("/cal/"), login, password };
    job.events = { { QStringLiteral("20250101-shift-Jan@cz.lomvida.Lomvida"),
                       "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "h" },
        { QStringLiteral("20250102-shift-Jan@cz.lomvida.Lomvida"),
            "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "h" } };
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QList<Database::PublishedEvent> stored;
    connect(&publisher, &CalDavPublisher::stateChanged, this,
        [&](const QList<Database::PublishedEvent>& entries, const QStringList&) {
            stored += entries;
        });
    QElapsedTimer clock;
    clock.start();
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const qint64 took = clock.elapsed();
    const auto report = finished.first().first().value<PublishReport>();
    QCOMPARE(int(report.problem), problem);
    QVERIFY2(report.message.contains(message), qPrintable(report.message));
    QVERIFY(!report.message.contains('\n'));
    QVERIFY2(took < limits.runMs + 3000, qPrintable(QString::number(took)));
    // Read as it arrives: far less than the endless answer came before the run let go.
    QVERIFY2(server.piecesSent < 64 << 20, qPrintable(QString::number(server.piecesSent)));
    // Nothing more is sent (the run is over, nothing of it left queued), and nothing was
    // stored of what never came back.
    const qsizetype requests = server.requests.size();
    QVERIFY(!publisher.isRunning());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(server.requests.size(), requests);
    QVERIFY(stored.isEmpty());
}

// After a run that a trickling server made end, the publishing is free again: not running,
// the lock released, the result one line.
void TestCalDav::boundedRunFreesThePublishing()
{
    ScriptedHttpServer server;
    server.answer = [](const ScriptedHttpServer::Request&) {
        ScriptedHttpServer::Answer a;
        a.status = 207;
        a.body = calendarPropfind();
        a.pieceMs = 200;
        return a;
    };
    Published f;
    f.settings.url = server.url("/cal/").toString();
    QVERIFY(f.settings.write(f.database, f.key()));
    f.database.close();
    Session session(f.tp.platform());
    session.startUp();
    CalDavPublishing publishing(session);
    PublishLimits limits;
    limits.requestMs = 1000;
    publishing.setLimits(limits);
    publishing.setRetryMs(600000, 600000);
    publishing.setPassword(f.key(), password);
    QSignalSpy published(&publishing, &CalDavPublishing::published);
    publishing.publishNow(f.key());
    QVERIFY(publishing.isRunning(f.key()));
    QVERIFY(published.wait(30000));
    QVERIFY(!publishing.isRunning(f.key()));
    QVERIFY2(publishing.status(f.key()).contains("neposlal celou odpověď ani za 1 s"),
        qPrintable(publishing.status(f.key())));
    PublishLock lock(f.tp.dataFolder(), f.key());
    QVERIFY(lock.tryLock(0));
}

void TestCalDav::preconditionFailedIsWrittenAgain()
{
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    QVERIFY(f.publish().ok());
    // The server's copy changed under us: our ETag is old. Ours is written again, with the
    // ETag the listing gave, so no write is refused.
    QList<Database::PublishedEvent> state = f.database.publishedEvents(f.key());
    QVERIFY(!state.isEmpty());
    state[0].etag = QStringLiteral("\"old\"");
    state[0].hash = QStringLiteral("changed");
    QVERIFY(f.database.updatePublishedEvents(f.key(), { state[0] }, {}));
    const PublishReport r = f.publish();
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counts.changed, 1);
    QCOMPARE(r.writes, 1);
    QCOMPARE(f.server.events(collection), expected(f.events()));
    QVERIFY(f.database.publishedEvents(f.key()).at(0).etag != QStringLiteral("\"old\""));
}

namespace {
// The fields of a Digest Authorization header.
QHash<QByteArray, QByteArray> digestFields(const QByteArray& header)
{
    QHash<QByteArray, QByteArray> fields;
    static const QRegularExpression field(QStringLiteral("(\\w+)=(\"([^\"]*)\"|[^,\\s]*)"));
    auto it = field.globalMatch(QString::fromUtf8(header.mid(7)));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        fields.insert(m.captured(1).toUtf8(),
            (m.captured(3).isNull() ? m.captured(2) : m.captured(3)).toUtf8());
    }
    return fields;
}

QByteArray md5(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}
}

// A server that offers only Digest (RFC 7616, MD5, qop=auth) is answered with the user's
// login and password, once per request: a wrong password is told as one, after one try.
void TestCalDav::digest_data()
{
    QTest::addColumn<QString>("given"); // the password the program has
    QTest::addColumn<QString>("message"); // empty: published
    QTest::newRow("right password") << password << "";
    QTest::newRow("wrong password") << "spatne"
                                    << "odmítl přihlašovací jméno nebo heslo";
}

void TestCalDav::digest()
{
    QFETCH(QString, given);
    QFETCH(QString, message);
    ScriptedHttpServer server;
    const QByteArray realm = "Kalendar", nonce = "8c1f0d";
    int refused = 0;
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        const QByteArray header = request.headers.value("authorization");
        bool right = false;
        if (header.startsWith("Digest ")) {
            const QHash<QByteArray, QByteArray> f = digestFields(header);
            const QByteArray ha1 = md5(login.toUtf8() + ':' + realm + ':' + password.toUtf8());
            const QByteArray ha2 = md5(request.method + ':' + f.value("uri"));
            right = f.value("username") == login.toUtf8() && f.value("uri") == request.path
                && f.value("response")
                    == md5(ha1 + ':' + nonce + ':' + f.value("nc") + ':' + f.value("cnonce") + ':'
                        + f.value("qop") + ':' + ha2);
        }
        if (!right) {
            ++refused;
            a.status = 401;
            a.headers.append({ QByteArray("WWW-Authenticate"),
                "Digest realm=\"" + realm + "\", nonce=\"" + nonce
                    + "\", qop=\"auth\", algorithm=MD5" });
            return a;
        }
        a.status = request.method == "PUT" ? 201 : 207;
        a.body = request.method == "PROPFIND" && request.headers.value("depth") == "0"
            ? calendarPropfind()
            : QByteArray("<d:multistatus xmlns:d=\"DAV:\"/>");
        a.headers.append({ QByteArray("ETag"), QByteArray("\"e1\"") });
        return a;
    };
    CalDavPublisher publisher;
    CalDavPublisher::Job job;
    job.account = { server.url("/cal/"), login, given };
    job.events = { { hostileUid, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "h" } };
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    if (message.isEmpty()) {
        QVERIFY2(report.ok(), qPrintable(report.message));
        QCOMPARE(report.counts.created, 1);
        QVERIFY(std::any_of(server.requests.cbegin(), server.requests.cend(),
            [](const auto& r) { return r.method == "PUT"; }));
        // The next run with another password uses that one, not what Qt kept from this run.
        job.account.password = QStringLiteral("spatne");
        publisher.publish(job);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.last().first().value<PublishReport>().problem,
            PublishReport::Problem::Password);
    } else {
        QCOMPARE(report.problem, PublishReport::Problem::Password);
        QVERIFY2(report.message.contains(message), qPrintable(report.message));
        // The first request, and one answer to the challenge; nothing after.
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(refused, 2);
    }
    // Digest carries a hash, never the password.
    for (const auto& request : std::as_const(server.requests)) {
        const QByteArray header = request.headers.value("authorization");
        if (header.startsWith("Digest "))
            QVERIFY(!header.contains(given.toUtf8()));
    }
}

// Another client writes between the listing and our write: the PUT is refused (412), the
// version is asked for again, and ours goes with it.
void TestCalDav::changedBetweenListingAndWrite()
{
    ScriptedHttpServer server;
    QByteArray current = "\"e1\"";
    server.answer = [&](const ScriptedHttpServer::Request& request) {
        ScriptedHttpServer::Answer a;
        if (request.method == "PROPFIND" && request.path == "/cal/"
            && request.headers.value("depth") == "0") {
            a.status = 207;
            a.body = calendarPropfind();
        } else if (request.method == "PROPFIND") {
            a.status = 207;
            a.body = listing(hostileResource, current);
            current = "\"e2\""; // the other client's write lands now
        } else if (request.headers.value("if-match") != current) {
            a.status = 412;
        } else {
            a.status = 204;
            a.headers.append({ QByteArray("ETag"), QByteArray("\"e3\"") });
        }
        return a;
    };
    CalDavPublisher publisher;
    CalDavPublisher::Job job;
    job.account = { server.url("/cal/"), login, password };
    job.events = { { hostileUid, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "new" } };
    job.state = { { hostileUid, server.url("/cal/").toString(QUrl::FullyEncoded),
        server.url(hostileResource).toString(QUrl::FullyEncoded), "\"e1\"", "old" } };
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    QVERIFY2(report.ok(), qPrintable(report.message));
    QCOMPARE(report.counts.changed, 1);
    QByteArrayList writes;
    for (const auto& request : std::as_const(server.requests)) {
        if (request.method == "PUT")
            writes.append(request.headers.value("if-match"));
    }
    QCOMPARE(writes, (QByteArrayList { "\"e1\"", "\"e2\"" }));
}

void TestCalDav::untrustedCertificate()
{
    // A server with a certificate it signed itself: refused, with the reason, before any
    // request (and so the password) goes out.
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start("openssl",
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
            "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem") });
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        QSKIP("openssl could not make a certificate");
    QFile keyFile(dir.filePath("key.pem"));
    QFile certFile(dir.filePath("cert.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    QSslServer server;
    server.setSslConfiguration(tls);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray received;
    connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket,
                [&, socket] { received += socket->readAll(); });
    });
    CalDavPublisher publisher;
    CalDavPublisher::Job job;
    job.account = { QUrl(QStringLiteral("https://localhost:%1/").arg(server.serverPort())), login,
        password };
    job.ownSuffix = ownUidSuffix(QStringLiteral("Jan"));
    QSignalSpy finished(&publisher, &CalDavPublisher::finished);
    publisher.publish(job);
    QVERIFY(finished.wait(30000));
    const auto report = finished.first().first().value<PublishReport>();
    QCOMPARE(report.problem, PublishReport::Problem::Server);
    QVERIFY2(report.message.contains("není bezpečné") && report.message.contains("podepsal sám"),
        qPrintable(report.message));
    QVERIFY(!received.contains(password.toUtf8()));
    QVERIFY(!received.contains("Authorization"));
}

void TestCalDav::keyringWithoutBus()
{
    // No session bus: the real QtKeychain job answers, quickly, that there is no keyring.
    QElapsedTimer clock;
    clock.start();
    const auto [result, text] = Keyring::readNow(QStringLiteral("caldav test"));
    QCOMPARE(result, Keyring::Result::Unavailable);
    QVERIFY(text.isEmpty());
    QCOMPARE(Keyring::writeNow(QStringLiteral("caldav test"), QStringLiteral("x")),
        Keyring::Result::Unavailable);
    QVERIFY(clock.elapsed() < 2 * Keyring::defaultTimeoutMs + 1000);

    // The window's publishing keeps a typed password in memory for this run.
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    f.settings.automatic = true;
    QVERIFY(f.settings.write(f.database, f.key()));
    f.database.close();
    Session session(f.tp.platform());
    session.startUp();
    CalDavPublishing publishing(session);
    publishing.setDebounceMs(10);
    QSignalSpy stored(&publishing, &CalDavPublishing::passwordStored);
    QSignalSpy published(&publishing, &CalDavPublishing::published);
    QSignalSpy messages(&publishing, &CalDavPublishing::message);
    // Without a password nothing can go: one message for the background run.
    publishing.publishSoon(f.key());
    QVERIFY(published.wait(30000));
    QCOMPARE(
        published.last().at(1).value<PublishReport>().problem, PublishReport::Problem::Password);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().first().toString().contains("Klíčenka"));
    publishing.setPassword(f.key(), password);
    QVERIFY(stored.wait(30000));
    QCOMPARE(stored.first().at(1).toBool(), false);
    QVERIFY(publishing.hasPasswordInMemory(f.key()));
    publishing.publishSoon(f.key());
    QVERIFY(published.wait(60000));
    const auto report = published.last().at(1).value<PublishReport>();
    QVERIFY2(report.ok(), qPrintable(report.message));
    QVERIFY(publishing.status(f.key()).contains("publikován"));
    QCOMPARE(messages.size(), 1);
}

// A publish that failed is still owed: it goes at the next start of the window (the server
// back) and as soon as a new password is given, without waiting for the next change.
void TestCalDav::owedPublishGoesAgain_data()
{
    QTest::addColumn<bool>("wrongPassword"); // else the server is away
    QTest::addColumn<QString>("failure"); // what the window shows after the failed run
    QTest::newRow("server away, then the next start") << false << "nepřijímá spojení";
    QTest::newRow("wrong password, then a new one") << true << "(401)";
}

void TestCalDav::owedPublishGoesAgain()
{
    QFETCH(bool, wrongPassword);
    QFETCH(QString, failure);
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    if (!wrongPassword)
        f.server.stop();
    QVERIFY(f.settings.write(f.database, f.key())); // not automatic: only what is owed goes
    f.database.close();
    Session session(f.tp.platform());
    session.startUp();
    auto publishing = std::make_unique<CalDavPublishing>(session);
    publishing->setRetryMs(600000, 600000);
    publishing->setPassword(f.key(), wrongPassword ? QStringLiteral("spatne") : password);
    QSignalSpy failed(publishing.get(), &CalDavPublishing::published);
    publishing->publishNow(f.key());
    QVERIFY(failed.wait(30000));
    QVERIFY(!failed.first().at(1).value<PublishReport>().ok());
    QVERIFY2(
        publishing->status(f.key()).contains(failure), qPrintable(publishing->status(f.key())));
    QVERIFY(CalDavSettings::read(session.database, f.key()).owed);

    if (!wrongPassword) {
        // The next start: the run goes by itself (without a keyring it asks for the password).
        QVERIFY(f.server.restart());
        publishing = std::make_unique<CalDavPublishing>(session);
        publishing->setRetryMs(600000, 600000);
        publishing->setKeyringTimeoutMs(1000);
        QSignalSpy started(publishing.get(), &CalDavPublishing::published);
        publishing->publishOwed();
        QVERIFY(started.wait(30000));
    }
    QSignalSpy published(publishing.get(), &CalDavPublishing::published);
    publishing->setPassword(f.key(), password);
    QVERIFY(published.wait(30000));
    const auto report = published.last().at(1).value<PublishReport>();
    QVERIFY2(report.ok(), qPrintable(report.message));
    QCOMPARE(f.server.events(collection), expected(f.events()));
    QVERIFY(!CalDavSettings::read(session.database, f.key()).owed);
    QVERIFY2(publishing->status(f.key()).contains(publishSummary(report.counts)),
        qPrintable(publishing->status(f.key())));
}

void TestCalDav::retriesWhileTheServerIsAway()
{
    Published f;
    QVERIFY2(f.server.problem().isEmpty(), qPrintable(f.server.problem()));
    f.server.stop();
    f.settings.automatic = true;
    QVERIFY(f.settings.write(f.database, f.key()));
    f.database.close();
    Session session(f.tp.platform());
    session.startUp();
    CalDavPublishing publishing(session);
    publishing.setDebounceMs(10);
    publishing.setRetryMs(20, 200);
    publishing.setPassword(f.key(), password);
    QSignalSpy published(&publishing, &CalDavPublishing::published);
    QSignalSpy messages(&publishing, &CalDavPublishing::message);
    publishing.publishSoon(f.key());
    // Tried again by itself, with one message for all the failures.
    QTRY_VERIFY_WITH_TIMEOUT(published.size() >= 3, 60000);
    for (const QList<QVariant>& run : std::as_const(published))
        QCOMPARE(run.at(1).value<PublishReport>().problem, PublishReport::Problem::Network);
    QCOMPARE(messages.size(), 1);
    QVERIFY(publishing.status(f.key()).contains("nepřijímá spojení"));
    // The server back: the next try publishes everything.
    QVERIFY(f.server.restart());
    QTRY_VERIFY_WITH_TIMEOUT(published.last().at(1).value<PublishReport>().ok(), 60000);
    QCOMPARE(f.server.events(collection), expected(f.events()));
    QCOMPARE(messages.size(), 1);
}

// The keyring entry belongs to the account: the same for every address on the server and
// wherever the data folder lies; another user, login or server is another entry.
void TestCalDav::accountKeys_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("same");
    QTest::newRow("the calendar's own address") << "Jana.da3"
                                                << "https://cal.example.org/dav/jana/kal/"
                                                << "jana" << true;
    QTest::newRow("spaces around") << "Jana.da3"
                                   << "  https://cal.example.org/dav  "
                                   << "jana" << true;
    QTest::newRow("another user") << "Eva.da3"
                                  << "https://cal.example.org/dav/"
                                  << "jana" << false;
    QTest::newRow("another login") << "Jana.da3"
                                   << "https://cal.example.org/dav/"
                                   << "eva" << false;
    QTest::newRow("another server") << "Jana.da3"
                                    << "https://dav.example.com/dav/"
                                    << "jana" << false;
    QTest::newRow("another port") << "Jana.da3"
                                  << "https://cal.example.org:8443/dav/"
                                  << "jana" << false;
}

void TestCalDav::accountKeys()
{
    QFETCH(QString, user);
    QFETCH(QString, address);
    QFETCH(QString, login);
    QFETCH(bool, same);
    const QString base = Keyring::keyFor("Jana.da3", "https://cal.example.org/dav/", "jana");
    QCOMPARE(Keyring::keyFor(user, address, login) == base, same);
    QVERIFY(!base.contains("example.org/dav"));
}

void TestCalDav::keyringRoundTrip_data()
{
    QTest::addColumn<QByteArray>("script"); // what the child does in its keyring
    QTest::addColumn<QByteArray>("seen"); // what it reports
    QTest::newRow("write, read, remove")
        << QByteArray("1") << QByteArray("written\nread tajne\nremoved\ngone\n");
    // An entry of an older version (by data folder) moves to the account's entry at the first
    // read and is gone from the old one; a moved data folder finds it; a rename moves it on.
    // The user flows of the window: a rename takes an older version's entry along to the new
    // name, a delete removes it.
    QTest::newRow("rename and delete of the user")
        << QByteArray("flows") << QByteArray("written\nrenamed tajne\nold gone\ndeleted\n");
    QTest::newRow("entry moved to the account")
        << QByteArray("move")
        << QByteArray("written\nread tajne\nold gone\nmoved folder tajne\nrenamed tajne\n"
                      "old name gone\n");
}

void TestCalDav::keyringRoundTrip()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, seen);
    if (QStandardPaths::findExecutable("dbus-run-session").isEmpty()
        || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
        QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("LOMVIDA_KEYRING_CHILD", QString::fromLatin1(script));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    child.setProcessEnvironment(env);
    // The daemon reads the keyring's password on its standard input.
    child.start("dbus-run-session",
        { "--", "sh", "-c",
            "printf 'klic' | gnome-keyring-daemon --unlock --components=secrets >/dev/null "
            "2>&1; exec \"$0\"",
            QCoreApplication::applicationFilePath() });
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    if (out.startsWith("skip"))
        QSKIP("the Secret Service did not come up within 5 s");
    QCOMPARE(out, seen);
}

void TestCalDav::passwordFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("heslo");
    QVERIFY(writeFile(path, "tajne\nnic dalšího\n"));
    QString pass;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QVERIFY(readPasswordFile(path, &pass).contains("vlastník"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readPasswordFile(path, &pass), QString());
    QCOMPARE(pass, QStringLiteral("tajne"));
    QVERIFY(readPasswordFile(dir.path(), &pass).contains("obyčejný"));
    // The longest first line is taken whole; a longer one is refused, never cut.
    for (const QByteArray& end : { QByteArray(), QByteArray("\n"), QByteArray("\r\ndalší") }) {
        QVERIFY(writeFile(path, QByteArray(4096, 'h') + end));
        QCOMPARE(readPasswordFile(path, &pass), QString());
        QCOMPARE(pass, QString(4096, 'h'));
    }
    for (const QByteArray& end : { QByteArray(), QByteArray("\n"), QByteArray(5000, 'h') }) {
        QVERIFY(writeFile(path, QByteArray(4097, 'h') + end));
        pass.clear();
        QVERIFY(readPasswordFile(path, &pass).contains("delší než 4096 bajtů"));
        QVERIFY(pass.isEmpty());
    }
    QVERIFY(!readPasswordFile(dir.filePath("chybi"), &pass).isEmpty());
}

// Inside a bus of its own with a keyring just started: one round trip through QtKeychain.
static int keyringChild()
{
    QTextStream out(stdout);
    const QString key = QStringLiteral("caldav round trip");
    QElapsedTimer clock;
    clock.start();
    Keyring::Result written = Keyring::Result::Unavailable;
    while (clock.elapsed() < 5000) {
        written = Keyring::writeNow(key, QStringLiteral("tajne"), 2000);
        if (written == Keyring::Result::Ok)
            break;
        QThread::msleep(100);
    }
    if (written != Keyring::Result::Ok) {
        out << "skip\n";
        return 0;
    }
    out << "written\n";
    if (qgetenv("LOMVIDA_KEYRING_CHILD") == "flows") {
        Keyring::removeNow(key);
        TestPlatform tp(today);
        QDir().mkpath(tp.dataFolder());
        writeFile(tp.userFile("Eva"), encodeUserRecord(shiftWorker()));
        const QString old = Keyring::folderKeyFor(tp.dataFolder(), "Jana.da3");
        Keyring::writeNow(old, QStringLiteral("tajne"));
        CalDavSettings settings;
        settings.url = QStringLiteral("https://cal.example.org/dav/");
        settings.login = QStringLiteral("jana");
        {
            Database database;
            database.open(tp.dataFolder());
            settings.write(database, "Eva.da3"); // the rows as the rename leaves them
        }
        Session session(tp.platform());
        session.startUp();
        CalDavPublishing publishing(session);
        publishing.userRenamed("Jana.da3", "Eva.da3");
        const QString account = Keyring::keyFor("Eva.da3", settings.url, settings.login);
        out << "renamed " << Keyring::readNow(account).second << "\n";
        out << (Keyring::readNow(old).first == Keyring::Result::NotFound ? "old gone\n"
                                                                         : "old still there\n");
        publishing.userDeleting("Eva.da3");
        publishing.userDeleted("Eva.da3");
        out << (Keyring::readNow(account).first == Keyring::Result::NotFound ? "deleted\n"
                                                                             : "not deleted\n");
        return 0;
    }
    if (qgetenv("LOMVIDA_KEYRING_CHILD") == "move") {
        const QString old = Keyring::folderKeyFor(QStringLiteral("/home/jana/Lomvida"), "Jana.da3");
        const QString account = Keyring::keyFor("Jana.da3", "https://cal.example.org/dav/", "jana");
        Keyring::writeNow(old, QStringLiteral("tajne"));
        Keyring::removeNow(key);
        const auto [result, text] = Keyring::readMovingNow(account, old);
        out << "read " << (result == Keyring::Result::Ok ? text : QStringLiteral("failed")) << "\n";
        out << (Keyring::readNow(old).first == Keyring::Result::NotFound ? "old gone\n"
                                                                         : "old still there\n");
        const auto moved = Keyring::readMovingNow(
            account, Keyring::folderKeyFor(QStringLiteral("/media/usb/Lomvida"), "Jana.da3"));
        out << "moved folder " << moved.second << "\n";
        const QString renamed
            = Keyring::keyFor("Jana Nová.da3", "https://cal.example.org/dav/", "jana");
        Keyring::move(account, renamed);
        out << "renamed " << Keyring::readNow(renamed).second << "\n";
        out << (Keyring::readNow(account).first == Keyring::Result::NotFound ? "old name gone\n"
                                                                             : "old name there\n");
        return 0;
    }
    const auto [result, text] = Keyring::readNow(key);
    out << "read " << (result == Keyring::Result::Ok ? text : QStringLiteral("failed")) << "\n";
    out << (Keyring::removeNow(key) == Keyring::Result::Ok ? "removed\n" : "not removed\n");
    out << (Keyring::readNow(key).first == Keyring::Result::NotFound ? "gone\n" : "still there\n");
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("LOMVIDA_KEYRING_CHILD"))
        return keyringChild();
    TestCalDav test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_caldav.moc"
