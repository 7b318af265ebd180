#include "core/UserStore.h"
#include "platform/Files.h"
#include "support/ByteFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

// A program killed at any moment of a save leaves the old record or the new one, never a
// torn or missing file. A helper saves in a loop (two records in turn) and is killed with
// SIGKILL at random moments, a few hundred times; the file is checked after every kill.
class TestCrashSave : public QObject {
    Q_OBJECT
private slots:
    void killedSavesLeaveOldOrNewRecord();
};

namespace {
int fromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}
}

void TestCrashSave::killedSavesLeaveOldOrNewRecord()
{
    const QString helper = QCoreApplication::applicationDirPath() + "/lomvida_saveloop";
    QVERIFY2(QFileInfo(helper).isExecutable(), qPrintable(helper));
    QTemporaryDir dir;
    const QString data = dir.filePath("Data");
    QVERIFY(QDir().mkpath(data));
    const QString file = data + "/Eva.da3";

    // The two records the helper writes, taken from its first runs.
    QSet<QByteArray> records;
    for (int attempt = 0; attempt < 50 && records.size() < 2; ++attempt) {
        QProcess once;
        once.start(helper, { data, "Eva" });
        QVERIFY(once.waitForStarted());
        QThread::msleep(50);
        once.kill();
        once.waitForFinished();
        const QByteArray bytes = Fixture::readFile(file);
        if (bytes.size() == UserRecord::Size)
            records.insert(bytes);
    }
    QCOMPARE(records.size(), 2);

    const int wanted = fromEnvironment("LOMVIDA_CRASH_KILLS", 300);
    const int seconds = fromEnvironment("LOMVIDA_CRASH_SECONDS", 60);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int kills = 0;
    int changes = 0;
    QByteArray last = Fixture::readFile(file);
    while (kills < wanted && clock.elapsed() < seconds * 1000) {
        QProcess saver;
        saver.start(helper, { data, "Eva" });
        QVERIFY(saver.waitForStarted());
        // Sometimes before the first save, mostly in the middle of one.
        QThread::usleep(random.bounded(0u, 40000u));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        ++kills;
        const QByteArray now = Fixture::readFile(file);
        QVERIFY2(records.contains(now),
            qPrintable(QString("kill %1: %2 bytes, neither record").arg(kills).arg(now.size())));
        changes += now != last ? 1 : 0;
        last = now;
    }
    qInfo("%d kills survived without a torn file; the record changed %d times", kills, changes);
    QVERIFY(kills >= std::min(wanted, 20));
    QVERIFY(changes > 0);

    // What the kills left behind are temporaries of our naming only; the next start
    // removes them.
    Files::removeStrayTemporaries(data);
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList { "Eva.da3" });
}

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
