/*
 * Checks that the read-only export commands --ics and --pdf of the built program show the day
 * changes stored in the database inside Data, while leaving Data byte for byte as it was. One test
 * exports a month of shifts before and after writing three day changes through Database, and
 * compares the events by UID. The other puts various unusable things at the database path. It
 * expects either a normal export or one error line naming the file, with no output written.
 * Program runs the binary in a temporary folder with a home of its own and keeps the last standard
 * error.
 */
#include "core/ShiftChangeBook.h"
#include "core/UserRecord.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/Modal.h"
#include "support/ProgramProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Fixture;

// The commands that only read show the worked year: --ics and --pdf take the day changes of
// the database beside the user files, and change nothing there.
class TestDayChangeExport : public QObject {
    Q_OBJECT
private slots:
    void icsAndPdfShowChangedDays();
    void outputsRefuseADatabaseTheyCannotRead_data();
    void outputsRefuseADatabaseTheyCannotRead();
};

namespace {
struct Program {
    Program()
    {
        program = folder.path() + "/lomvida";
        QFile::copy(LOMVIDA_BIN, program);
        QDir().mkpath(data());
        QDir().mkpath(home.path() + "/config/Lomvida");
    }
    QString data() const { return folder.path() + "/Data"; }
    // Returns -1 on timeout or crash, otherwise the exit code. errors is updated only when the
    // process ended normally.
    int run(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(isolatedEnvironment(home.path()));
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }
    QTemporaryDir folder, home;
    QString program;
    QString errors; // what the last run wrote to stderr
};

// The events of a calendar file: UID -> its unfolded text.
QMap<QString, QString> eventsOf(const QByteArray& ics)
{
    QString text = QString::fromUtf8(ics);
    // Lines folded with a CRLF followed by a space are joined back before splitting.
    text.replace(QStringLiteral("\r\n "), QString());
    QMap<QString, QString> events;
    // The text before the first BEGIN:VEVENT is the calendar header, and mid(1) drops it.
    for (const QString& block : text.split(QStringLiteral("BEGIN:VEVENT")).mid(1)) {
        const QRegularExpressionMatch uid
            = QRegularExpression(QStringLiteral("\r\nUID:([^\r]*)")).match(block);
        // Only the part up to END:VEVENT is kept. DTSTAMP lines are removed so that two exports of
        // the same data compare equal.
        QString event = block.left(int(block.indexOf(QStringLiteral("END:VEVENT"))));
        event.remove(QRegularExpression(QStringLiteral("DTSTAMP:[^\r]*\r\n")));
        events.insert(uid.captured(1), event);
    }
    return events;
}

QString uidOf(QDate date)
{
    // The UID this test expects for a shift event: the date as yyyyMMdd, for example 20260305 for
    // 5 March 2026, then a fixed suffix.
    return date.toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral("-shift-Eva@cz.lomvida.Lomvida");
}
}

