// Desktop reminders over a real session bus: the test runs itself under dbus-run-session
// (a bus of its own, without any service to start on demand) and starts a small
// notification server of its own as a child process, which prints every Notify call.

#include "core/ShiftChangeBook.h"
#include "core/ShiftTimesBook.h"
#include "core/UserRecord.h"
#include "exchange/ReminderScheduler.h"
#include "exchange/Reminders.h"
#include "platform/Notifier.h"
#include "store/Database.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/BackgroundTray.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ReminderWindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
}

// The notification server of the test: every Notify call as one JSON line on standard
// output; "invoke ID KEY" on standard input emits ActionInvoked.
class NotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Takes every Notify call and never answers one (a hung notification daemon).
    bool silent = false;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
        const QString& summary, const QString& body, const QStringList& actions,
        const QVariantMap& hints, int expireTimeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(expireTimeout);
        const uint id = ++last_;
        QJsonObject call { { "id", int(id) }, { "app", appName }, { "icon", appIcon },
            { "summary", summary }, { "body", body },
            { "actions", QJsonArray::fromStringList(actions) },
            { "desktopEntry", hints.value(QStringLiteral("desktop-entry")).toString() } };
        std::fputs(QJsonDocument(call).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (silent)
            setDelayedReply(true);
        return id;
    }
    // Also the test's sync point: every Notify line before it has been written.
    QStringList GetCapabilities()
    {
        std::fputs("sync\n", stdout);
        std::fflush(stdout);
        return { QStringLiteral("actions"), QStringLiteral("body") };
    }
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Lomvida test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test server");
    }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    uint last_ = 0;
};

int runNotificationServer(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    NotificationServer server;
    server.silent = argc > 2 && qstrcmp(argv[2], "--silent") == 0;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(objectPath, &server,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        || !bus.registerService(service)) {
        std::fputs("cannot register\n", stdout);
        return 1;
    }
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &server, [&] {
        const QByteArray line = in.readLine().trimmed();
        if (line.isEmpty() && in.atEnd()) {
            QCoreApplication::quit();
            return;
        }
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "invoke")
            emit server.ActionInvoked(words[1].toUInt(), QString::fromUtf8(words[2]));
    });
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The server as the test sees it.
class Server {
public:
    ~Server() { stop(); }
    bool start(bool silent = false)
    {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({ QStringLiteral("--notification-server") });
        if (silent)
            process_.setArguments(process_.arguments() << QStringLiteral("--silent"));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        QDeadlineTimer deadline(60000);
        while (!buffer_.contains("ready\n") && !deadline.hasExpired()
            && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 5000)));
            buffer_ += process_.readAllStandardOutput();
        }
        if (!buffer_.contains("ready\n"))
            return false;
        buffer_.remove(0, buffer_.indexOf("ready\n") + 6);
        return true;
    }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    // Every Notify call so far: a call of its own through the bus comes back after all
    // calls made before it.
    QList<QJsonObject> calls()
    {
        if (process_.state() == QProcess::NotRunning)
            return calls_;
        const QDBusMessage reply
            = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(service, objectPath,
                                                     service, QStringLiteral("GetCapabilities")),
                QDBus::Block, 60000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls_;
        QDeadlineTimer deadline(60000);
        bool synced = false;
        while (!synced && !deadline.hasExpired()) {
            buffer_ += process_.readAllStandardOutput();
            while (buffer_.contains('\n')) {
                const int end = int(buffer_.indexOf('\n'));
                const QByteArray line = buffer_.left(end);
                buffer_.remove(0, end + 1);
                if (line == "sync")
                    synced = true;
                else
                    calls_.append(QJsonDocument::fromJson(line).object());
            }
            if (!synced)
                process_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 5000)));
        }
        return calls_;
    }
    QStringList summaries()
    {
        QStringList list;
        for (const QJsonObject& call : calls())
            list.append(call.value("summary").toString());
        return list;
    }
    void invoke(int id, const QString& key)
    {
        process_.write(QStringLiteral("invoke %1 %2\n").arg(id).arg(key).toUtf8());
        process_.waitForBytesWritten(30000);
    }

