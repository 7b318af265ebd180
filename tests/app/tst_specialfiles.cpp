#include "core/UserRecord.h"
#include "support/ByteFixture.h"
#include "support/ProgramProcess.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace Fixture;

// The program itself meets pipes, devices, read-only files and its own files where it reads
// and where its commands write: it ends within seconds, writes nothing it must not, and says
// so on one line. Every run has a generous timeout of its own, so a hang fails the test.
class TestSpecialFiles : public QObject {
    Q_OBJECT
private slots:
    void outputsRefused_data();
    void outputsRefused();
    void userShownAsLookedUp_data();
    void userShownAsLookedUp();
    void startWithPipesEnds();
};

namespace {
constexpr int Patience = 60000;

struct Run {
    bool ended = false;
    int exitCode = -1;
    QByteArray out, err;
};

// The program in a folder of its own (Data beside it) with one user, and a home of its own.
class Program {
public:
    Program()
    {
        program = folder.path() + "/lomvida";
        QFile::copy(LOMVIDA_BIN, program);
        QDir().mkpath(data());
        QDir().mkpath(home.path() + "/config/Lomvida");
        UserRecord adam;
        ApplyNewUserDefaults(adam, QDate::currentDate().year());
        adam.Initialized = -1;
        adam.VacationYear = int16_t(QDate::currentDate().year());
        writeFile(data() + "/Adam.da3", encodeUserRecord(adam));
        writeFile(folder.path() + "/mustr.dtt", QByteArray(142, '\0'));
        writeFile(settingsFile(), "[Nastav]\nStart=True\nPoradi=0\n");
        // As in a desktop session; without it Qt warns on standard error.
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString runtime() const { return home.path() + "/runtime"; }
    QString data() const { return folder.path() + "/Data"; }
    QString settingsFile() const { return home.path() + "/config/Lomvida/Lomvida 2.0.3.conf"; }
    QMap<QString, QString> everything() const
    {
        QMap<QString, QString> all = SpecialFiles::snapshot(folder.path());
        const QMap<QString, QString> ofHome = SpecialFiles::snapshot(home.path());
        for (auto it = ofHome.cbegin(); it != ofHome.cend(); ++it)
            all.insert("~/" + it.key(), it.value());
        return all;
    }
    // Through the shell when an argument must be bytes that are no UTF-8.
    Run run(const QStringList& arguments, const QString& shellScript = {})
    {
        QProcess process;
        QProcessEnvironment env = isolatedEnvironment(home.path());
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("XDG_RUNTIME_DIR", runtime());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        if (shellScript.isEmpty())
            process.start(program, arguments);
        else
            process.start("/bin/sh", { "-c", shellScript, program });
        Run result;
        result.ended = process.waitForFinished(Patience);
        if (!result.ended) {
            process.kill();
            process.waitForFinished(Patience);
            return result;
        }
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QTemporaryDir folder, home;
    QString program;
};
}

void TestSpecialFiles::outputsRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // made by the test; see outputsRefused
    QTest::addColumn<QString>("message"); // a part of the one line on standard error
    const QString nonRegular
        = QString::fromUtf8("není obyčejný soubor, export se do něj neukládá.");
    const QString own = QString::fromUtf8("patří programu, export se do něj neukládá.");
    const QString ownFolder = QString::fromUtf8("Do složky s daty programu se export neukládá.");
    // Every rule through --ics; --pdf, which paints first, for a few (it takes the same way).
    for (const QString command : { "ics", "pdf" }) {
        const auto row = [&](const char* target, const QString& message, bool pdfToo) {
            if (command == "ics" || pdfToo)
                QTest::addRow("--%s %s", qPrintable(command), target)
                    << command << target << message;
        };
        row("fifo", nonRegular, true);
        row("link to a fifo", nonRegular, false);
        row("character device", nonRegular, false);
        row("folder", nonRegular, false);
        row("read-only file", QString::fromUtf8("je jen pro čtení."), true);
        row("a user file", ownFolder, true);
        row("the template", own, false);
        row("the program", own, true);
        row("the settings file", own, false);
        row("not UTF-8", QString::fromUtf8("není platný text v kódování UTF-8."), true);
        row("blanks", QString::fromUtf8("Chybí název souboru za volbou --") + command + ".", true);
        row("empty", QString::fromUtf8("Chybí název souboru za volbou --") + command + ".", false);
    }
}

// Nothing anywhere changes, the output least of all.
void TestSpecialFiles::outputsRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, message);
    Program p;
    const QString place = p.folder.path() + "/out";
    QString path = place;
    QString script;
    if (target == "fifo") {
        QVERIFY(SpecialFiles::makeFifo(place));
    } else if (target == "link to a fifo") {
        QVERIFY(SpecialFiles::makeFifo(p.home.path() + "/fifo"));
        QVERIFY(SpecialFiles::makeLink(p.home.path() + "/fifo", place));
    } else if (target == "character device") {
        if (const int error = SpecialFiles::makeCharDevice(place); error != 0)
            QSKIP(qPrintable(QString("mknod may not make a device here (%1): row skipped")
                                 .arg(QString::fromLocal8Bit(strerror(error)))));
    } else if (target == "folder") {
        QVERIFY(QDir().mkpath(place));
    } else if (target == "read-only file") {
        QVERIFY(writeFile(place, "keep"));
        QVERIFY(QFile::setPermissions(place, QFileDevice::ReadOwner));
    } else if (target == "a user file") {
        path = "Data/Adam.da3";
    } else if (target == "the template") {
        path = "mustr.dtt";
    } else if (target == "the program") {
        path = "./lomvida";
    } else if (target == "the settings file") {
        path = p.settingsFile();
    } else if (target == "blanks") {
        path = "   ";
    } else if (target == "empty") {
        path = "";
    } else if (target == "not UTF-8") {
        script = QString("exec \"$0\" --%1 \"$(printf 'rok\\377.ics')\"").arg(command);
    }
    const QMap<QString, QString> before = p.everything();

    const Run run = p.run({ "--" + command, path }, script);
    QVERIFY2(run.ended, "the command hung");
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
    QCOMPARE(p.everything(), before);
}