void TestDayChangeExport::icsAndPdfShowChangedDays()
{
    Program p;
    const int year = QDate::currentDate().year();
    UserRecord r;
    ApplyNewUserDefaults(r, year);
    r.Initialized = -1;
    // A three-day cycle: kind 1 twice, then kind 5.
    setShiftCycle(r, { 1, 1, 5 });
    r.CycleStartIndex = 1;
    r.CycleYear.set(QString::number(year));
    // Naming kinds 1 and 2 lets the SUMMARY lines show which shift an event carries.
    r.ShiftNames[1].set(QStringLiteral("Ranní"));
    r.ShiftNames[2].set(QStringLiteral("Noční"));
    QVERIFY(writeFile(p.data() + "/Eva.da3", encodeUserRecord(r)));
    // Two planned first shifts and a planned free day in March.
    QList<QDate> working;
    QDate free;
    // Walks forward from 1 March until two kind-1 days and one kind-5 day have been found.
    for (QDate d(year, 3, 1); working.size() < 2 || !free.isValid(); d = d.addDays(1)) {
        const int kind = plannedShiftKind(r, d);
        if (kind == 1 && working.size() < 2)
            working.append(d);
        if (kind == 5 && !free.isValid())
            free = d;
    }
    // The first kind-1 day is swapped to kind 2 and the second is given up, while the kind-5 day
    // is worked as kind 1.
    const QDate swapped = working[0], givenUp = working[1];
    const QStringList ics { "--ics", p.folder.path() + "/out.ics", "--user", "Eva", "--from",
        QStringLiteral("1.3.%1").arg(year), "--to", QStringLiteral("31.3.%1").arg(year), "--what",
        "smeny" };
    // The first export, before any change, gives the planned events.
    QCOMPARE(p.run(ics), 0);
    const QMap<QString, QString> planned = eventsOf(readFile(p.folder.path() + "/out.ics"));

    {
        // Scoped, so this Database object is gone before the program runs again.
        Database db;
        QCOMPARE(db.open(p.data()), QString());
        // A day change holds the date, the shift kind and a note. The swap's note must appear as
        // DESCRIPTION.
        QVERIFY(db.setDayChange("Eva.da3", { swapped, 2, QStringLiteral("za Jana") }));
        QVERIFY(db.setDayChange("Eva.da3", { free, 1, {} }));
        QVERIFY(db.setDayChange("Eva.da3", { givenUp, 5, QStringLiteral("nemoc") }));
    }
    // Snapshotted after the changes, so the comparison below covers only what the exports do.
    const QMap<QString, QByteArray> dataBefore = snapshot(p.data());
    QCOMPARE(p.run(ics), 0);
    const QMap<QString, QString> worked = eventsOf(readFile(p.folder.path() + "/out.ics"));

    // The changed day keeps its UID, takes the changed shift and carries the note.
    QVERIFY(planned.value(uidOf(swapped)).contains(QStringLiteral("SUMMARY:Ranní")));
    QVERIFY(worked.value(uidOf(swapped)).contains(QStringLiteral("SUMMARY:Noční")));
    QVERIFY(worked.value(uidOf(swapped)).contains(QStringLiteral("DESCRIPTION:za Jana")));
    // A free day worked is a shift; a shift given up is none.
    QVERIFY(!planned.contains(uidOf(free)));
    QVERIFY(worked.value(uidOf(free)).contains(QStringLiteral("SUMMARY:Ranní")));
    QVERIFY(!worked.value(uidOf(free)).contains(QStringLiteral("DESCRIPTION")));
    QVERIFY(planned.contains(uidOf(givenUp)));
    QVERIFY(!worked.contains(uidOf(givenUp)));
    // Dropping the given-up day and adding the worked free day keep the count equal.
    QCOMPARE(worked.size(), planned.size());
    // Every other event must be identical to the planned one, leaving DTSTAMP aside.
    for (const QString& uid : planned.keys()) {
        if (uid != uidOf(swapped) && uid != uidOf(givenUp))
            QCOMPARE(worked.value(uid), planned.value(uid));
    }

    // The page of the shift calendar is printed from the same data, and nothing in Data
    // changes, the database included.
    QCOMPARE(
        p.run({ "--pdf", p.folder.path() + "/rok.pdf", "--user", "Eva", "--view", "nepretrzity" }),
        0);
    QVERIFY(readFile(p.folder.path() + "/rok.pdf").startsWith("%PDF"));
    // Keys are compared first, so a file added or missing is reported apart from changed content.
    QCOMPARE(snapshot(p.data()).keys(), dataBefore.keys());
    QCOMPARE(snapshot(p.data()), dataBefore);
}

