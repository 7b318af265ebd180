/*
 * Tests command-line handling in two ways. CommandLine is called directly for parsing, for the
 * help text and for the check that refuses unknown options before a window opens. The built binary
 * is also run in a temporary folder with its own home, to observe exit codes, output and which
 * files change. Program copies the binary so that a Data folder lies beside it, and prepares the
 * config folders of the separate home. The export tests fill Data, the settings and autostart with
 * known content, snapshot both folders, run --ics, and require every byte to be unchanged whether
 * the command succeeds or fails.
 */
#include "core/CommandLine.h"
#include "core/UserRecord.h"
#include "support/ByteFixture.h"
#include "support/Modal.h"
#include "support/ProgramProcess.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Fixture;

namespace {

// exitCode stays -1 if the run timed out or crashed.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// The program in a folder of its own (so Data lies beside it), with a home of its own.
class Program {
public:
    // The config and autostart folders exist beforehand, so tests can place a settings file and an
    // autostart entry there and check that a command leaves them alone.
    Program()
    {
        program = folder.path() + "/lomvida";
        QFile::copy(LOMVIDA_BIN, program);
        QDir().mkpath(data());
        QDir().mkpath(home.path() + "/config/Lomvida");
        QDir().mkpath(home.path() + "/config/autostart");
    }
    QString data() const { return folder.path() + "/Data"; }
    // The settings file inside the separate home's config folder. icsOnlyReads writes one here.
    QString settingsFile() const { return home.path() + "/config/Lomvida/Lomvida 2.0.3.conf"; }
    Run run(const QStringList& arguments)
    {
        QProcess process;
        // The working directory is the program's folder, so relative arguments such as
        // missing/out.ics resolve there.
        process.setProcessEnvironment(isolatedEnvironment(home.path()));
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        Run result;
        // A blocking wait is enough here, because no server of the test has to answer the child.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QTemporaryDir folder, home;
    QString program;
};
}

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpListsEveryOption();
    void helpOfTheProgram();
    void icsOnlyReads_data();
    void icsOnlyReads();
    void windowStartError_data();
    void windowStartError();
    void windowStartRefusesUnknownOptions_data();
    void windowStartRefusesUnknownOptions();
};

// An empty command means a normal window start; an empty error means nothing is refused.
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
    // Help is recognised anywhere in the list, even after an unknown option.
    QTest::newRow("help among unknown ones") << QStringList { "--bogus", "-h" } << true << ""
                                             << "";
    // A normal start ignores what it does not know, also options with a missing value.
    QTest::newRow("unknown options and files")
        << QStringList { "--bogus", "Data/Adam.da3", "-platform", "xcb", "-session=x" } << false
        << ""
        << "";
    // --user alone names no command, so a window start follows and nothing is reported.
    QTest::newRow("option of a command alone") << QStringList { "--user", "Adam" } << false << ""
                                               << "";
    QTest::newRow("value missing without a command") << QStringList { "--user" } << false << ""
                                                     << "";
    // Export options without --ics are ignored, not refused.
    QTest::newRow("export options without --ics")
        << QStringList { "--from", "x", "--what", "y" } << false << ""
        << "";
    QTest::newRow("a command") << QStringList { "--ics", "a.ics", "--user", "Adam" } << false
                               << "ics"
                               << "";
    // The command is still recorded when help is asked for, and helpRequested() is true alongside
    // it.
    QTest::newRow("help wins over a command")
        << QStringList { "--ics", "a.ics", "--help" } << true << "ics"
        << "";
    // A single-dash form is taken as the double-dash option.
    QTest::newRow("-ics as --ics") << QStringList { "-ics", "a.ics" } << false << "ics"
                                   << "";
    // Unknown options are refused only once a command is named. The message names the option with
    // two dashes, although -platform was given with one.
    QTest::newRow("command with an unknown option")
        << QStringList { "--ics", "a.ics", "-platform", "xcb" } << false << "ics"
        << "Neznámá volba --platform.";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(QString, command);
    QFETCH(QString, error);
    // The program name is put first, as in argv, so the options start at the second element.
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
    // Each option must appear with its value placeholder, and so must the usage example. The text
    // must end with a newline.
    for (const char* option : { "-h, --help", "--user <jméno>", "--ics <soubor>",
             "--from <D.M.RRRR>", "--to <D.M.RRRR>", "--what <druhy>", "lomvida --ics SOUBOR" })
        QVERIFY2(help.contains(QString::fromUtf8(option)), option);
    QVERIFY(help.endsWith('\n'));
}

