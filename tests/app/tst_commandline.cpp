#include "core/CommandLine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpListsEveryOption();
    void helpOfTheProgram();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList() << false << ""
                             << "";
    QTest::newRow("--help") << QStringList { "--help" } << true << ""
                            << "";
    QTest::newRow("-h") << QStringList { "-h" } << true << ""
                        << "";
    QTest::newRow("-help") << QStringList { "-help" } << true << ""
                           << "";
    QTest::newRow("help among unknown ones") << QStringList { "--bogus", "-h" } << true << ""
                                             << "";
    // A normal start ignores what it does not know, also options with a missing value.
    QTest::newRow("unknown options and files")
        << QStringList { "--bogus", "Data/Adam.da3", "-platform", "xcb", "-session=x" } << false
        << ""
        << "";
    QTest::newRow("option of a command alone") << QStringList { "--user", "Adam" } << false << ""
                                               << "";
    QTest::newRow("value missing without a command") << QStringList { "--user" } << false << ""
                                                     << "";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(QString, command);
    QFETCH(QString, error);
    const CommandLine commandLine(QStringList { "lomvida" } + arguments);
    QCOMPARE(commandLine.helpRequested(), help);
    QCOMPARE(commandLine.command(), command);
    QCOMPARE(commandLine.error(), error);
}

void TestCommandLine::helpListsEveryOption()
{
    const QString help = CommandLine::helpText();
    QVERIFY(help.startsWith(QString::fromUtf8("Lomvida – ")));
    QVERIFY(help.contains(QString::fromUtf8("Použití:\n")));
    QVERIFY(help.contains(QString::fromUtf8("Volby:\n")));
    for (const char* option : { "-h, --help", "--user <jméno>" })
        QVERIFY2(help.contains(QString::fromUtf8(option)), option);
    QVERIFY(help.endsWith('\n'));
}

// The program itself: help on standard output, exit 0, no window, no display needed.
void TestCommandLine::helpOfTheProgram()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(LOMVIDA_BIN, { "--help" });
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), CommandLine::helpText());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QVERIFY(QDir(home.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
