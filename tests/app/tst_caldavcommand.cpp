/*
 * Runs the built program as a child process with its CalDAV publishing command, and checks its
 * exit code, its one line of output or error, and the files it leaves behind. Program copies the
 * binary into a temporary folder with one freshly defaulted user file under Data and gives it a
 * home of its own. Each run() adds the command option, and adds the default user unless the
 * arguments name one. The tests cover three areas: refusals that leave data and server untouched,
 * a publish followed by a second run that sends nothing and a failed run the database marks as
 * owed, and the publish lock shared between the window and the command.
 */
#include "core/UserRecord.h"
#include "exchange/CalDavPublishing.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/DavServers.h"
#include "support/ProgramProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Fixture;

namespace {
// The outcome of one child run. exitCode stays -1 when the process did not end within the wait or
// crashed, so any comparison with 0 or 1 then fails.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// The program in a folder of its own with one user, and no keyring to reach.
class Program {
public:
    // The binary is copied beside a Data folder so that the program finds its user files there.
    // The user record gets this year's defaults, as a fresh start would create them.
    Program()
    {
        program = folder.path() + "/lomvida";
        QFile::copy(LOMVIDA_BIN, program);
        QDir().mkpath(folder.path() + "/Data");
        UserRecord r;
        ApplyNewUserDefaults(r, QDate::currentDate().year());
        writeFile(folder.path() + "/Data/Jana.da3", encodeUserRecord(r));
    }
    // With the event loop of the test running meanwhile (for a server of the test's own).
    Run run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = isolatedEnvironment(home.path());
        // The session bus address points at a file in the home that is never created, so no
        // keyring service can be reached and the keyring refusal always happens.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
        if (desktopSession)
            env.insert("XDG_RUNTIME_DIR", home.path());
        else
            env.remove("XDG_RUNTIME_DIR");
        process.setProcessEnvironment(env);
        // The default user is added only when the arguments carry no --user, so the unknown-user
        // row reaches the program with just its own name.
        const QStringList user
            = arguments.contains("--user") ? QStringList() : QStringList { "--user", "Jana" };
        process.start(program, QStringList { "--caldav" } + user + arguments);
        Run result;
        // qWaitFor keeps the test's event loop turning while it waits, so a server living in this
        // process can answer the child. The wait is 120 s.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000)
            || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }
    // Any earlier file at the same path is removed first. The permissions are then set as the
    // caller asks, so a row can make the file readable by group and others.
    QString passwordFile(const QByteArray& text, QFile::Permissions permissions)
    {
        const QString path = home.filePath("heslo");
        QFile::remove(path);
        writeFile(path, text);
        QFile::setPermissions(path, permissions);
        return path;
    }

    QTemporaryDir folder, home;
    QString program;
    bool desktopSession = true; // false: as cron runs it, without XDG_RUNTIME_DIR
};

// Read and write for the owner only, the permissions the command accepts for a password file.
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
}

class TestCalDavCommand : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void publishesOnce();
    void lockHoldsWithoutARuntimeFolder();
};

// The placeholders OPEN and WRONG are replaced in refusals() by the paths of the password files
// made there.
void TestCalDavCommand::refusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // "RADICALE" is the server's address
    QTest::addColumn<QString>("message");
    QTest::newRow("no address") << QStringList() << "nemá nastavenou adresu";
    QTest::newRow("plain http elsewhere")
        << QStringList { "--url", "http://192.0.2.1:5232/", "--login", "jana" } << "https://";
    QTest::newRow("no keyring") << QStringList { "--url", "RADICALE", "--login", "jana" }
                                << "Klíčenka systému není dostupná";
    QTest::newRow("password file others may read") << QStringList { "--url", "RADICALE", "--login",
        "jana", "--password-file", "OPEN" } << "jen jeho vlastník";
    QTest::newRow("wrong password") << QStringList { "--url", "RADICALE", "--login", "jana",
        "--password-file", "WRONG" } << "(401)";
    QTest::newRow("unknown user") << QStringList { "--user", "Nikdo" } << "neexistuje";
}

void TestCalDavCommand::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The one account's password equals the OPEN file's content, so that row fails only because of
    // the file's permissions.
    RadicaleServer server({ { "jana", "heslo" } });
    QVERIFY2(server.problem().isEmpty(), qPrintable(server.problem()));
    Program p;
    const QString open = p.passwordFile("heslo\n", ownerOnly | QFile::ReadGroup | QFile::ReadOther);
    // The WRONG file is owner-only, but its password is one the server rejects, which gives the
    // 401 row.
    const QString wrongPath = p.home.filePath("spatne");
    writeFile(wrongPath, "spatne\n");
    QFile::setPermissions(wrongPath, ownerOnly);
    for (QString& a : arguments) {
        a.replace("RADICALE", server.url().toString());
        if (a == "OPEN")
            a = open;
        if (a == "WRONG")
            a = wrongPath;
    }
    // The snapshot is taken after setup, so any write the command makes to the user file shows in
    // the comparison below.
    const auto before = snapshot(p.folder.path() + "/Data");
    const Run r = p.run(arguments);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    // Exactly one line on standard error: the refusal and nothing else.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    // Nothing of the user's changed; nothing was published.
    QCOMPARE(snapshot(p.folder.path() + "/Data").value("Jana.da3"), before.value("Jana.da3"));
    QVERIFY(server.files("jana/lomvida-Jana").isEmpty());
}

