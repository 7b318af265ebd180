#include "core/UserStore.h"
#include "platform/Files.h"
#include "support/ByteFixture.h"
#include "support/ReportingChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// A program killed at any moment of a save leaves the old record or the new one, never a
// torn or missing file. A helper saves in a loop (two records in turn) and reports each save
// it begins and finishes; it is killed with SIGKILL at random moments timed from those
// reports, a few hundred times, and the file is checked after every kill. Nothing here waits
// a fixed time, so a slow or busy machine only makes the test take longer.
class TestCrashSave : public QObject {
    Q_OBJECT
private slots:
    void killedSavesLeaveOldOrNewRecord();
};

void TestCrashSave::killedSavesLeaveOldOrNewRecord()
{
    const QString helper = QCoreApplication::applicationDirPath() + "/lomvida_saveloop";
    QVERIFY2(QFileInfo(helper).isExecutable(), qPrintable(helper));
    QTemporaryDir dir;
    const QString data = dir.filePath("Data");
    QVERIFY(QDir().mkpath(data));
    const QString file = data + "/Eva.da3";

    // The two records the helper writes: one finished save each, as it reports it.
    QSet<QByteArray> records;
    for (int run = 0; run < 2; ++run) {
        ReportingChild once(helper, { data, "Eva", "1" });
        QVERIFY(once.started());
        QVERIFY(once.finished());
        QCOMPARE(once.exitCode(), 0);
        QVERIFY(once.lines().contains("done 1"));
        records.insert(Fixture::readFile(file));
    }
    QCOMPARE(records.size(), 2);
    for (const QByteArray& record : std::as_const(records))
        QCOMPARE(record.size(), UserRecord::Size);

    // How long a save takes here, now, in this build: kills are spread over two of them.
    qint64 span = 0;
    {
        constexpr int saves = 20;
        ReportingChild timing(helper, { data, "Eva", QString::number(saves) });
        QVERIFY(timing.started());
        QVERIFY(timing.waitFor("begin 1"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(timing.waitFor("done " + QByteArray::number(saves)));
        span = std::max<qint64>(2 * clock.nsecsElapsed() / saves, 1000000);
        QVERIFY(timing.finished());
    }
    qInfo("kills spread over %.2f ms after the first or second save begins", double(span) / 1e6);

    const int wanted = positiveFromEnvironment("LOMVIDA_CRASH_KILLS", 300);
    const int seconds = positiveFromEnvironment("LOMVIDA_CRASH_SECONDS", 90);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int kills = 0;
    int changes = 0;
    int before = 0, during = 0, after = 0;
    QByteArray last = Fixture::readFile(file);
    while (kills < wanted && clock.elapsed() < seconds * 1000) {
        ReportingChild saver(helper, { data, "Eva" });
        QVERIFY(saver.started());
        // One kill in ten before the helper has begun any save, the rest timed from its
        // report that the first or second save has begun.
        if (random.bounded(10) != 0)
            QVERIFY(saver.waitIntoASave(random, span));
        saver.killNow();
        QVERIFY(saver.finished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        ++kills;
        const QByteArray at = saver.lastLine();
        if (at.startsWith("begin "))
            ++during;
        else if (at.startsWith("done "))
            ++after;
        else
            ++before;
        const QByteArray now = Fixture::readFile(file);
        QVERIFY2(records.contains(now),
            qPrintable(QString("kill %1 (%2): %3 bytes, neither record")
                           .arg(kills)
                           .arg(QString::fromLatin1(at.isEmpty() ? "before any save" : at))
                           .arg(now.size())));
        changes += now != last ? 1 : 0;
        last = now;
    }
    qInfo("%d kills survived without a torn file: %d before any save, %d during a save, %d "
          "between saves; the record changed %d times",
        kills, before, during, after, changes);
    QVERIFY(kills >= std::min(wanted, 20));
    // The point of it all: kills that found a save half done.
    QVERIFY(during > 0);
    QVERIFY(changes > 0);

    // What the kills left behind are temporaries of our naming only; the next start
    // removes them.
    Files::removeStrayTemporaries(data);
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList { "Eva.da3" });
}

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