private:
    QProcess process_;
    QByteArray buffer_;
    QList<QJsonObject> calls_;
};

namespace {
const QString user = QStringLiteral("Jana.da3");

// Jana: night shifts (kind 3) on the odd days of the year 2027 and free days between,
// "Lékař" and a regular appointment on 2.4., vacation 5.4. to 9.4., all in the shift calendar.
void writeJana(RunningProgram& program)
{
    program.writeUser(QStringLiteral("Jana"), [](UserRecord& r) {
        setShiftCycle(r, { 3, 5 });
        r.CycleStartIndex = 1; // 1.1.2027 is cycle day 1
        r.CycleYear.set(QStringLiteral("2027"));
        r.LastViewMode = 1;
        r.ShiftNames[3].set(QStringLiteral("Noční"));
        r.ShiftHours[3].set(QStringLiteral("8"));
        r.IrregularSetNames[0].set(QStringLiteral("Lékař"));
        r.IrregularDates[1 * 2 + 0].set(QStringLiteral("2.4."));
        r.RegularDates[4 * 2 + 1].set(QStringLiteral("2.4.2027"));
        r.VacationDates[1 * 2 + 1].set(QStringLiteral("5.4."));
        r.VacationDates[2 * 2 + 1].set(QStringLiteral("9.4."));
    });
}

QDateTime at(int day, int month, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute));
}

// Reminders on as the window stores them, switched on at `since`.
void switchOn(Database& database, ReminderSettings settings, const QDateTime& since)
{
    settings.since = since;
    QVERIFY(database.setUserSettings(user, settings.stored()));
}

bool nameOnBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(service);
}
}

