#include "core/UserRecord.h"
#include "platform/Files.h"
#include "support/TestPlatform.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

// From the start-up call to a drawn, visible main window, without the splash wait.
class BenchStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startToReadyWindow()
    {
        TestPlatform test;
        QDir().mkpath(test.dataFolder());
        for (const char* name : { "Adam", "Bára", "Cyril", "Dana", "Emil" }) {
            UserRecord record;
            ApplyNewUserDefaults(record, 2024);
            record.Initialized = -1;
            record.CzechHolidays = -1;
            QVERIFY(Files::write(test.userFile(QString::fromUtf8(name)), encodeUserRecord(record)));
        }
        test.settings.values.insert(QStringLiteral("Novinky"), QStringLiteral("False"));
        QBENCHMARK
        {
            App app(test.platform(), StartOptions { false, {}, {} });
            app.Main();
            app.mainWindow()->repaint();
        }
    }
};

QTEST_MAIN(BenchStartup)
#include "bench_startup.moc"
