#include "platform/Files.h"
#include "platform/PlainSettings.h"
#include "support/ByteFixture.h"
#include "support/ReportingChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// A program killed at any moment while it writes its settings leaves the old settings file
// or the new one, never a torn or missing one. A helper writes a setting in a loop (two long
// values in turn) and reports each write it begins and finishes; it is killed with SIGKILL
// at random moments timed from those reports, and the file is checked after every kill.
// Nothing here sleeps: a slow or busy machine only makes the test take longer.
class TestCrashSettings : public QObject {
    Q_OBJECT
private slots:
    void killedWritesLeaveOldOrNewFile();
};

namespace {
QByteArray settingsWith(const QString& favourite)
{
    QSettings::SettingsMap map;
    map.insert("Nastav/Start", "True");
    map.insert("Nastav/Oblibeny", favourite);
    map.insert("Lomvida/ExportIcsRoky", "2");
    return PlainSettings::serialize(map);
}
}

void TestCrashSettings::killedWritesLeaveOldOrNewFile()
{
    const QString helper = QCoreApplication::applicationDirPath() + "/lomvida_settingsloop";
    QVERIFY2(QFileInfo(helper).isExecutable(), qPrintable(helper));
    QTemporaryDir dir;
    const QString folder = dir.filePath("config/Lomvida");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + "/Lomvida 2.0.3.conf";
    const QByteArray oldFile = settingsWith(QString(20000, u'a'));
    const QByteArray newFile = settingsWith(QString(30000, u'b'));
    QVERIFY(Fixture::writeFile(file, oldFile));

    // How long one write takes here: the kills are spread over a few of them.
    qint64 perWriteNs = 0;
    {
        constexpr int writes = 10;
        ReportingChild calibration(helper, { file, QString::number(writes) });
        QVERIFY(calibration.started());
        QVERIFY(calibration.waitFor("begin 1"));
        QElapsedTimer took;
        took.start();
        QVERIFY(calibration.finished());
        QCOMPARE(calibration.exitStatus(), QProcess::NormalExit);
        QCOMPARE(calibration.exitCode(), 0);
        perWriteNs = std::max<qint64>(took.nsecsElapsed() / writes, 1000);
        QCOMPARE(Fixture::readFile(file), oldFile); // an even number of writes
    }

    const int wanted = positiveFromEnvironment("LOMVIDA_CRASH_KILLS", 200);
    const int seconds = positiveFromEnvironment("LOMVIDA_CRASH_SECONDS", 60);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u, one write takes %lld µs", seed, perWriteNs / 1000);
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int kills = 0, before = 0, during = 0, after = 0, changes = 0;
    QByteArray last = oldFile;
    while (kills < wanted && clock.elapsed() < seconds * 1000) {
        ReportingChild writer(helper, { file });
        QVERIFY(writer.started());
        // Now and then at once, before any write; mostly from the first or second write on,
        // at a random moment within about three writes.
        if (random.bounded(10) != 0)
            QVERIFY(writer.waitIntoASave(random, perWriteNs * 3));
        writer.killNow();
        QVERIFY(writer.finished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        ++kills;
        const QByteArray line = writer.lastLine();
        if (line.startsWith("begin "))
            ++during;
        else if (line.startsWith("done "))
            ++after;
        else
            ++before;
        const QByteArray now = Fixture::readFile(file);
        QVERIFY2(now == oldFile || now == newFile,
            qPrintable(QString("kill %1 (last line \"%2\"): %3 bytes, neither file")
                           .arg(kills)
                           .arg(QString::fromLatin1(line))
                           .arg(now.size())));
        changes += now != last ? 1 : 0;
        last = now;
    }
    qInfo("%d kills (%d before a write, %d during one, %d between two) left no torn file; "
          "the file changed %d times",
        kills, before, during, after, changes);
    QVERIFY(kills >= std::min(wanted, 20));
    QVERIFY(during > 0);
    QVERIFY(changes > 0);

    // What the kills left behind are temporaries of our naming only; a start removes them.
    Files::removeStrayTemporaries(folder);
    QCOMPARE(
        QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "Lomvida 2.0.3.conf" });
}

QTEST_GUILESS_MAIN(TestCrashSettings)
#include "tst_crashsettings.moc"