void TestSpecialFiles::userShownAsLookedUp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    // A line break is no blank: the name looked for keeps it, and the message shows it.
    QTest::newRow("--ics, line break") << QStringList { "--ics", "OUT", "--user", "Adam\n" } << 1
                                       << QString::fromUtf8("Uživatel „Adam\\n“ neexistuje.\n");
    QTest::newRow("--pdf, line break") << QStringList { "--pdf", "OUT", "--user", "Adam\n" } << 1
                                       << QString::fromUtf8("Uživatel „Adam\\n“ neexistuje.\n");
    QTest::newRow("--ics, tab and escape") << QStringList { "--ics", "OUT", "--user",
        "\tAd\x1b" } << 1 << QString::fromUtf8("Uživatel „\\tAd\\x1b“ neexistuje.\n");
    // Blanks are cut, as the user list pads its names with them.
    QTest::newRow("--ics, blanks")
        << QStringList { "--ics", "OUT", "--user", "  Adam " } << 0 << "";
    QTest::newRow("--ics, unknown with blanks") << QStringList { "--ics", "OUT", "--user",
        " Eva  " } << 1 << QString::fromUtf8("Uživatel „Eva“ neexistuje.\n");
    QTest::newRow("--ics, a date with a line break")
        << QStringList { "--ics", "OUT", "--from", "1.1.\n2026" } << 1
        << QString::fromUtf8(
               "Neplatné datum „1.1.\\n2026“ ve volbě --from; zadejte den.měsíc.rok, například "
               "1.1.2025.\n");
}

void TestSpecialFiles::userShownAsLookedUp()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    Program p;
    arguments.replaceInStrings(QRegularExpression("^OUT$"), p.folder.path() + "/out");
    const Run run = p.run(arguments);
    QVERIFY2(run.ended, "the command hung");
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), err);
}

// Pipes where user files, an old file and the settings file would be: the window comes up
// with the defaults, and every pipe is still a pipe. The commands end too.
void TestSpecialFiles::startWithPipesEnds()
{
    Program p;
    QVERIFY(SpecialFiles::makeFifo(p.data() + "/Aaa.da3"));
    QVERIFY(SpecialFiles::makeFifo(p.home.path() + "/fifo"));
    QVERIFY(SpecialFiles::makeLink(p.home.path() + "/fifo", p.data() + "/Abc.da3"));
    QVERIFY(SpecialFiles::makeFifo(p.data() + "/Old.da2"));
    QVERIFY(QFile::remove(p.settingsFile()));
    QVERIFY(SpecialFiles::makeFifo(p.settingsFile()));
    const QMap<QString, QString> before = p.everything();

    // The commands read the same files: the pipes are not users, and the settings are
    // refused with one line before the export.
    const Run named = p.run({ "--ics", p.folder.path() + "/a.ics", "--user", "Aaa" });
    QVERIFY2(named.ended, "the command hung");
    QCOMPARE(named.exitCode, 1);
    const QString namedErr = QString::fromUtf8(named.err);
    QVERIFY2(namedErr.startsWith(QString::fromUtf8("Soubor s nastavením ")), qPrintable(namedErr));
    QVERIFY2(namedErr.endsWith(QString::fromUtf8("\nUživatel „Aaa“ neexistuje.\n")),
        qPrintable(namedErr));
    const Run first = p.run({ "--pdf", p.folder.path() + "/a.pdf" });
    QVERIFY2(first.ended, "the command hung");
    QCOMPARE(first.exitCode, 0);
    QVERIFY(QFile::remove(p.folder.path() + "/a.pdf"));

    QProcess process;
    QProcessEnvironment env = isolatedEnvironment(p.home.path());
    env.insert("XDG_RUNTIME_DIR", p.runtime());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LOMVIDA_QUIT_WHEN_DRAWN", "1");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(p.folder.path());
    process.start(p.program, {});
    QVERIFY(process.waitForStarted(Patience));
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains("main window drawn") && waited.elapsed() < Patience
        && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
    }
    out += process.readAllStandardOutput();
    // The start may still show its messages (the refused settings, the old file that could
    // not be converted): that is where this test ends it.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(Patience);
    }
    QVERIFY2(out.contains("main window drawn"), "the start did not reach its window");
    const QMap<QString, QString> after = p.everything();
    for (const char* name : { "Data/Aaa.da3", "Data/Abc.da3", "Data/Old.da2",
             "~/config/Lomvida/Lomvida 2.0.3.conf", "~/fifo" })
        QCOMPARE(after.value(name), before.value(name));
}

QTEST_GUILESS_MAIN(TestSpecialFiles)
#include "tst_specialfiles.moc"
