/*
 * Exercises start-up, activation and shut-down of the main window, mostly through `RunningProgram`
 * with prepared settings and user files. Most cases check what ends up in the stored settings, the
 * user files and the recorded dialogs. Messages found at start are checked to appear on the first
 * of two activations and not again. `SecondStart` copies the program binary into the running
 * program's folder and starts it as a separate process with its own home. This checks that a
 * second start in the same data folder ends and brings the first window forward. Another case runs
 * a seeding tool to write into the database while the window is open, and `cellOf` reads the grid
 * each time so polling sees redraws.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "platform/Files.h"
#include "support/Modal.h"
#include "support/ProgramProcess.h"
#include "support/RunningProgram.h"
#include "ui/aux/Splash.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/UserCommands.h"
#include "ui/main/YearGrid.h"
#include "ui/main/YearGridWidget.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
struct Run {
    // Stays -1, with empty output, when the process did not end normally within the wait.
    int exitCode = -1;
    QByteArray out, err;
};

// The program file in the folder of a program running in this test, so that a start of it
// uses the same data; with a home of its own.
struct SecondStart {
    explicit SecondStart(RunningProgram& program)
        : path(program.test.programFolder() + QStringLiteral("/lomvida"))
    {
        // The copy sits in the first program's folder so the second process resolves the same data
        // folder.
        QFile::copy(QStringLiteral(LOMVIDA_BIN), path);
    }
    // The event loop of this test runs meanwhile: the first window answers from it.
    Run run(const QStringList& arguments)
    {
        // The temporary home keeps the second process away from the test user's files. The
        // offscreen platform lets it run without a display.
        QProcessEnvironment env = isolatedEnvironment(home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // As a desktop session has it (without it Qt itself warns at a window start).
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        // A window wrongly opened says so and ends instead of running on.
        env.insert(QStringLiteral("LOMVIDA_QUIT_WHEN_DRAWN"), QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(path, arguments);
        Run result;
        // `qWaitFor` keeps this test's event loop running for up to 120000 ms while it polls. A
        // blocking wait would stop the first window from answering. A timeout or a crash returns
        // the result untouched.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000)
            || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        // Standard output and error are read separately after the end, so a test can require both
        // to be empty.
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }
    QString path;
    QTemporaryDir home;
};

// 15.5.2024 is day 1 of the cycle 1,1,2,2,5,5: Ranní on 16.5.
void writeShiftUser(RunningProgram& program)
{
    // Mode 1 opens the shift calendar at start.
    program.writeUser(QStringLiteral("Eva"), [](UserRecord& r) {
        setShiftCycle(r, { 1, 1, 2, 2, 5, 5 });
        r.CycleStartIndex = 4;
        r.CycleYear.set(QStringLiteral("2024"));
        r.LastViewMode = 1;
    });
}

const GridCell& cellOf(RunningProgram& program, QDate date)
{
    // The grid is fetched on every call, so a `QTRY` loop sees each redraw.
    const YearGrid& grid = program.window().calendarArea()->grid();
    return grid.Lb1[std::size_t(cellOfDate(grid, date))];
}
}

// Start-up, activation and shut-down as the main window runs them.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations for every case.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The switch of the package check: the main window is drawn, then closed the normal
    // way, so the shut-down runs (Poradi stored) and the event loop ends.
    void quitWhenDrawnClosesAfterTheFirstPaint()
    {
        RunningProgram program;
        program.setting("Poradi", "5");
        StartOptions options;
        options.showSplash = false;
        options.quitWhenDrawn = true;
        // The App is built directly so the start options apply. There is no splash, and
        // `quitWhenDrawn` closes the window after the first paint.
        App app(program.test.platform(), options);
        app.Main();
        QVERIFY(app.mainWindow()->isVisible());
        // Polls for up to 60 s while events run, until the window closes itself.
        QTRY_VERIFY_WITH_TIMEOUT(!app.mainWindow()->isVisible(), 60000);
        // The seeded 5 was replaced by 0, which shows that shut-down ran and stored the list
        // position.
        QCOMPARE(program.stored("Poradi"), QStringLiteral("0"));
    }

    void firstStartWithoutData()
    {
        RunningProgram program;
        // With the data folder gone, start creates it again along with a default first user and
        // that user's file.
        QVERIFY(QDir(program.test.dataFolder()).removeRecursively());
        program.start();
        QVERIFY(QFileInfo(program.test.dataFolder()).isDir());
        QCOMPARE(program.window().userList()->count(), 1);
        QCOMPARE(program.window().userList()->currentIndex(), 0);
        QCOMPARE(program.selected(), QStringLiteral("První uživatel"));
        QVERIFY(QFileInfo(program.test.userFile(QStringLiteral("První uživatel"))).isFile());
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
        // A new user sees Czech holidays without any message.
        QVERIFY(program.session().CzechHolidaysShown);
        QVERIFY(program.test.dialogs.messages().isEmpty());
        QVERIFY(program.window().isVisible());
    }

    void startPosition_data()
    {
        QTest::addColumn<QString>("poradi");
        QTest::addColumn<int>("position");
        // A missing value and one past the last of three users both start at the top of the list.
        // A value of -1 is kept and leaves nothing selected.
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("second") << QStringLiteral("1") << 1;
        QTest::newRow("last") << QStringLiteral("2") << 2;
        QTest::newRow("beyond the list") << QStringLiteral("3") << 0;
        QTest::newRow("negative") << QStringLiteral("-1") << -1;
    }
    void startPosition()
    {
        QFETCH(QString, poradi);
        QFETCH(int, position);
        RunningProgram program;
        for (const char* name : { "Adam", "Bára", "Cyril" })
            program.writeUser(QString::fromUtf8(name));
        // A null string means the key is left out altogether, which is different from an empty
        // value.
        if (!poradi.isNull())
            program.test.settings.values.insert(QStringLiteral("Poradi"), poradi);
        program.start();
        QCOMPARE(program.window().userList()->currentIndex(), position);
        if (position < 0) {
            // Nothing loaded or drawn until the user picks an entry.
            QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida"));
            // Picking an entry is what loads Cyril's file and sets the year title.
            program.window().userList()->setCurrentIndex(2);
            QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
            QCOMPARE(program.session().store.UserFilePath,
                program.test.userFile(QStringLiteral("Cyril")));
        }
    }

    void poradiAtShutdown_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("favouriteFirst");
        QTest::addColumn<QString>("favourite");
        QTest::addColumn<bool>("activated");
        QTest::addColumn<QString>("poradi");
        // The favourite Cyril is index 2. With Start off, 0 is stored. With favourite-first off,
        // the last selected index 1 is stored, and with it on, Cyril's 2. A missing favourite
        // stores 3 unless an activation checked it, in which case the selected 1 is stored.
        QTest::newRow("Start off") << "False"
                                   << "True"
                                   << "Cyril" << true << "0";
        QTest::newRow("last selected") << "True"
                                       << "False"
                                       << "Cyril" << true << "1";
        QTest::newRow("favourite") << "True"
                                   << "True"
                                   << "Cyril" << true << "2";
        QTest::newRow("favourite gone, never checked") << "True"
                                                       << "True"
                                                       << "Zora" << false << "3";
        QTest::newRow("favourite gone, checked") << "True"
                                                 << "True"
                                                 << "Zora" << true << "1";
    }
    void poradiAtShutdown()
    {
        QFETCH(QString, start);
        QFETCH(QString, favouriteFirst);
        QFETCH(QString, favourite);
        QFETCH(bool, activated);
        QFETCH(QString, poradi);
        RunningProgram program;
        for (const char* name : { "Adam", "Bára", "Cyril" })
            program.writeUser(QString::fromUtf8(name));
        program.test.settings.values.insert(QStringLiteral("Start"), start);
        program.test.settings.values.insert(QStringLiteral("StartOblibeneho"), favouriteFirst);
        program.test.settings.values.insert(QStringLiteral("Oblibeny"), favourite);
        program.start();
        // An activation runs the check that finds the missing favourite.
        if (activated)
            program.activate();
        // Index 1 is selected before closing, so the "last selected" rows have a position to
        // store.
        program.window().userList()->setCurrentIndex(1);
        // `close()` returns true once the close is accepted and shut-down has run.
        QVERIFY(program.window().close());
        QCOMPARE(program.stored("Poradi"), poradi);
        // The stored favourite choice is never changed by the check.
        QCOMPARE(program.stored("StartOblibeneho"), favouriteFirst);
    }

    void emptyListStoresMinusOne()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.setting("Start", "True");
        program.start();
        // The Yes answer is queued before the delete, so the confirmation finds it. The list is
        // left empty.
        program.test.dialogs.answerMessage(MessageResult::Yes);
        program.action("del")->trigger();
        program.window().close();
        QCOMPARE(program.stored("Poradi"), QStringLiteral("-1"));
    }

    void konecSavesTheCalendarChoiceCloseBoxDoesNot_data()
    {
        QTest::addColumn<bool>("konec");
        QTest::newRow("me_Konec") << true;
        QTest::newRow("close box") << false;
    }
    void konecSavesTheCalendarChoiceCloseBoxDoesNot()
    {
        QFETCH(bool, konec);
        RunningProgram program;
        // This user has a cycle of shifts 1 and 5. The record is written with LastViewMode 0 and
        // CzechHolidays -1, which the close box leaves unchanged.
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            r.ShiftCycle[1] = 1;
            r.ShiftCycle[2] = 5;
            r.CycleStartIndex = 1;
            r.CycleYear.set(QStringLiteral("2024"));
        });
        program.setting("AutoStart", "True");
        program.start();
        program.window().show();
        // The "nep" view sets mode 1, and `meSlovenstina` turns Czech holidays off. Only me_Konec
        // writes both choices to the file.
        program.action("nep")->trigger();
        program.action("meSlovenstina")->trigger();
        if (konec)
            program.action("me_Konec")->trigger();
        else
            QVERIFY(program.window().close());
        QVERIFY(!program.window().isVisible());
        const UserRecord stored = program.readUser(QStringLiteral("Adam"));
        QCOMPARE(stored.LastViewMode, qint16(konec ? 1 : 0));
        QCOMPARE(stored.CzechHolidays, qint16(konec ? 0 : -1));
        // Every way of closing stores Poradi and the autostart entry.
        QCOMPARE(program.stored("Poradi"), QStringLiteral("0"));
        // Registered once, whichever way the window closed.
        QCOMPARE(program.test.autoStart.registerCount, 1);
    }

    void userSwitchSavesOnlyAChangedChoice()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.start();
        const QByteArray evaBefore = Files::read(program.test.userFile(QStringLiteral("Eva")));

        // Moving the shown year enables the "dnes" action.
        program.action("rokPlus")->trigger();
        QVERIFY(program.action("dnes")->isEnabled());
        program.action("meSlovenstina")->trigger();
        // Switching users saves Adam's changed holiday choice and resets the shown year.
        program.window().userList()->setCurrentIndex(1);
        QCOMPARE(program.readUser(QStringLiteral("Adam")).CzechHolidays, qint16(0));
        // The shown year is back at the current year.
        QCOMPARE(program.session().ShownYear, QStringLiteral("2024"));
        QVERIFY(!program.action("dnes")->isEnabled());
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));

        program.window().userList()->setCurrentIndex(0);
        // Eva's choices did not change, so her file is byte-for-byte the same after switching
        // back.
        QCOMPARE(Files::read(program.test.userFile(QStringLiteral("Eva"))), evaBefore);
        // Adam's saved choice is reloaded, so holidays are not shown.
        QVERIFY(!program.session().CzechHolidaysShown);
    }

    void migrationIsAnnouncedOnce()
    {
        RunningProgram program;
        // An old .da2 user file of zero bytes is converted at start into the .da3 user "Stará".
        QVERIFY(Files::write(
            program.test.dataFolder() + QStringLiteral("/Stará.da2"), QByteArray(860, '\0')));
        program.start();
        // The conversion message is held back until the first activation, and the second
        // activation adds nothing.
        QVERIFY(program.test.dialogs.messages().isEmpty());
        program.activate();
        program.activate();
        QCOMPARE(program.test.dialogs.messageTexts(),
            QStringList { QStringLiteral("Pozor, program provedl automatický převod dat z "
                                         "verze 2.0.2 do verze 2.0.3.\nZkontrolujte prosím "
                                         "nastavení parametrů hlavně u nepřetržitého provozu. ") });
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Information);
        QVERIFY(QFileInfo(program.test.userFile(QStringLiteral("Stará"))).isFile());
    }

    void refusedSettingsAreAnnouncedOnce()
    {
        RunningProgram program;
        // The refusal text is set before start. It is shown on the first activation only, as a
        // warning.
        program.test.settings.refusal
            = QStringLiteral("Soubor s nastavením x není obyčejný soubor");
        program.start();
        QVERIFY(program.test.dialogs.messages().isEmpty());
        program.activate();
        program.activate();
        QCOMPARE(
            program.test.dialogs.messageTexts(), QStringList { program.test.settings.refusal });
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Exclamation);
    }

    void copiedUsersAreAnnouncedOnce()
    {
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The per-user folder is removed before and after, so the copy happens here and no other
        // case finds it.
        QDir(perUser).removeRecursively();
        RunningProgram program;
        program.test.platform().installed = true;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        QCOMPARE(program.selected(), QStringLiteral("Adam"));
        program.activate();
        program.activate();
        const QStringList texts = program.test.dialogs.messageTexts();
        QCOMPARE(texts.size(), 1);
        // The message names the new data folder in native separators.
        QVERIFY(texts.first().contains(QDir::toNativeSeparators(perUser + "/Data")));
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Information);
        QDir(perUser).removeRecursively();
    }

    // A damaged database is moved aside at start and the user is told once.
    void damagedDatabaseIsAnnouncedOnce()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        const QString database = program.test.dataFolder() + QStringLiteral("/lomvida.db");
        // A database of 4096 'x' bytes is not readable.
        QVERIFY(Files::write(database, QByteArray(4096, 'x')));
        program.start();
        program.activate();
        program.activate();
        const QList<DialogCall> messages = program.test.dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.contains(QStringLiteral("je poškozený")),
            qPrintable(messages.first().text));
        QCOMPARE(messages.first().icon, MessageIcon::Exclamation);
        const QStringList aside = QDir(program.test.dataFolder())
                                      .entryList({ QStringLiteral("lomvida.db.poskozena-*") });
        // Exactly one moved-aside copy exists, its name is in the message, and it keeps the
        // original bytes.
        QCOMPARE(aside.size(), 1);
        QVERIFY(messages.first().text.contains(aside.first()));
        QCOMPARE(Files::read(program.test.dataFolder() + u'/' + aside.first()), QByteArray(4096, 'x'));
        // Start continues with a new, writable database, and Adam stays selected.
        QVERIFY(program.session().database.isWritable());
        QCOMPARE(program.session().userKey(), QStringLiteral("Adam.da3"));
    }

    void favouriteButton()
    {
        RunningProgram program;
        for (const char* name : { "Adam", "Bára" })
            program.writeUser(QString::fromUtf8(name));
        program.setting("Oblibeny", "Bára");
        program.start();
        // The button is enabled only while the favourite's user file exists.
        QVERIFY(program.action("oblibeny")->isEnabled());
        program.action("oblibeny")->trigger();
        QCOMPARE(program.selected(), QStringLiteral("Bára"));

        // The favourite's file goes away: the next activation disables the button.
        QVERIFY(QFile::remove(program.test.userFile(QStringLiteral("Bára"))));
        program.activate();
        // Each activation checks the favourite again.
        QVERIFY(!program.action("oblibeny")->isEnabled());
    }

    void noFavouriteNoButton()
    {
        RunningProgram program;
        program.start();
        QVERIFY(!program.action("oblibeny")->isEnabled());
    }

    // One window per data folder: a second start brings the running window forward and ends,
    // a start into the tray ends without a word, a command works beside the window.
    void secondStartBesideARunningWindow_data()
    {
        QTest::addColumn<QStringList>("arguments"); // OUT: a file to write
        QTest::addColumn<bool>("comesForward");
        QTest::newRow("window") << QStringList() << true;
        QTest::newRow("tray, as the autostart") << QStringList { "--tray" } << false;
        QTest::newRow("--ics") << QStringList { "--ics", "OUT", "--user", "Eva" } << false;
    }
    void secondStartBesideARunningWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, comesForward);
        RunningProgram program;
        writeShiftUser(program);
        program.setting("Novinky", "False");
        program.start();
        // The window is hidden first, so only a start that brings it forward makes it visible
        // again.
        program.window().hide();
        SecondStart second(program);
        QTemporaryDir out;
        const QString file = out.path() + QStringLiteral("/smeny.ics");
        // OUT becomes the real output path inside a temporary folder.
        arguments.replaceInStrings(QStringLiteral("OUT"), file);

        const Run run = second.run(arguments);
        // All three starts end with code 0 and write nothing to either stream.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray());
        if (comesForward)
            QTRY_VERIFY(program.window().isVisible() && program.window().isActiveWindow());
        else
            QVERIFY(!program.window().isVisible());
        // Only --ics writes the calendar file.
        QCOMPARE(QFileInfo::exists(file), arguments.contains(QStringLiteral("--ics")));
        // The first window keeps its data folder to itself after the second start.
        QCOMPARE(second.run({}).exitCode, 0);
        // Nothing from the second starts reaches the first program's dialogs.
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    // Another program writes a day change into the database while the window shows the year.
    void dayChangeWrittenBesideTheWindowIsShown()
    {
        RunningProgram program;
        writeShiftUser(program);
        program.setting("Novinky", "False");
        program.start();
        program.window().show();
        const QDate day(2024, 5, 16);
        QVERIFY(!cellOf(program, day).changed);
        // The cell's planned back value, compared once the change arrives.
        const quint32 planned = cellOf(program, day).back;

        QProcess seed;
        // The seeding tool writes a change to shift 5 on 16.5. for Eva.da3 in the same data folder
        // while this program runs.
        seed.start(QStringLiteral(LOMVIDA_SEED_DATABASE),
            { program.test.dataFolder(), QStringLiteral("Eva.da3"),
                QStringLiteral("change:2024-05-16=5") });
        QVERIFY(seed.waitForFinished(60000));
        QCOMPARE(seed.exitCode(), 0);
        // Polls while events run until the window notices the outside write and redraws the cell.
        QTRY_VERIFY(cellOf(program, day).changed);
        QVERIFY(cellOf(program, day).back != planned);
    }

    // A user file that another program changed or removed is never written over or brought
    // back: the window shows the file as it is now, or the list without it, and says so.
    void userFileChangedElsewhereIsNotWrittenOver_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("changed") << false;
        QTest::newRow("removed") << true;
    }
    void userFileChangedElsewhereIsNotWrittenOver()
    {
        QFETCH(bool, removed);
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.setting("Novinky", "False");
        program.start();
        program.window().show();
        // The look on the timer is the other way to notice; this test takes the save's.
        program.window().outsideChangesTimer()->stop();
        QCOMPARE(program.selected(), QStringLiteral("Adam"));
        const QString adam = program.test.userFile(QStringLiteral("Adam"));
        if (removed)
            QVERIFY(QFile::remove(adam));
        else
            program.writeUser(QStringLiteral("Adam"),
                [](UserRecord& r) { r.ShiftNames[1].set(QStringLiteral("Jiná")); });
        // A snapshot of the file as it is now, to prove that the refused save wrote nothing.
        const QByteArray onDisk = Files::read(adam);

        program.action("meSlovenstina")->trigger();
        // The save is refused. The message is awaited by polling, so it may arrive after
        // `saveUser` returns.
        QVERIFY(!program.session().saveUser());
        QTRY_COMPARE(program.test.dialogs.messages().size(), 1);
        QVERIFY(program.test.dialogs.messageTexts().first().contains(removed
                ? QStringLiteral("přejmenoval nebo smazal jiný program")
                : QStringLiteral("změnil jiný program")));
        QCOMPARE(QFileInfo::exists(adam), !removed);
        QCOMPARE(Files::read(adam), onDisk);
        if (removed) {
            // The removed user leaves the list, and the remaining user, Eva, is selected.
            QCOMPARE(program.window().userList()->count(), 1);
            QCOMPARE(program.selected(), QStringLiteral("Eva"));
        } else {
            // The changed file is read back, so the session shows the outside name.
            QCOMPARE(program.session().store.record.ShiftNames[1].text().trimmed(),
                QStringLiteral("Jiná"));
        }

        // Noticed without a save too: read again, nothing said.
        program.test.dialogs.clear();
        const QString shown = program.test.userFile(program.selected());
        program.writeUser(program.selected(),
            [](UserRecord& r) { r.ShiftNames[2].set(QStringLiteral("Další")); });
        // Called by hand because the timer was stopped. The outside change is read in without a
        // message.
        program.window().checkOutsideChanges();
        QCOMPARE(
            program.session().store.record.ShiftNames[2].text().trimmed(), QStringLiteral("Další"));
        // The save now succeeds and keeps the outside value, so the reread file became the new
        // base.
        QVERIFY(program.session().saveUser());
        QCOMPARE(decodeUserRecord(Files::read(shown)).ShiftNames[2].text().trimmed(),
            QStringLiteral("Další"));
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    void splashOpensTheMainWindowWhichClosesIt()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        // Starting with the splash loads and draws the window but does not show it yet.
        program.start(true);
        Splash* splash = program.app->splash();
        QVERIFY(splash->isVisible());
        QVERIFY(!program.window().isVisible());
        // Drawn already: the window is ready when the splash shows it.
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
        // Firing the splash timer shows the main window, which closes the splash.
        QVERIFY(RunningProgram::fire(splash->timer()));
        QVERIFY(program.window().isVisible());
        QVERIFY(!splash->isVisible());
        program.activate();
        // A later activation does not bring the splash back.
        QVERIFY(!splash->isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
