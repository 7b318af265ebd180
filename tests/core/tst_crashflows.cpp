#include "core/Session.h"
#include "support/ByteFixture.h"
#include "support/RawSqlite.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// A program killed (SIGKILL) at any step of renaming, copying or deleting a user leaves the
// database in step with the user files once the next start has run: every committed change
// is there under the user whose file it is, and no row is left to a user that is gone.
class TestCrashFlows : public QObject {
    Q_OBJECT
private slots:
    void killedFlowIsFinishedOrUndoneAtStart_data();
    void killedFlowIsFinishedOrUndoneAtStart();
};

namespace {
// Eva's changes, Adam's, and those of Petr, whose file vanished outside the program.
const QList<DayChange> evaChanges { { QDate(2026, 3, 2), 5, QStringLiteral("výměna") },
    { QDate(2026, 3, 3), 1, {} }, { QDate(2026, 12, 24), 2, QStringLiteral("navíc") } };
const DayChange adamChange { QDate(2026, 1, 5), 4, QStringLiteral("Adam") };
const DayChange petrChange { QDate(2026, 2, 2), 3, QStringLiteral("Petr") };

QStringList describe(const QList<DayChange>& changes)
{
    QStringList out;
    for (const DayChange& c : changes)
        out.append(c.date.toString(Qt::ISODate) + u' ' + QString::number(c.kind) + u' ' + c.note);
    return out;
}

QList<DayChange> all(const Database& db, const QString& user)
{
    return db.dayChanges(user, QDate(1900, 1, 1), QDate(2099, 12, 31));
}
}

void TestCrashFlows::killedFlowIsFinishedOrUndoneAtStart_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("evaFile");
    QTest::addColumn<bool>("janaFile");
    // Rows follow the files: Jana's are Eva's where Jana's file was made from Eva's.
    QTest::newRow("rename, killed after the intent") << "rename" << "begun" << true << false;
    QTest::newRow("rename, killed after the file") << "rename" << "file" << false << true;
    QTest::newRow("rename, killed after the end") << "rename" << "finished" << false << true;
    QTest::newRow("rename, not killed") << "rename" << "none" << false << true;
    QTest::newRow("copy, killed after the intent") << "copy" << "begun" << true << false;
    QTest::newRow("copy, killed after the file") << "copy" << "file" << true << true;
    QTest::newRow("copy, killed after the end") << "copy" << "finished" << true << true;
    QTest::newRow("copy, not killed") << "copy" << "none" << true << true;
    QTest::newRow("delete, killed after the intent") << "delete" << "begun" << true << false;
    QTest::newRow("delete, killed after the file") << "delete" << "file" << false << false;
    QTest::newRow("delete, killed after the end") << "delete" << "finished" << false << false;
    QTest::newRow("delete, not killed") << "delete" << "none" << false << false;
    // Another program holds the database's write lock past the busy timeout: the flow is
    // refused before any file is touched, also when killed right there.
    for (const char* flow : { "rename", "copy", "delete" }) {
        QTest::addRow("%s, refused under a lock", flow) << flow << "locked" << true << false;
        QTest::addRow("%s, killed where it is refused", flow)
            << flow << "locked,refused" << true << false;
    }
}

void TestCrashFlows::killedFlowIsFinishedOrUndoneAtStart()
{
    QFETCH(QString, flow);
    QFETCH(QString, step);
    QFETCH(bool, evaFile);
    QFETCH(bool, janaFile);
    const QString helper = QCoreApplication::applicationDirPath() + "/lomvida_userflow";
    QVERIFY2(QFileInfo(helper).isExecutable(), qPrintable(helper));

    TestPlatform tp;
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    QVERIFY(Fixture::writeFile(tp.userFile("Eva"), {}));
    QVERIFY(Fixture::writeFile(tp.userFile("Adam"), {}));
    {
        Database db;
        QCOMPARE(db.open(tp.dataFolder()), QString());
        for (const DayChange& change : evaChanges)
            QVERIFY(db.setDayChange("Eva.da3", change));
        QVERIFY(db.setDayChange("Adam.da3", adamChange));
        QVERIFY(db.setDayChange("Petr.da3", petrChange));
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(helper, { tp.programFolder(), flow, step });
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(120000), "the flow did not end");
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (step == "none") {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
    } else if (step == "locked") {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 1, qPrintable(output));
        QVERIFY2(
            output.contains(QString::fromUtf8("databázi lomvida.db právě používá jiný program")),
            qPrintable(output));
    } else {
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable(output));
    }

    // The next start.
    Session session(tp.platform());
    session.startUp();
    QCOMPARE(QFileInfo::exists(tp.userFile("Eva")), evaFile);
    QCOMPARE(QFileInfo::exists(tp.userFile("Jana")), janaFile);
    QVERIFY(QFileInfo::exists(tp.userFile("Adam")));
    const Database& db = session.database;
    QCOMPARE(db.mode(), Database::Mode::ReadWrite);
    const QStringList eva = describe(evaChanges);
    QCOMPARE(describe(all(db, "Eva.da3")), evaFile ? eva : QStringList());
    QCOMPARE(describe(all(db, "Jana.da3")), janaFile ? eva : QStringList());
    QCOMPARE(describe(all(db, "Adam.da3")), describe({ adamChange }));
    // Rows of a user whose file vanished outside the program are kept.
    QCOMPARE(describe(all(db, "Petr.da3")), describe({ petrChange }));

    // Nothing else is stored, nothing is left to do.
    RawSqlite raw(db.path(), true);
    QStringList owners = raw.rows("SELECT DISTINCT file FROM users JOIN day_changes"
                                  " ON day_changes.user = users.id ORDER BY file");
    QStringList expected { "Adam.da3", "Petr.da3" };
    if (evaFile)
        expected.append("Eva.da3");
    if (janaFile)
        expected.append("Jana.da3");
    expected.sort();
    QCOMPARE(owners, expected);
    QCOMPARE(raw.value("SELECT count(*) FROM user_operations"), QStringLiteral("0"));
    QCOMPARE(raw.value("SELECT count(*) FROM day_changes"),
        QString::number(2 + (evaFile ? 3 : 0) + (janaFile ? 3 : 0)));
}

QTEST_GUILESS_MAIN(TestCrashFlows)
#include "tst_crashflows.moc"
