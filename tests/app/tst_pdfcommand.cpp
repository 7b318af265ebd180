/*
 * Tests the --pdf command end to end. The program is copied into RunningProgram's temporary
 * program folder, users are written with writeUser, and the program runs with an isolated home.
 * Its output is checked with poppler's pdfinfo and pdftotext. snapshot hashes every file under the
 * program folder and the home before and after each run, so a test can require that the export
 * changed nothing. The rows cover the year page, the landscape month page, refusals that must
 * print exactly one line on standard error, an empty Data folder, and a year outside the known
 * Easter range.
 */
#include "support/Modal.h"
#include "support/ProgramProcess.h"
#include "support/RunningProgram.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Passed to writeUser to give a user a shift cycle. Bára and Jana get it, which the nepretrzity
// view and the Prv. legend depend on; Adam has none, which the refusal row for the shift calendar
// relies on.
void withShiftCycle(UserRecord& r)
{
    setShiftCycle(r, { 1, 1, 2, 2, 3, 3, 5, 5 });
    r.CycleStartIndex = 1;
    r.CycleYear.set(QStringLiteral("2024"));
}

// Every file below a folder with a hash of its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Maps each path to its SHA-1 hash. Comparing two maps catches files that were added, removed
    // or changed. A file that cannot be opened is left out of the map.
    QMap<QString, QByteArray> files;
    // Hidden files count too. Subdirectories brings in Data below the program folder and the
    // settings below the home.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// Runs an external tool and returns its standard output as UTF-8. If the tool times out or fails,
