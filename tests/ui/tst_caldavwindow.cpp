/*
 * Drives the CalDAV publishing window through a RunningProgram. The tests cover storing the
 * settings without the password, a background publish to a local DAV test server after a saved
 * change, and a slowly answering scripted server that must run into the request deadline.
 * initTestCase points the D-Bus session bus at a socket that does not exist, so any keyring lookup
 * fails and the password stays in memory. Controls are found by object name through control(), and
 * the window is opened through its menu action.
 */
#include "core/Session.h"
#include "exchange/CalDavPublishing.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/DavServers.h"
#include "support/RunningProgram.h"
#include "ui/aux/Help.h"
#include "ui/main/CalDavWindow.h"
#include "ui/main/MainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace Fixture;

namespace {
template <typename T> T* control(QWidget* window, const char* name)
{
    // qFatal ends the whole run instead of failing one test, and it prints the name of the missing
    // control.
    auto* c = window->findChild<T*>(QString::fromLatin1(name));
    if (c == nullptr)
        qFatal("no control %s", name);
    return c;
}

QWidget* openWindow(RunningProgram& p)
{
    // Opens the window through its menu action, as a user would, and then returns the window that
    // the main window keeps.
    p.action("me_CalDav")->trigger();
    return p.window().calDavWindow();
}
}

class TestCalDavWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No keyring of the machine is ever reached: a session bus that is not there.
        static QTemporaryDir noBus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + noBus.filePath("none")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", noBus.path().toUtf8());
    }

    void storesAllButThePassword()
    {
        RunningProgram p;
        p.writeUser("Eva");
        p.start();
        QVERIFY(p.action("me_CalDav")->text().startsWith("Publikování kalendáře"));
        QWidget* w = openWindow(p);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->objectName(), QStringLiteral("FormCalDav"));
        QCOMPARE(Help::chapterOf(w), QStringLiteral("publikovani"));
        // The defaults: everything, this year and the next, by hand.
        QCOMPARE(control<QSpinBox>(w, "PocetLet")->value(), 2);
        // All five kinds, CheckDruh_0 to CheckDruh_4, start checked.
        for (int i = 0; i < 5; ++i)
            QVERIFY(control<QCheckBox>(w, qPrintable(QStringLiteral("CheckDruh_%1").arg(i)))
                        ->isChecked());
        QVERIFY(!control<QCheckBox>(w, "CheckAutomaticky")->isChecked());

        // Plain http to another computer is refused, and nothing is stored.
        control<QLineEdit>(w, "TextAdresa")->setText("http://192.0.2.7:5232/");
        control<QPushButton>(w, "ComUlozit")->click();
        QCOMPARE(p.test.dialogs.messages().size(), 1);
        QVERIFY(p.test.dialogs.messageTexts().first().contains("https://"));
        const QString key = p.session().userKey();
        // With nothing stored, the caldav. prefix matches no setting at all.
        QVERIFY(p.session().database.userSettings(key, "caldav.").isEmpty());

        control<QLineEdit>(w, "TextAdresa")->setText("https://cloud.example.org/remote.php/dav");
        control<QLineEdit>(w, "TextLogin")->setText("eva");
        control<QLineEdit>(w, "TextHeslo")->setText("Velmi-Tajne-123");
        // Unchecking the fifth kind leaves four names in caldav.what.
        control<QCheckBox>(w, "CheckDruh_4")->setChecked(false);
        control<QSpinBox>(w, "PocetLet")->setValue(1);
        control<QCheckBox>(w, "CheckAutomaticky")->setChecked(true);
        control<QPushButton>(w, "ComUlozit")->click();
        const QHash<QString, QString> stored = p.session().database.userSettings(key, "caldav.");
        QCOMPARE(
            stored.value("caldav.url"), QStringLiteral("https://cloud.example.org/remote.php/dav"));
        QCOMPARE(stored.value("caldav.login"), QStringLiteral("eva"));
        QCOMPARE(
            stored.value("caldav.what"), QStringLiteral("smeny,dovolena,terminy,nepravidelne"));
        QCOMPARE(stored.value("caldav.years"), QStringLiteral("1"));
        // Both the year count and the on/off flag are stored as plain strings.
        QCOMPARE(stored.value("caldav.auto"), QStringLiteral("1"));
        // Never shown back, never in a file of ours: without a keyring it lives in memory.
        QVERIFY(control<QLineEdit>(w, "TextHeslo")->text().isEmpty());
        // Polls while processing events, for up to 30000 ms, until the label says the password is
        // kept only until the program ends.
        QTRY_VERIFY_WITH_TIMEOUT(
            control<QLabel>(w, "LabelHeslo")->text().contains("jen do ukončení"), 30000);
        QVERIFY(p.window().publishing()->hasPasswordInMemory(key));
        // The database is closed before its folder is read, so the scan sees its files with
        // nothing left open.
        p.session().database.close();
        // Every file in the data folder is searched for the password bytes.
        for (const QByteArray& bytes : snapshot(p.test.dataFolder()))
            QVERIFY(!bytes.contains("Velmi-Tajne-123"));
    }

    // A saved change publishes by itself, in the background, and the window shows it.
    void publishesAfterAChange()
    {
        RadicaleServer server({ { "eva", "heslo" } });
        // problem() is non-empty when the test server failed to start, and its text is shown as
        // the failure reason.
        QVERIFY2(server.problem().isEmpty(), qPrintable(server.problem()));
        RunningProgram p(QDate(2025, 6, 2));
        p.writeUser("Eva");
        p.start();
        QWidget* w = openWindow(p);
        control<QLineEdit>(w, "TextAdresa")->setText(server.url().toString());
        control<QLineEdit>(w, "TextLogin")->setText("eva");
        control<QLineEdit>(w, "TextHeslo")->setText("heslo");
        control<QCheckBox>(w, "CheckAutomaticky")->setChecked(true);
        control<QSpinBox>(w, "PocetLet")->setValue(1);
        control<QPushButton>(w, "ComUlozit")->click();
        CalDavPublishing* publishing = p.window().publishing();
        // The debounce is cut to 10 ms, and the spy is attached before publishSoon so the signal
        // cannot be missed.
        publishing->setDebounceMs(10);
        QSignalSpy published(publishing, &CalDavPublishing::published);
        p.window().publishSoon(p.session().userKey());
        QTRY_VERIFY_WITH_TIMEOUT(
            publishing->isRunning(p.session().userKey()) || !published.isEmpty(), 30000);
        // wait() can return false if published was already emitted before it was called, so an
        // already filled spy is accepted too.
        QVERIFY(published.wait(60000) || !published.isEmpty());
        // The second argument of published carries the PublishReport.
        const auto report = published.first().at(1).value<PublishReport>();
        QVERIFY2(report.ok(), qPrintable(report.message));
        QVERIFY(report.counts.created > 0);
        QVERIFY(control<QLabel>(w, "LabelStav")->text().contains("Kalendář publikován"));
        // Every event the report counts as created must be on the server, in the user's
        // collection.
        QCOMPARE(server.events("eva/lomvida-Eva").size(), qsizetype(report.counts.created));
        // Nothing was told in a message box: the run succeeded.
        QVERIFY(p.test.dialogs.messages().isEmpty());
        if (const QString folder = qEnvironmentVariable("LOMVIDA_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(w->grab().save(folder + QStringLiteral("/caldav-window.png")));
    }

    // A server that trickles its answers: the run ends by its deadline with one line, the
    // button is usable again and the lock released.
    void trickleEndsAndFreesTheButton()
    {
        ScriptedHttpServer server;
        // Every request gets a 207 answer with an empty multistatus body, delivered in pieces 200
        // ms apart.
        server.answer = [](const ScriptedHttpServer::Request&) {
            ScriptedHttpServer::Answer a;
            a.status = 207;
            a.body = "<d:multistatus xmlns:d=\"DAV:\"/>";
            a.pieceMs = 200;
            return a;
        };
        RunningProgram p(QDate(2025, 6, 2));
        p.writeUser("Eva");
        p.start();
        QWidget* w = openWindow(p);
        CalDavPublishing* publishing = p.window().publishing();
        PublishLimits limits;
        // With a 1000 ms deadline per request, the slow answer cannot finish in time.
        limits.requestMs = 1000;
        publishing->setLimits(limits);
        // Retries are pushed 600000 ms away, so no second run starts during the test.
        publishing->setRetryMs(600000, 600000);
        control<QLineEdit>(w, "TextAdresa")->setText(server.url("/cal/").toString());
        control<QLineEdit>(w, "TextLogin")->setText("eva");
        control<QLineEdit>(w, "TextHeslo")->setText("heslo");
        QSignalSpy published(publishing, &CalDavPublishing::published);
        auto* button = control<QPushButton>(w, "ComPublikovat");
        button->click();
        // The button stays disabled while the run is in progress.
        QVERIFY(!button->isEnabled());
        QVERIFY(published.wait(30000));
        QVERIFY(button->isEnabled());
        // The 1 s in the status comes from the 1000 ms deadline.
        QVERIFY2(
            control<QLabel>(w, "LabelStav")->text().contains("neposlal celou odpověď ani za 1 s"),
            qPrintable(control<QLabel>(w, "LabelStav")->text()));
        QVERIFY(!server.requests.isEmpty());
        PublishLock lock(p.session().store.dataFolder(), p.session().userKey());
        // tryLock(0) succeeds only if the finished run has released the publish lock.
        QVERIFY(lock.tryLock(0));
    }
};

QTEST_MAIN(TestCalDavWindow)
#include "tst_caldavwindow.moc"