void TestDayChangeExport::outputsRefuseADatabaseTheyCannotRead_data()
{
    // What lies in the data folder as lomvida.db, and the cause the one line names (empty:
    // the output is made, without changes).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no database") << "none"
                                 << "";
    QTest::newRow("damaged") << "garbage"
                             << "je poškozený";
    QTest::newRow("too short") << "short"
                               << "je poškozený";
    QTest::newRow("another program's") << "foreign"
                                       << "nepatří programu Lomvida";
    QTest::newRow("a folder") << "folder"
                              << "není obyčejný soubor";
    // Our own database beside a -wal that is a named pipe: read without it, never waited on.
    QTest::newRow("ours, its -wal a FIFO") << "walfifo"
                                           << "";
}

void TestDayChangeExport::outputsRefuseADatabaseTheyCannotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    Program p;
    UserRecord r;
    ApplyNewUserDefaults(r, QDate::currentDate().year());
    r.Initialized = -1;
    setShiftCycle(r, { 1, 1, 5 });
    QVERIFY(writeFile(p.data() + "/Eva.da3", encodeUserRecord(r)));
    const QString db = p.data() + "/lomvida.db";
    // Each kind prepares lomvida.db differently; "none" leaves no database at all.
    if (kind == "garbage") {
        QVERIFY(writeFile(db, QByteArray(8192, 'g')));
    } else if (kind == "short") {
        QVERIFY(writeFile(db, "x"));
    } else if (kind == "foreign") {
        QVERIFY(writeFile(db, QByteArray("SQLite format 3\0", 16)));
        Database ours;
        QVERIFY(QFile::remove(db));
        QCOMPARE(ours.open(p.data()), QString());
        ours.close();
        // Starts from a database that Database itself created, so the file is valid and only the
        // patched bytes set it apart.
        QByteArray bytes = readFile(db);
        putRaw(bytes, 68, QByteArray::fromHex("00000001")); // another application id
        QVERIFY(writeFile(db, bytes));
    } else if (kind == "folder") {
        // A directory stands at the database path.
        QVERIFY(QDir().mkpath(db));
    } else if (kind == "walfifo") {
        {
            // A real database with one day change for today, gone before the pipe is made.
            Database ours;
            QCOMPARE(ours.open(p.data()), QString());
            QVERIFY(ours.setDayChange("Eva.da3", { QDate::currentDate(), 5, {} }));
        }
        QVERIFY(writeFile(db + "-shm", {}));
        // mkfifo returns 0 on success. The pipe has no writer, so a read from it would block.
        QCOMPARE(::mkfifo(QFile::encodeName(db + "-wal").constData(), 0600), 0);
    }
    const QMap<QString, QByteArray> before = snapshot(p.data());
    const QString ics = p.folder.path() + "/out.ics";
    const QString pdf = p.folder.path() + "/rok.pdf";
    const QList<QStringList> commands { { "--ics", ics, "--user", "Eva", "--what", "smeny" },
        { "--pdf", pdf, "--user", "Eva", "--view", "nepretrzity" } };
    for (const QStringList& command : commands) {
        const int code = p.run(command);
        // An empty cause means the export must succeed and write its file.
        if (cause.isEmpty()) {
            QVERIFY2(code == 0, qPrintable(p.errors));
            QVERIFY(QFileInfo::exists(command.at(1)));
            continue;
        }
        QCOMPARE(code, 1);
        // One line naming the file and the cause (beside Qt's own notes); nothing written.
        QStringList lines = p.errors.split(u'\n', Qt::SkipEmptyParts);
        // Lines starting with QStandardPaths: are dropped, leaving the program's own line to
        // count.
        lines.removeIf(
            [](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths:")); });
        const QString line = lines.join(u'\n');
        // The path is matched in native separators.
        QVERIFY2(lines.size() == 1 && line.contains(QDir::toNativeSeparators(db))
                && line.contains(cause) && line.contains(QStringLiteral("se kalendář nevytváří")),
            qPrintable(p.errors));
        QVERIFY(!QFileInfo::exists(command.at(1)));
    }
    // Checked once after both commands, so neither may have written to Data, the database
    // included.
    QCOMPARE(snapshot(p.data()), before);
}

QTEST_GUILESS_MAIN(TestDayChangeExport)
#include "tst_daychangeexport.moc"
