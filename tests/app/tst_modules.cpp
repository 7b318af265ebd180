/*
 * Checks how the program finds and opens its loadable modules. openRefusesWhatItCannotUse calls
 * Modules::open in this process with LOMVIDA_MODULE_PATH pointed at a chosen folder, then checks
 * either the returned header's size or the error text. The other two tests build an Installed
 * layout in temporary folders: the built binary plus copies of every built lomvida-*.so at the
 * place LOMVIDA_MODULES_FROM_BIN names. They then start the program as a child process, with no
 * module path or with an empty folder as its module path. Installed's constructor runs one window
 * start first, so the later command runs have a user to export.
 */
#include "modules/ical/IcalModule.h"
#include "platform/Modules.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one child run. exitCode stays -1 and err stays empty when the process timed out or
// did not exit normally, so every exitCode check fails in those cases.
struct Run {
    int exitCode = -1;
    QString err;
};

// The program installed as a package lays it out: bin/lomvida and the modules in lib/lomvida
// beside it (the path the program was built to look in), with a home of its own.
class Installed {
public:
    // The steps run in order: copy the binary, create the module folder, copy the modules, then
    // start once. The first start needs both the program and its modules in place.
    Installed()
    {
        QDir().mkpath(root.path() + "/bin");
        program = root.path() + "/bin/lomvida";
        QFile::copy(LOMVIDA_BIN, program);
        const QString modules
            = QDir::cleanPath(root.path() + "/bin/" + QStringLiteral(LOMVIDA_MODULES_FROM_BIN));
        QDir().mkpath(modules);
        // The source folder is the test's own LOMVIDA_MODULE_PATH. Only files matching
        // lomvida-*.so are copied.
        QDirIterator it(qEnvironmentVariable("LOMVIDA_MODULE_PATH"), { "lomvida-*.so" });
        while (it.hasNext()) {
            const QFileInfo module(it.next());
            QFile::copy(module.filePath(), modules + "/" + module.fileName());
        }
        // The first start makes the first user, for the commands to export.
        firstStart = run({}, {}, true);
    }
    // modulePath: LOMVIDA_MODULE_PATH of the run; empty: none, the modules beside the program.
    Run run(const QStringList& arguments, const QString& modulePath = {}, bool window = false)
    {
        QProcessEnvironment env = isolatedEnvironment(home.path());
        // The variable may be inherited from the test runner's environment. Removing it means a
        // run with no modulePath can find modules only through the installed layout.
        env.remove("LOMVIDA_MODULE_PATH");
        if (!modulePath.isEmpty())
            env.insert("LOMVIDA_MODULE_PATH", modulePath);
        // With the offscreen platform and LOMVIDA_QUIT_WHEN_DRAWN, a window start ends by itself
        // once drawn, instead of waiting for a user.
        if (window) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("LOMVIDA_QUIT_WHEN_DRAWN", "1");
            env.insert("XDG_RUNTIME_DIR", home.path());
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Run result;
        // The limit is 120000 ms, two minutes. A timeout or crash returns the default Run, whose
        // -1 exit code fails the callers' checks.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    // Exports are written into the isolated home, so each test reads its files from there.
    QString file(const QString& name) const { return home.path() + "/" + name; }

    // root holds bin and the module folder. home is the child's home. empty contains no modules:
    // passing it as the module path makes every module missing.
    QTemporaryDir root, home, empty;
    QString program;
    Run firstStart;
};

} // namespace

class TestModules : public QObject {
    Q_OBJECT
private slots:
    void openRefusesWhatItCannotUse_data();
    void openRefusesWhatItCannotUse();
    void theInstalledLayoutFindsItsModules();
    void withoutModulesTheStartWorksAndExportsSayWhy_data();
    void withoutModulesTheStartWorksAndExportsSayWhy();
};