// the text may be empty or partial, and the callers' contains checks then fail.
QString tool(const QString& name, const QStringList& arguments)
{
    QProcess process;
    process.start(name, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The program copied into a temporary program folder (its Data beside it), with its own
// settings folder; runs without a display.
struct Installed {
    // Owns the temporary program folder. Its test member provides programFolder and dataFolder.
    RunningProgram program;
    QTemporaryDir home;
    QString binary;

    Installed()
    {
        binary = program.test.programFolder() + QStringLiteral("/lomvida");
        QVERIFY(QFile::copy(QStringLiteral(LOMVIDA_BIN), binary));
    }
    struct Result {
        int status = -1;
        QString out, err;
    };
    Result run(const QStringList& arguments)
    {
        QProcessEnvironment env = isolatedEnvironment(home.path());
        // As in a desktop session; without it Qt warns on standard error.
        const QString runtime = home.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        // The runtime folder is made owner-only, 0700, like a desktop session's runtime directory.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(binary, arguments);
        Result result;
        if (!process.waitForFinished(120000))
            return result;
        // -2 marks a crash, -1 a timeout, so a failed QCOMPARE on status shows which one happened.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};

} // namespace

class TestPdfCommand : public QObject {
    Q_OBJECT
private slots:
    void writesTheYearAndChangesNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("legend"); // a word only the shift calendar prints
        // The program runs on the real clock: this year by default.
        QTest::newRow("defaults")
            << QStringList {}
            << QStringLiteral("LOMVIDA PRO ROK %1 - Adam").arg(QDate::currentDate().year()) << "";
        QTest::newRow("another user, year and calendar")
            << QStringList { "--user", "Bára", "--year", "2027", "--view", "nepretrzity" }
            << "LOMVIDA PRO ROK 2027 - Bára"
            << "Prv.";
    }
    void writesTheYearAndChangesNothing()
    {
        // Only pdftotext is looked for; pdfinfo comes from the same poppler-utils package.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed");
        QFETCH(QStringList, options);
        QFETCH(QString, heading);
        QFETCH(QString, legend);
        Installed lomvida;
        lomvida.program.writeUser(QStringLiteral("Adam"));
        lomvida.program.writeUser(QStringLiteral("Bára"), withShiftCycle);
        // Both snapshots are taken after the users are written, so only the export run itself can
        // make a difference.
        const auto data = snapshot(lomvida.program.test.programFolder());
        const auto config = snapshot(lomvida.home.path());

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("rok.pdf"));
        const auto result = lomvida.run(QStringList { "--pdf", pdf } + options);
        // An empty standard error is required, which is stricter than exit status 0: warnings also
        // fail the test.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);

        const QString info = tool(QStringLiteral("pdfinfo"), { pdf });
        // The newline after the count makes the match exact, so "Pages: 12" does not pass as 1.
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QString text = tool(
            QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") })
                                 .simplified();
        QVERIFY2(text.contains(heading), qPrintable(text));
        if (!legend.isEmpty())
            QVERIFY(text.contains(legend));
        // Only read: the program folder with Data and the settings are as they were.
        QCOMPARE(snapshot(lomvida.program.test.programFolder()), data);
        QCOMPARE(snapshot(lomvida.home.path()), config);
    }

    void refusesWithOneLine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        // A user's name is quoted as --ics quotes it.
        QTest::newRow("unknown user") << QStringList { "--user", "Nikdo" } << "Uživatel „Nikdo“";
        QTest::newRow("year of two digits") << QStringList { "--year", "27" } << "čtyři číslice";
        QTest::newRow("year with letters") << QStringList { "--year", "20x7" } << "čtyři číslice";
        QTest::newRow("year zero") << QStringList { "--year", "0000" } << "Rok 0000 neexistuje";
        QTest::newRow("unknown calendar") << QStringList { "--view", "tydenni" } << "pracovni";
        QTest::newRow("shift calendar without a cycle") << QStringList { "--view",
            "nepretrzity" } << "Uživatel „Adam“ nemá nastavený nepřetržitý provoz.";
        QTest::newRow("month 13") << QStringList { "--month", "13" } << "od 1 do 12";
        QTest::newRow("month with letters") << QStringList { "--month", "x" } << "od 1 do 12";
        QTest::newRow("users and user") << QStringList { "--month", "5", "--users", "Adam",
            "--user", "Adam" } << "--users a --user nelze";
        QTest::newRow("view with month")
            << QStringList { "--month", "5", "--view", "pracovni" } << "--view nelze";
        QTest::newRow("unknown user among users")
            << QStringList { "--month", "5", "--users", "Adam|Nikdo" } << "Uživatel „Nikdo“";
        QTest::newRow("users without month")
            << QStringList { "--users", "Adam" } << "jen s volbou --month";
        QTest::newRow("folder that does not exist")
            << QStringList { "--pdf-to-missing-folder" } << "se nepodařilo zapsat";
    }
    void refusesWithOneLine()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        Installed lomvida;
        lomvida.program.writeUser(QStringLiteral("Adam"));
        const auto data = snapshot(lomvida.program.test.programFolder());
        QTemporaryDir out;
        QString pdf = out.filePath(QStringLiteral("rok.pdf"));
        // The marker turns into a path in the missing chybi folder. The options are cleared, so
        // the program receives only --pdf and that path.
        if (options == QStringList { "--pdf-to-missing-folder" }) {
            pdf = out.filePath(QStringLiteral("chybi/rok.pdf"));
            options.clear();
        }
        const auto result = lomvida.run(QStringList { "--pdf", pdf } + options);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Exactly one newline means the refusal is a single line.
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // A refused command must not leave even a partial PDF.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(snapshot(lomvida.program.test.programFolder()), data);
    }

    // The month of the named users (or all) on one landscape page; nothing changes.
    void writesTheMonth_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Each row lists words that must appear and words that must not. The odd name checks that
        // symbols print unchanged.
        QTest::newRow("all users")
            << QStringList { "--month", "12", "--year", "2026" }
            << QStringList { "Směny – prosinec 2026", "Adam", "Bára", "Jana Dvořáková", "Prv.",
                   "Ťa & O'Ne (2.) #1%" }
            << QStringList {};
        QTest::newRow("named users")
            << QStringList { "--month", "2", "--year", "2027", "--users", "Bára|Jana Dvořáková" }
            << QStringList { "Směny – únor 2027", "Bára", "Jana Dvořáková" }
            << QStringList { "Adam" };
        // The zero-padded month 07 is accepted as July.
        QTest::newRow("one user") << QStringList { "--month", "07", "--year", "2027", "--user",
            "Adam" } << QStringList { "Směny – červenec 2027 – Adam", "Pracovní den" }
                                  << QStringList { "Bára" };
    }
    void writesTheMonth()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed");
        QFETCH(QStringList, options);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Installed lomvida;
        lomvida.program.writeUser(QStringLiteral("Adam"));
        lomvida.program.writeUser(QStringLiteral("Bára"), withShiftCycle);
        lomvida.program.writeUser(QStringLiteral("Jana Dvořáková"), withShiftCycle);
        // Any character the user list allows in a name prints as it is.
        lomvida.program.writeUser(QStringLiteral("Ťa & O'Ne (2.) #1%"));
        const auto data = snapshot(lomvida.program.test.programFolder());
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("mesic.pdf"));
        const auto result = lomvida.run(QStringList { "--pdf", pdf } + options);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        const QString info = tool(QStringLiteral("pdfinfo"), { pdf });
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
        // pdfinfo gives the page size as width x height in points. For example, 842 x 595 passes
        // because the width is greater, meaning landscape.
        QVERIFY(size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble());
        const QString text = tool(
            QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
        // This text is not simplified, so each entry must appear with the same spacing that
        // pdftotext produces.
        for (const QString& word : present)
            QVERIFY2(text.contains(word), qPrintable(word + "\n" + text));
        for (const QString& word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word));
        QCOMPARE(snapshot(lomvida.program.test.programFolder()), data);
    }

    void emptyDataFolder()
    {
        Installed lomvida;
        QTemporaryDir out;
        const auto result = lomvida.run({ "--pdf", out.filePath(QStringLiteral("rok.pdf")) });
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // With no user written, the export fails with one line, and nothing is created in Data.
        QVERIFY(QDir(lomvida.program.test.dataFolder()).isEmpty());
    }

    // Outside the years Easter is known for the page is written with a warning.
    void yearWithoutEaster()
    {
        Installed lomvida;
        lomvida.program.writeUser(QStringLiteral("Adam"));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("rok.pdf"));
        // 1850 lies outside 1900 - 2099. The page is still written with exit status 0, and only a
        // warning naming the range appears on standard error.
        const auto result = lomvida.run({ "--pdf", pdf, "--year", "1850" });
        QCOMPARE(result.status, 0);
        QVERIFY2(result.err.contains(QStringLiteral("1900 - 2099")), qPrintable(result.err));
        QVERIFY(QFile::exists(pdf));
    }
};

QTEST_GUILESS_MAIN(TestPdfCommand)
#include "tst_pdfcommand.moc"
