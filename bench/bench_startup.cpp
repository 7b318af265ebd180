/*
 * Writes five users and sets "Novinky" to "False". Each timed round then constructs App, runs Main
 * and repaints the main window, so a round covers a whole start up to a drawn window.
 */
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"

#include <QStandardPaths>
#include <QTest>

// From the start-up call to a drawn, visible main window, without the splash wait.
class BenchStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startToReadyWindow()
    {
        RunningProgram program;
        for (const char* name : { "Adam", "Bára", "Cyril", "Dana", "Emil" }) {
            program.writeUser(QString::fromUtf8(name));
            // writeUser reports a failure through QTest, so the benchmark stops before timing a
            // start with users missing.
            if (QTest::currentTestFailed())
                return;
        }
        program.setting("Novinky", "False");
        // App is created and destroyed inside the block, so each round also pays for tearing down
        // the previous start.
        QBENCHMARK
        {
            App app(program.test.platform(), StartOptions { false, {} });
            app.Main();
            app.mainWindow()->repaint();
        }
    }
};

QTEST_MAIN(BenchStartup)
#include "bench_startup.moc"