// What Qt left of the arguments: any option not the program's is refused by name.
void TestCommandLine::windowStartError_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program, as Qt left them
    QTest::addColumn<QString>("error");
    // Appended to every refusal message. Accepted rows expect an empty string.
    const QString hint = QStringLiteral(" Seznam voleb vypíše lomvida --help.");
    QTest::newRow("nothing") << QStringList() << "";
    QTest::newRow("a file") << QStringList { "Data/Adam.da3" } << "";
    QTest::newRow("option of a command alone") << QStringList { "--user", "Adam" } << "";
    // --tray is accepted like the program's other options.
    QTest::newRow("straight into the tray") << QStringList { "--tray" } << "";
    QTest::newRow("unknown option")
        << QStringList { "--no-such-option" } << "Neznámá volba --no-such-option." + hint;
    QTest::newRow("misspelled option")
        << QStringList { "--user", "Adam", "--caldv" } << "Neznámá volba --caldv." + hint;
    QTest::newRow("single dash") << QStringList { "-x" } << "Neznámá volba -x." + hint;
    // A value joined with = is left out of the name in the message.
    QTest::newRow("with a value") << QStringList { "--bogus=1" } << "Neznámá volba --bogus." + hint;
}

void TestCommandLine::windowStartError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QCOMPARE(CommandLine::windowStartError(QStringList { "lomvida" } + arguments), error);
}

// The program itself: Qt's own options still start the window (it draws once and ends);
// anything else unknown is refused before a window opens.
void TestCommandLine::windowStartRefusesUnknownOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // the one line on standard error; empty: none
    // Qt's own options, including ones that take a value, must not count as unknown.
    QTest::newRow("-platform offscreen") << QStringList { "-platform", "offscreen" } << 0 << "";
    QTest::newRow("-style Fusion") << QStringList { "-style", "Fusion" } << 0 << "";
    QTest::newRow("-reverse") << QStringList { "-reverse" } << 0 << "";
    QTest::newRow("-session x") << QStringList { "-session", "x" } << 0 << "";
    QTest::newRow("--no-such-option") << QStringList { "--no-such-option" } << 1
                                      << "Neznámá volba --no-such-option. Seznam voleb vypíše "
                                         "lomvida --help.\n";
    // Qt's options coming first do not hide an unknown option after them.
    QTest::newRow("misspelled after Qt's own") << QStringList { "-platform", "offscreen",
        "--caldv" } << 1 << "Neznámá volba --caldv. Seznam voleb vypíše lomvida --help.\n";
}

void TestCommandLine::windowStartRefusesUnknownOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    Program p;
    QProcessEnvironment env = isolatedEnvironment(p.home.path());
    // The window ends after its first draw, so an accepted start exits 0 with no one there to
    // close it.
    env.insert("LOMVIDA_QUIT_WHEN_DRAWN", "1");
    env.insert("XDG_RUNTIME_DIR", p.home.path()); // no warning of Qt's in the way
    // Rows that name no platform get the offscreen one, so no display is needed.
    if (!arguments.contains("-platform"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(p.folder.path());
    process.start(p.program, arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    if (error.isEmpty()) {
        // Started: the first user was created.
        QVERIFY2(!QDir(p.data()).isEmpty(), qPrintable(err));
    } else {
        QCOMPARE(err, error);
        QVERIFY(QDir(p.data()).isEmpty()); // refused before anything started
    }
}

// The program itself: help on standard output, exit 0, no window, no display needed.
void TestCommandLine::helpOfTheProgram()
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(isolatedEnvironment(home.path()));
    // The binary is run in place, with no Data folder beside a copy. The home must stay empty
    // afterwards, so --help writes no settings.
    process.start(LOMVIDA_BIN, { "--help" });
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The output must equal helpText() exactly after UTF-8 decoding.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), CommandLine::helpText());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QVERIFY(QDir(home.path()).isEmpty());
}