class TestReminders : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: dbus-run-session is missing.");
        // A server of the test before stopped: its name must be gone from the bus.
        QTRY_VERIFY_WITH_TIMEOUT(!nameOnBus(), 30000);
    }

    // Which events a day brings, and when: each case over a fixed clock, with the
    // server recording the Notify calls.
    void notifiesDueEvents_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("times"); // the night shift's start; empty: none
        QTest::addColumn<QDateTime>("since");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("summaries");
        QTest::addColumn<QDateTime>("nextDue");

        // 26.3.2027 is a night shift (the 85th day), 27.3. free, 28.3. a night shift.
        row("night shift, timed: three hours before", QStringLiteral("shifts"),
            QStringLiteral("22:00"), at(26, 3, 12), at(26, 3, 19),
            QStringList { QStringLiteral("Noční – dnes, pátek 26.3.2027 od 22:00") },
            at(28, 3, 19));
        row("night shift without a time: the evening before", QStringLiteral("shifts"), QString(),
            at(25, 3, 12), at(25, 3, 20),
            QStringList { QStringLiteral("Noční – zítra, pátek 26.3.2027") }, at(27, 3, 20));
        row("not yet due", QStringLiteral("shifts"), QStringLiteral("22:00"), at(26, 3, 12),
            at(26, 3, 18, 59), QStringList(), at(26, 3, 19));
        row("changed day: a free day worked", QStringLiteral("changed"), QString(), at(26, 3, 12),
            at(26, 3, 20), QStringList { QStringLiteral("První směna – zítra, sobota 27.3.2027") },
            at(27, 3, 20));
        row("irregular appointment, the day before", QStringLiteral("irregular"), QString(),
            at(31, 3, 12), at(1, 4, 8),
            QStringList { QStringLiteral("Lékař – zítra, pátek 2.4.2027") }, at(2, 4, 8));
        row("irregular appointment, on the day", QStringLiteral("irregular"), QString(),
            at(1, 4, 12), at(2, 4, 8),
            QStringList { QStringLiteral("Lékař – dnes, pátek 2.4.2027") }, QDateTime());
        row("regular appointment, the day before", QStringLiteral("regular"), QString(),
            at(31, 3, 12), at(1, 4, 18),
            QStringList { QStringLiteral("Pravidelný termín – zítra, pátek 2.4.2027") },
            QDateTime());
        row("vacation start, the day before", QStringLiteral("vacation"), QString(), at(3, 4, 12),
            at(4, 4, 18), QStringList { QStringLiteral("Dovolená – zítra, pondělí 5.4.2027") },
            QDateTime());
    }
    void notifiesDueEvents()
    {
        QFETCH(QString, what);
        QFETCH(QString, times);
        QFETCH(QDateTime, since);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, summaries);
        QFETCH(QDateTime, nextDue);

        Server server;
        QVERIFY(server.start());
        RunningProgram program(now.date());
        program.desktopNotifications = true;
        program.test.clock.set(now);
        writeJana(program);
        program.start();
        Database& database = program.session().database;
        ReminderSettings settings;
        settings.shifts = what == QLatin1String("shifts") || what == QLatin1String("changed");
        settings.irregular = what == QLatin1String("irregular");
        settings.regular = what == QLatin1String("regular");
        settings.vacation = what == QLatin1String("vacation");
        settings.shiftLeadMinutes = 180;
        switchOn(database, settings, since);
        if (!times.isEmpty()) {
            ShiftTimes shiftTimes;
            shiftTimes.start[2] = shiftTimeOf(times);
            QVERIFY(storeShiftTimes(database, user, shiftTimes).isEmpty());
        }
        if (what == QLatin1String("changed")) {
            // 26.3. worked as a free day, 27.3. (free by the plan) as a first shift.
            QVERIFY(database.setDayChange(user, { QDate(2027, 3, 26), 5, QString() }));
            QVERIFY(
                database.setDayChange(user, { QDate(2027, 3, 27), 1, QStringLiteral("výměna") }));
        }

        ReminderScheduler& scheduler = *program.app->reminders();
        scheduler.check();
        QCOMPARE(server.summaries(), summaries);
        for (const QJsonObject& call : server.calls()) {
            QCOMPARE(call.value("app").toString(), QStringLiteral("Lomvida"));
            QCOMPARE(call.value("icon").toString(), QStringLiteral("cz.lomvida.Lomvida"));
            QCOMPARE(call.value("desktopEntry").toString(), QStringLiteral("cz.lomvida.Lomvida"));
            QCOMPARE(call.value("actions").toArray(),
                QJsonArray({ QStringLiteral("default"), QStringLiteral("Otevřít") }));
            QVERIFY(call.value("body").toString().startsWith(QStringLiteral("Jana: ")));
            if (what == QLatin1String("changed"))
                QCOMPARE(call.value("body").toString(),
                    QStringLiteral("Jana: První směna\nZměna směny: výměna"));
            if (!times.isEmpty())
                QCOMPARE(call.value("body").toString(),
                    QStringLiteral("Jana: Noční od 22:00 do 06:00 (27.3.)"));
        }
        // The one timer waits for the next reminder (never longer than its longest wait).
        QCOMPARE(scheduler.nextDue(), nextDue);
        QVERIFY(scheduler.timer()->isActive());
        const qint64 wait = nextDue.isValid() ? now.msecsTo(nextDue) : qint64(1) << 40;
        QCOMPARE(scheduler.timer()->interval(),
            int(std::min<qint64>(wait, ReminderScheduler::longestWaitMs)));
        // Sent once: checking again sends nothing more.
        scheduler.check();
        QCOMPARE(server.summaries(), summaries);
    }

    // The timer fires at the reminder's time; a restart, a clock set back and the timer
    // firing again send nothing twice.
    void sentOnceAcrossRestartsAndClockChanges()
    {
        Server server;
        QVERIFY(server.start());
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        program.test.clock.set(at(26, 3, 12));
        writeJana(program);
        program.start();
        ReminderSettings settings;
        settings.shifts = true;
        settings.shiftLeadMinutes = 180;
        switchOn(program.session().database, settings, at(26, 3, 12));
        ShiftTimes times;
        times.start[2] = QTime(22, 0);
        QVERIFY(storeShiftTimes(program.session().database, user, times).isEmpty());
        program.app->reminders()->check();
        QCOMPARE(server.summaries(), QStringList());

        program.test.clock.set(at(26, 3, 19));
        QVERIFY(RunningProgram::fire(program.app->reminders()->timer()));
        const QStringList once { QStringLiteral("Noční – dnes, pátek 26.3.2027 od 22:00") };
        QCOMPARE(server.summaries(), once);

        // A restart an hour later.
        program.app.reset();
        program.test.clock.set(at(26, 3, 20));
        program.start();
        QCOMPARE(server.summaries(), once);
        // The clock set back before the reminder's time and forward again.
        program.test.clock.set(at(26, 3, 18));
        program.app->reminders()->check();
        QCOMPARE(program.app->reminders()->nextDue(), at(28, 3, 19));
        program.test.clock.set(at(26, 3, 19, 30));
        QVERIFY(RunningProgram::fire(program.app->reminders()->timer()));
        QCOMPARE(server.summaries(), once);
        QCOMPARE(program.session().database.remindersSent(user),
            QSet<QString> { QStringLiteral("shift:2027-03-26:3") });
    }

    // A machine that slept past a reminder sends it when it wakes, marked late; several
    // missed ones (a start after days) come as one summary.
    void lateAndCaughtUp()
    {
        Server server;
        QVERIFY(server.start());
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        program.test.clock.set(at(26, 3, 21));
        writeJana(program);
        ReminderSettings settings;
        settings.shifts = true;
        settings.shiftLeadMinutes = 180;
        ShiftTimes times;
        times.start[2] = QTime(22, 0);
        {
            Database database;
            QVERIFY(database.open(program.test.dataFolder()).isEmpty());
            switchOn(database, settings, at(26, 3, 12));
            QVERIFY(storeShiftTimes(database, user, times).isEmpty());
        }
        // Woken at 21:00, an hour before the shift: sent at once, marked late.
        program.start();
        QCOMPARE(server.summaries(),
            QStringList { QStringLiteral("Opožděně: Noční – dnes, pátek 26.3.2027 od 22:00") });

        // Off for a week: the three shifts 28.3. to 1.4. and the appointment twice come as
        // one summary; the shift of 3.4. is still ahead.
        QVERIFY(program.session().database.setUserSettings(
            user, { { QStringLiteral("reminders.irregular"), QStringLiteral("1") } }));
        program.app.reset();
        program.test.clock.set(at(3, 4, 12));
        program.start();
        const QStringList summaries = server.summaries();
        QCOMPARE(summaries.size(), 2);
        QCOMPARE(summaries.at(1), QStringLiteral("Zmeškané připomínky: 5"));
        const QString body = server.calls().at(1).value("body").toString();
        QCOMPARE(body,
            QStringLiteral("Jana:\nNoční – neděle 28.3.2027 od 22:00\n"
                           "Noční – úterý 30.3.2027 od 22:00\n"
                           "Lékař – pátek 2.4.2027\n"
                           "Noční – čtvrtek 1.4.2027 od 22:00\n"
                           "Lékař – pátek 2.4.2027"));
        QCOMPARE(program.app->reminders()->nextDue(), at(3, 4, 19));
        program.app->reminders()->check();
        QCOMPARE(server.summaries().size(), 2);
    }

    // Clicking a notification shows the main window at that user's day.
    void defaultActionShowsTheDay()
    {
        Server server;
        QVERIFY(server.start());
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        program.test.clock.set(at(1, 4, 8));
        writeJana(program);
        program.start();
        ReminderSettings settings;
        settings.irregular = true;
        switchOn(program.session().database, settings, at(1, 4, 7));
        program.app->reminders()->check();
        QCOMPARE(
            server.summaries(), QStringList { QStringLiteral("Lékař – zítra, pátek 2.4.2027") });
        program.window().hide();
        server.invoke(server.calls().at(0).value("id").toInt(), QStringLiteral("default"));
        QTRY_VERIFY_WITH_TIMEOUT(program.window().isVisible(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(program.window().calendarArea()->dayPanelOpen(), 30000);
        QCOMPARE(program.session().ShownYear, QStringLiteral("2027"));
    }

    // No notification service and no tray: the reminder waits in the database and comes
    // at the next start, through the service when there is one now, else in the window.
    void withoutServiceWaitsForTheNextStart_data()
    {
        QTest::addColumn<bool>("serviceAtNextStart");
        row("the service is there at the next start", true);
        row("still no service: the window says it", false);
    }
    void withoutServiceWaitsForTheNextStart()
    {
        QFETCH(bool, serviceAtNextStart);
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        program.test.clock.set(at(26, 3, 19));
        writeJana(program);
        program.start();
        ReminderSettings settings;
        settings.shifts = true;
        switchOn(program.session().database, settings, at(25, 3, 12));
        program.app->reminders()->check();
        const QList<Database::WaitingReminder> waiting
            = program.session().database.waitingReminders();
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).summary, QStringLiteral("Opožděně: Noční – dnes, pátek 26.3.2027"));
        QCOMPARE(waiting.at(0).user, user);
        // Counted as sent: a second check does not add it again.
        program.app->reminders()->check();
        QCOMPARE(program.session().database.waitingReminders().size(), 1);

        Server server;
        if (serviceAtNextStart)
            QVERIFY(server.start());
        program.app.reset();
        program.test.dialogs.clear();
        program.start();
        if (serviceAtNextStart) {
            QCOMPARE(server.summaries(),
                QStringList { QStringLiteral("Opožděně: Noční – dnes, pátek 26.3.2027") });
            QCOMPARE(program.test.dialogs.calls.size(), 0);
        } else {
            program.activate();
            QTRY_COMPARE_WITH_TIMEOUT(program.test.dialogs.calls.size(), 1, 30000);
            QCOMPARE(program.test.dialogs.calls.at(0).text,
                QStringLiteral("Připomínky, které se nepodařilo zobrazit:\n\n"
                               "Opožděně: Noční – dnes, pátek 26.3.2027\nJana: Noční"));
        }
        QCOMPARE(program.session().database.waitingReminders().size(), 0);
    }

    // A notification service that takes the call and never answers: the window goes on at
    // once (it waited 5 s per reminder), and what the service did not take waits for the next
    // start as without a service.
    void silentServiceDoesNotHoldTheWindow()
    {
        Server server;
        QVERIFY(server.start(true));
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        program.test.clock.set(at(26, 3, 19));
        writeJana(program);
        program.start();
        ReminderSettings settings;
        settings.shifts = true;
        switchOn(program.session().database, settings, at(25, 3, 12));

        // The window's own timer keeps firing while the service is asked.
        int ticks = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start();
        QElapsedTimer clock;
        clock.start();
        program.app->reminders()->check();
        const qint64 checkMs = clock.elapsed();
        QCOMPARE(server.summaries(),
            QStringList { QStringLiteral("Opožděně: Noční – dnes, pátek 26.3.2027") });
        QTRY_VERIFY(ticks >= 20);
        const qint64 ticksMs = clock.elapsed();
        qInfo("check with a silent service: %lld ms; 20 ticks of 10 ms after %lld ms", checkMs,
            ticksMs);
        QVERIFY2(checkMs < 1000, qPrintable(QString::number(checkMs)));
        QVERIFY2(ticksMs < 3000, qPrintable(QString::number(ticksMs)));
        QVERIFY(program.session().database.waitingReminders().isEmpty());
        // Counted as sent while the service is asked: another check sends nothing.
        program.app->reminders()->check();
        QCOMPARE(server.summaries().size(), 1);

        // Not taken in time: kept for the next start, as without a service.
        QTRY_COMPARE_WITH_TIMEOUT(program.session().database.waitingReminders().size(), 1, 30000);
        QCOMPARE(program.session().database.waitingReminders().at(0).summary,
            QStringLiteral("Opožděně: Noční – dnes, pátek 26.3.2027"));

        // The next start with the service still silent is not held either.
        program.app.reset();
        clock.restart();
        program.start();
        const qint64 startMs = clock.elapsed();
        qInfo("start with a kept reminder and a silent service: %lld ms", startMs);
        QVERIFY2(startMs < 3000, qPrintable(QString::number(startMs)));
        QCOMPARE(server.summaries().size(), 2);
    }

    // FormPripominky: the four check boxes with their fields, stored per user on OK,
    // refused while a field is wrong, nothing stored on Zrušit; the background option.
    void reminderWindowStoresPerUser()
    {
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        program.test.clock.set(at(26, 3, 10));
        writeJana(program);
        program.start();
        QAction* item = program.action("me_Pripominky");
        QVERIFY(item->isEnabled());

        QVERIFY(inModal([&] { item->trigger(); },
            [&](QWidget& modal) {
                QCOMPARE(modal.objectName(), QStringLiteral("FormPripominky"));
                for (int i = 1; i <= 4; ++i) {
                    QVERIFY(childOf<QCheckBox>(modal, QStringLiteral("CheckPripominka_%1").arg(i)));
                    QVERIFY(childOf<QLineEdit>(modal, QStringLiteral("TextPripominka_%1").arg(i)));
                }
                childOf<QCheckBox>(modal, "CheckPripominka_1")->setChecked(true);
                typeText(childOf<QLineEdit>(modal, "TextPripominka_1"), QStringLiteral("90"));
                childOf<QCheckBox>(modal, "CheckPripominka_2")->setChecked(true);
                auto* time = childOf<QLineEdit>(modal, "TextPripominka_2");
                typeText(time, QStringLiteral("7:3"));
                QVERIFY(!time->styleSheet().isEmpty()); // light red: not a time yet
                QTest::mouseClick(childOf<QPushButton>(modal, "ComOKPripominky"), Qt::LeftButton);
                QCOMPARE(program.test.dialogs.messageTexts(),
                    QStringList { QStringLiteral("Zadejte čas jako HH:MM, například 18:00.") });
                QVERIFY(modal.isVisible());
                typeText(time, QStringLiteral("07:30"));
                QVERIFY(time->styleSheet().isEmpty());
                childOf<QCheckBox>(modal, "CheckBehNaPozadi")->setChecked(true);
                if (!qEnvironmentVariableIsEmpty("LOMVIDA_SCREENSHOTS"))
                    modal.grab().save(qEnvironmentVariable("LOMVIDA_SCREENSHOTS")
                        + QStringLiteral("/reminders.png"));
                QTest::mouseClick(childOf<QPushButton>(modal, "ComOKPripominky"), Qt::LeftButton);
            }));
        const ReminderSettings stored = reminderSettingsOf(program.session().database, user);
        QVERIFY(stored.shifts && stored.irregular && !stored.regular && !stored.vacation);
        QCOMPARE(stored.shiftLeadMinutes, 90);
        QCOMPARE(stored.irregularAt, QTime(7, 30));
        QCOMPARE(stored.since, at(26, 3, 10));
        QCOMPARE(program.stored("Lomvida/BehNaPozadi"), QStringLiteral("True"));
        QVERIFY(program.session().settings.BehNaPozadi);
        // The next start with the autostart comes into the tray.
        program.window().action("me_Konec")->trigger();
        QVERIFY(program.test.autoStart.entries.isEmpty());
        program.session().settings.AutoStart = true;
        program.session().shutDown(0, 1);
        QCOMPARE(program.test.autoStart.entries.values(),
            QStringList { program.test.programFolder() + QStringLiteral("/lomvida --tray") });

        // Zrušit keeps what was stored.
        program.app.reset();
        program.start();
        QVERIFY(inModal([&] { program.action("me_Pripominky")->trigger(); },
            [&](QWidget& modal) {
                QVERIFY(childOf<QCheckBox>(modal, "CheckPripominka_1")->isChecked());
                QCOMPARE(
                    childOf<QLineEdit>(modal, "TextPripominka_2")->text(), QStringLiteral("07:30"));
                childOf<QCheckBox>(modal, "CheckPripominka_1")->setChecked(false);
                QTest::mouseClick(
                    childOf<QPushButton>(modal, "ComZrusitPripominky"), Qt::LeftButton);
            }));
        QVERIFY(reminderSettingsOf(program.session().database, user).shifts);
    }

    // With the option on, the window closes into the tray only where a tray is shown; the
    // tray's Konec ends the program as "&Konec" does (shut-down included).
    void trayKeepsOrEndsTheProgram()
    {
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        writeJana(program);
        program.setting("Lomvida/BehNaPozadi", "True");
        program.setting("Start", "True");
        program.start();
        BackgroundTray* tray = program.app->tray();
        QCOMPARE(
            tray->menu()->actions(), QList<QAction*>({ tray->openAction(), tray->quitAction() }));
        QCOMPARE(tray->openAction()->text(), QStringLiteral("Otevřít"));
        QCOMPARE(tray->quitAction()->text(), QStringLiteral("Konec"));
        QCOMPARE(tray->icon()->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QSignalSpy ended(&program.window(), &MainWindow::closedForGood);
        if (tray->icon()->isVisible()) {
            program.window().close();
            QVERIFY(!program.window().isVisible());
            QCOMPARE(ended.size(), 0);
            tray->openAction()->trigger();
            QVERIFY(program.window().isVisible());
        }
        program.session().ViewMode = 1 - program.session().ViewMode;
        tray->quitAction()->trigger();
        QCOMPARE(ended.size(), 1);
        QVERIFY(!program.window().isVisible());
        // As "&Konec": the calendar choice was saved and Poradi written.
        QCOMPARE(program.readUser(QStringLiteral("Jana")).LastViewMode,
            qint16(program.session().ViewMode));
        QCOMPARE(program.stored("Poradi"), QStringLiteral("0"));
    }

    // The settings are the user's: a copy takes them, a rename carries them with what was
    // sent, a delete drops them.
    void settingsFollowTheUser()
    {
        RunningProgram program(QDate(2027, 3, 26));
        program.desktopNotifications = true;
        writeJana(program);
        program.start();
        Database& database = program.session().database;
        ReminderSettings settings;
        settings.vacation = true;
        switchOn(database, settings, at(1, 3, 12));
        QVERIFY(database.markRemindersSent(
            user, { QStringLiteral("vacation:2027-04-05:day-before") }, 1));
        program.test.clock.set(at(26, 3, 9));
        QVERIFY(program.session().createUser(QStringLiteral("Eva"), true));
        QVERIFY(reminderSettingsOf(database, QStringLiteral("Eva.da3")).vacation);
        // The copy's reminders start with the copy: no pile of missed ones.
        QCOMPARE(reminderSettingsOf(database, QStringLiteral("Eva.da3")).since, at(26, 3, 9));
        QVERIFY(database.remindersSent(QStringLiteral("Eva.da3")).isEmpty());
        QVERIFY(program.session().renameUser(QStringLiteral("Jana"), QStringLiteral("Iva")));
        QVERIFY(reminderSettingsOf(database, QStringLiteral("Iva.da3")).vacation);
        QCOMPARE(database.remindersSent(QStringLiteral("Iva.da3")),
            QSet<QString> { QStringLiteral("vacation:2027-04-05:day-before") });
        QVERIFY(!reminderSettingsOf(database, user).anyOn());
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--notification-server") == 0)
        return runNotificationServer(argc, argv);
    // A session bus of the test's own: run again inside dbus-run-session.
    if (!qEnvironmentVariableIsSet("LOMVIDA_TEST_SESSION_BUS")
        && QFileInfo::exists(QStringLiteral("/usr/bin/dbus-run-session"))) {
        qputenv("LOMVIDA_TEST_SESSION_BUS", "1");
        std::vector<char*> args { const_cast<char*>("dbus-run-session"),
            const_cast<char*>("--config-file=" LOMVIDA_TEST_BUS_CONFIG), const_cast<char*>("--") };
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execv("/usr/bin/dbus-run-session", args.data());
        std::perror("dbus-run-session");
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("cz.lomvida.Lomvida"));
    TestReminders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminders.moc"