void TestModules::openRefusesWhatItCannotUse_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // The caller's expected table size. For a module of this build, the header's size must equal
    // it, which is sizeof(IcalModule) for ical.
    QTest::addColumn<quint32>("tableSize");
    QTest::addColumn<QString>("reason"); // empty: opened

    const QString built = qEnvironmentVariable("LOMVIDA_MODULE_PATH");
    QTest::newRow("a module of this build")
        << built << "ical" << quint32(sizeof(IcalModule)) << QString();
    QTest::newRow("no such module") << built << "nosuch" << quint32(8) << "nelze načíst";
    // A module left from another version must never be called: its table may differ.
    QTest::newRow("a module of another build")
        << QStringLiteral(LOMVIDA_FIXTURE_MODULE_DIR) << "otherbuild" << quint32(16)
        << "patří k jiné verzi";
}

void TestModules::openRefusesWhatItCannotUse()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(quint32, tableSize);
    QFETCH(QString, reason);
    // Keeps the runner's module path, since Modules::open reads the variable from this process's
    // environment.
    const QByteArray kept = qgetenv("LOMVIDA_MODULE_PATH");
    qputenv("LOMVIDA_MODULE_PATH", folder.toLocal8Bit());
    // Both attempts must give the same outcome and the same error text.
    for (int attempt = 0; attempt < 2; ++attempt) { // the second from what the first found
        QString error;
        const ModuleHeader* header = Modules::open(name.toLatin1().constData(), tableSize, &error);
        if (reason.isEmpty()) {
            QVERIFY2(header != nullptr, qPrintable(error));
            QCOMPARE(header->size, tableSize);
        } else {
            QVERIFY(header == nullptr);
            QVERIFY2(error.contains(reason), qPrintable(error));
            // The error must name the file looked for. For example, the name nosuch must give
            // lomvida-nosuch.so.
            QVERIFY2(error.contains("lomvida-" + name + ".so"), qPrintable(error));
        }
    }
    qputenv("LOMVIDA_MODULE_PATH", kept);
}

void TestModules::theInstalledLayoutFindsItsModules()
{
    Installed p;
    QVERIFY2(p.firstStart.exitCode == 0, qPrintable(p.firstStart.err));
    // No module path is passed, so this export works only if the program finds the copied modules
    // beside itself.
    const Run ics = p.run({ "--ics", p.file("year.ics") });
    QVERIFY2(ics.exitCode == 0, qPrintable(ics.err));
    QFile calendar(p.file("year.ics"));
    QVERIFY(calendar.open(QIODevice::ReadOnly));
    // An iCalendar file starts with BEGIN:VCALENDAR, which shows that the ical module wrote it.
    QVERIFY(calendar.readAll().startsWith("BEGIN:VCALENDAR"));

    const Run pdf = p.run({ "--pdf", p.file("year.pdf") });
    QVERIFY2(pdf.exitCode == 0, qPrintable(pdf.err));
    QFile page(p.file("year.pdf"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Every PDF starts with the five bytes %PDF-.
    QVERIFY(page.read(5) == "%PDF-");
}

void TestModules::withoutModulesTheStartWorksAndExportsSayWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written"); // the file the command would write
    QTest::addColumn<QString>("error"); // empty: a window start

    QTest::newRow("the window starts without opening any")
        << QStringList() << QString() << QString();
    QTest::newRow("--ics") << QStringList { "--ics", "year.ics" } << "year.ics"
                           << "Kalendář se nepodařilo sestavit.";
    QTest::newRow("--pdf") << QStringList { "--pdf", "year.pdf" } << "year.pdf"
                           << "nelze zapsat.";
}

void TestModules::withoutModulesTheStartWorksAndExportsSayWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(QString, error);
    Installed p;
    for (QString& argument : arguments) {
        if (argument.endsWith(".ics") || argument.endsWith(".pdf"))
            argument = p.file(argument);
    }
    // The empty folder is the module path, so every module is missing. Only the first row, with no
    // arguments, starts the window.
    const Run run = p.run(arguments, p.empty.path(), arguments.isEmpty());
    if (error.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Nothing at start asked for a module: no reason was printed.
        QVERIFY2(!run.err.contains("Část programu"), qPrintable(run.err));
        return;
    }
    // A missing module makes the export command fail with exit code 1.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    // The reason names the module that is missing, once.
    QCOMPARE(run.err.count("Část programu"), 1);
    // A refused export must leave no file behind, not even a partial one.
    QVERIFY(!QFileInfo::exists(p.file(written)));
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