// users chooses whether Data gets user files. error is matched as the start of the single error
// line.
void TestCommandLine::icsOnlyReads_data()
{
    QTest::addColumn<QStringList>("arguments"); // "OUT" stands for the file to write
    QTest::addColumn<bool>("users");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // the start of the one line on standard error
    // Without --user, the command has to pick a user itself from what lies in Data and in the
    // settings.
    QTest::newRow("the user of the next start")
        << QStringList { "--ics", "OUT" } << true << 0 << "";
    // The named user file is empty, yet the export of two kinds of entries over a two-year range
    // succeeds.
    QTest::newRow("a named user, two years") << QStringList { "--ics", "OUT", "--user", "Bez cyklu",
        "--from", "1.1.2026", "--to", "31.12.2027", "--what", "dovolena,svatky" }
                                             << true << 0 << "";
    // With users false, Data is empty and there is no user to export.
    QTest::newRow("empty Data") << QStringList { "--ics", "OUT" } << false << 1 << "Ve složce ";
    QTest::newRow("missing user") << QStringList { "--ics", "OUT", "--user", "Nikdo" } << true << 1
                                  << "Uživatel „Nikdo“ neexistuje.";
    // 30 February fails date validation.
    QTest::newRow("bad date") << QStringList { "--ics", "OUT", "--from", "30.2.2026" } << true << 1
                              << "Neplatné datum „30.2.2026“";
    // 1.1.2026 to 1.1.2036 spans ten years and a day, which is over the limit.
    QTest::newRow("over ten years") << QStringList { "--ics", "OUT", "--from", "1.1.2026", "--to",
        "1.1.2036" } << true << 1 << "Rozsah exportu je delší než 10 let.";
    // The empty user file has no shift cycle, so a shift export is refused.
    QTest::newRow("shifts without a cycle") << QStringList { "--ics", "OUT", "--user", "Bez cyklu",
        "--what", "smeny" } << true << 1 << "Uživatel „Bez cyklu“ nemá nastavený cyklus";
    // The folder does not exist under the program folder, so the output file cannot be created.
    QTest::newRow("unwritable file")
        << QStringList { "--ics", "missing/out.ics" } << true << 1 << "Soubor ";
    // An unknown option after a command is refused even when everything else is valid.
    QTest::newRow("option of no command")
        << QStringList { "--ics", "OUT", "--bogus" } << true << 1 << "Neznámá volba --bogus.";
}

// A command never changes Data, the settings or the autostart entry, whatever happens.
void TestCommandLine::icsOnlyReads()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, users);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    Program p;
    const int year = QDate::currentDate().year();
    if (users) {
        // Last year's vacation plan (a start would roll it over and save) and a cycle.
        UserRecord shifts;
        ApplyNewUserDefaults(shifts, year - 1);
        shifts.Initialized = -1;
        setShiftCycle(shifts, { 1, 5 });
        shifts.CycleStartIndex = 1;
        shifts.CycleYear.set(QString::number(year - 1));
        shifts.VacationDates[41 * 2].set("3.3.");
        shifts.VacationDates[42 * 2].set("4.3.");
        QVERIFY(writeFile(p.data() + "/Adam.da3", encodeUserRecord(shifts)));
        QVERIFY(writeFile(p.data() + "/Bez cyklu.da3", QByteArray())); // never saved
        // A file in the older format also lies in Data and must stay unchanged.
        QVERIFY(writeFile(p.data() + "/Old.da2", QByteArray(860, '\0')));
    }
    // A settings file with a start entry and an autostart file are written, so a command that
    // changes either would show in the home snapshot.
    QVERIFY(writeFile(p.settingsFile(), "[Nastav]\nStart=True\nPoradi=0\n"));
    QVERIFY(writeFile(p.home.path() + "/config/autostart/MyApp.desktop", "[Desktop Entry]\n"));
    // Both snapshots are taken after setup and compared at the end, whatever the exit code.
    const QMap<QString, QByteArray> programBefore = snapshot(p.folder.path());
    const QMap<QString, QByteArray> homeBefore = snapshot(p.home.path());

    const QString out = p.folder.path() + "/out.ics";
    // The pattern is anchored, so only an argument that is exactly OUT is replaced.
    arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
    const Run run = p.run(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromUtf8(run.err);
    if (exitCode == 0) {
        QCOMPARE(err, QString());
        // The file must begin with the iCalendar header and a CRLF. It is then removed so the
        // program folder's final snapshot matches the one taken before.
        QVERIFY(readFile(out).startsWith("BEGIN:VCALENDAR\r\n"));
        QFile::remove(out);
    } else {
        QVERIFY2(err.startsWith(error), qPrintable(err));
        QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
        // A failed command leaves no partial output file.
        QVERIFY(!QFileInfo::exists(out));
    }
    QCOMPARE(snapshot(p.folder.path()), programBefore);
    QCOMPARE(snapshot(p.home.path()), homeBefore);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