void TestCalDavCommand::publishesOnce()
{
    RadicaleServer server({ { "jana", "heslo" } });
    QVERIFY2(server.problem().isEmpty(), qPrintable(server.problem()));
    Program p;
    const QString password = p.passwordFile("heslo\n", ownerOnly);
    const QStringList arguments { "--url", server.url().toString(), "--login", "jana",
        "--password-file", password };
    // The raw bytes of the user file before any publish, compared after the second run.
    const QByteArray user = readFile(p.folder.path() + "/Data/Jana.da3");
    Run r = p.run(arguments);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.err.isEmpty());
    // The first run only creates events. The captured count must equal the number of events the
    // server then holds.
    const QRegularExpression line(
        "^Kalendář publikován: nových (\\d+), změněných 0, smazaných 0, beze změny 0\\.\n$");
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(r.out));
    QVERIFY2(m.hasMatch(), r.out.constData());
    const int created = m.captured(1).toInt();
    QVERIFY(created > 0);
    QCOMPARE(server.events("jana/lomvida-Jana").size(), created);

    // Again: nothing to send.
    r = p.run(arguments);
    // The second run with the same data counts every event as unchanged. For example, 12 created
    // before gives "beze změny 12".
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out),
        QStringLiteral("Kalendář publikován: nových 0, změněných 0, smazaných 0, beze změny %1.\n")
            .arg(created));
    // Only the database holds what was sent; the user file is as it was.
    QCOMPARE(readFile(p.folder.path() + "/Data/Jana.da3"), user);
    // Apart from the user file, only files whose names start with lomvida.db may exist in Data,
    // such as the database's -wal or -shm companions.
    QStringList files = QDir(p.folder.path() + "/Data").entryList(QDir::Files | QDir::Hidden);
    files.removeAll("Jana.da3");
    for (const QString& f : std::as_const(files))
        QVERIFY2(f.startsWith("lomvida.db"), qPrintable(f));

    // The window shows the command's result, and a failed run is owed to the next start.
    const auto stored = [&] {
        // Each call opens the database anew, so the read after the third run sees what that run
        // stored.
        Database database;
        database.open(p.folder.path() + "/Data");
        return CalDavSettings::read(database, "Jana.da3");
    };
    // The stored result lacks the trailing newline that the command prints.
    QCOMPARE(stored().lastResult + '\n', QString::fromUtf8(r.out));
    QVERIFY(!stored().owed);
    // With the server stopped, the third run fails. Its error line becomes the last result and the
    // publish is marked owed.
    server.stop();
    r = p.run(arguments);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(stored().lastResult + '\n', QString::fromUtf8(r.err));
    QVERIFY(stored().owed);
}

// The window's publish and a command run as cron runs it (no XDG_RUNTIME_DIR) exclude each
// other both ways, and the command prints its one Czech line and nothing of Qt's.
void TestCalDavCommand::lockHoldsWithoutARuntimeFolder()
{
    // The server's answer callback runs inside this process during the child's request, which lets
    // the test probe the lock at that moment.
    ScriptedHttpServer server;
    bool asked = false;
    Program p;
    p.desktopSession = false;
    const QString password = p.passwordFile("heslo\n", ownerOnly);
    const QStringList arguments { "--url", server.url("/cal/").toString(), "--login", "jana",
        "--password-file", password };
    const QString data = p.folder.path() + "/Data";
    // A lock of the kind the window uses, on the same data folder and user file. It is created
    // without being taken.
    PublishLock lockOfWindow(data, "Jana.da3");
    bool windowLockedOut = false;
    // Every request gets 503, so the command fails. Only the first request probes the lock.
    server.answer = [&](const ScriptedHttpServer::Request&) {
        // Asked while the command runs: its lock is taken, the window's cannot be.
        if (!asked) {
            asked = true;
            windowLockedOut = !lockOfWindow.tryLock(0);
        }
        ScriptedHttpServer::Answer a;
        a.status = 503;
        return a;
    };
    Run r = p.run(arguments);
    QVERIFY(asked);
    QVERIFY(windowLockedOut);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    // No Qt warning about the missing runtime folder may reach standard error.
    QVERIFY2(!r.err.contains("QStandardPaths"), r.err.constData());

    // The command ended: the window publishes, and a command waits, then gives up.
    QVERIFY(lockOfWindow.tryLock(0));
    asked = false;
    QElapsedTimer waited;
    waited.start();
    r = p.run(arguments);
    QCOMPARE(r.exitCode, 1);
    // The server is never asked, because the command gives up before sending any request.
    QVERIFY(!asked);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(
        QString::fromUtf8(r.err).contains("právě publikuje jiný běh programu"), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
    // The command waits for the lock for at least about 29 s before it gives up.
    QVERIFY(waited.elapsed() >= 29000);
}

QTEST_GUILESS_MAIN(TestCalDavCommand)
#include "tst_caldavcommand.moc"
