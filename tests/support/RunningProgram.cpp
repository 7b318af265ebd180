/*
 * Runs the whole program on the doubles of a TestPlatform. The constructor makes the Data folder,
 * and start() builds App on the test platform and runs Main(). The remaining members reach into
 * the main window, the session or the stored settings. Every member that goes through window() or
 * session() dereferences `app`, so start() must come first.
 */
#include "support/RunningProgram.h"

#include "core/Session.h"
#include "platform/Files.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingsWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

RunningProgram::RunningProgram(QDate today)
    : test(today)
{
    // mkpath also makes missing parents and succeeds when the folder is already there.
    QDir().mkpath(test.dataFolder());
}

RunningProgram::~RunningProgram() = default;

void RunningProgram::start(bool splash)
{
    StartOptions options;
    options.showSplash = splash;
    options.settingsWindow
        = [](Session& session, QWidget* parent) { return SettingsWindow::run(session, parent); };
    if (!desktopNotifications)
        options.makeNotifier = [] { return std::make_unique<RecordingNotifier>(); };
    app = std::make_unique<App>(test.platform(), options);
    app->Main();
}

void RunningProgram::writeUser(const QString& name, const std::function<void(UserRecord&)>& edit)
{
    UserRecord record;
    ApplyNewUserDefaults(record, test.clock.today().year());
    record.CzechHolidays = -1;
    if (edit)
        edit(record);
    // Set after `edit`, so every written record is marked initialized whatever the edit did.
    record.Initialized = -1;
    // QVERIFY returns from this void function when the write fails, failing the test.
    QVERIFY(Files::write(test.userFile(name), encodeUserRecord(record)));
}

UserRecord RunningProgram::readUser(const QString& name) const
{
    return decodeUserRecord(Files::read(test.userFile(name)));
}

MainWindow& RunningProgram::window()
{
    return *app->mainWindow();
}

Session& RunningProgram::session()
{
    return app->session();
}

QAction* RunningProgram::action(const char* key)
{
    return window().action(QString::fromUtf8(key));
}

void RunningProgram::openMenu(const char* name)
{
    // Emitting aboutToShow runs whatever fills the menu without showing it on screen.
    emit window().menu(QString::fromUtf8(name))->aboutToShow();
}

void RunningProgram::setting(const char* key, const char* value)
{
    test.settings.values.insert(QString::fromUtf8(key), QString::fromUtf8(value));
}

QString RunningProgram::stored(const char* key) const
{
    return test.settings.values.value(QString::fromUtf8(key));
}

QString RunningProgram::selected()
{
    return window().userList()->currentText().trimmed();
}

void RunningProgram::activate()
{
    QEvent event(QEvent::WindowActivate);
    // sendEvent is synchronous, so the window's activation handling has finished when this
    // returns.
    QCoreApplication::sendEvent(&window(), &event);
}

bool RunningProgram::fire(QTimer* timer)
{
    // Invokes the signal by name, so connected slots run now whether or not the timer is active.
    return QMetaObject::invokeMethod(timer, "timeout");
}
