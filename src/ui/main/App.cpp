#include "ui/main/App.h"

#include "core/CalendarWatch.h"
#include "core/Session.h"
#include "exchange/KeptCalendarFile.h"
#include "exchange/ReminderScheduler.h"
#include "platform/HeldName.h"
#include "platform/Platform.h"
#include "platform/gui/DesktopNotifier.h"
#include "platform/gui/Dialogs.h"
#include "ui/aux/Help.h"
#include "ui/aux/Splash.h"
#include "ui/main/BackgroundTray.h"
#include "ui/main/NewsPanel.h"
#include "ui/main/UserCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

namespace {
// Closes the watched window after its first paint has been delivered.
class CloseWhenDrawn final : public QObject {
public:
    explicit CloseWhenDrawn(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, window_, [w = window_] {
                std::fputs("Lomvida: main window drawn\n", stdout);
                std::fflush(stdout);
                w->close();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool done_ = false;
};
}

App::App(Platform& platform, StartOptions options)
    : platform_(platform)
    , options_(std::move(options))
    , session_(std::make_unique<Session>(platform))
{
}

App::~App()
{
    // The splash refers to the main window; it goes first.
    splash_.reset();
    reminders_.reset();
    mainWindow_.reset();
    notifier_.reset();
}

QPalette lightPalette()
{
    // Fusion's own palette is light and complete (every role, every colour group), and it
    // does not come from the desktop.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0x70, 0x70, 0x70));
    return palette;
}

void useLightLook()
{
    // A style that paints with the palette, whatever the desktop's theme would choose.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = lightPalette();
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}

bool App::Main()
{
    useLightLook();
    session_->beginStartUp();
    if (!holdDataFolder())
        return false;
    session_->finishStartUp();

    mainWindow_ = std::make_unique<MainWindow>(*session_);
    mainWindow_->setSettingsWindow(options_.settingsWindow);
    mainWindow_->newsPanel()->setPictureFolder(options_.cacheFolder);
    Help::attach(mainWindow_.get(), platform_.programFolder, platform_.desktop);
    mainWindow_->users()->FillUserList();
    mainWindow_->users()->selectPosition(session_->startPosition(mainWindow_->userList()->count()));
    // The calendar files kept current hold this year and the next: a new year rewrites them.
    session_->announceYearTurn();
    mainWindow_->keptCalendarFile()->refreshStale();
    if (options_.quitWhenDrawn)
        new CloseWhenDrawn(mainWindow_.get());

    // Reminders: the desktop's notifications, the tray as the fallback and for running on
    // after the window is closed.
    notifier_
        = options_.makeNotifier ? options_.makeNotifier() : std::make_unique<DesktopNotifier>();
    tray_ = new BackgroundTray(*mainWindow_, *session_);
    if (auto* desktop = qobject_cast<DesktopNotifier*>(notifier_.get()))
        desktop->setTrayIcon(tray_->icon());
    reminders_ = std::make_unique<ReminderScheduler>(*session_, *notifier_);
    MainWindow* window = mainWindow_.get();
    QObject::connect(notifier_.get(), &Notifier::activated, window,
        [this, window](const QString& user, QDate day) {
            if (splash_)
                splash_->close();
            tray_->openWindow();
            window->showUserDay(user, day);
        });
    QObject::connect(
        window, &MainWindow::remindersChanged, reminders_.get(), &ReminderScheduler::check);
    // A changed calendar (shift times, day changes, a saved record) may move what is due.
    QObject::connect(&session_->calendarWatch, &CalendarWatch::calendarChanged, reminders_.get(),
        &ReminderScheduler::check);
    // With the tray the last window closing does not end the program; its shut-down does.
    QApplication::setQuitOnLastWindowClosed(!session_->settings.BehNaPozadi);
    QObject::connect(
        &session_->settingsChanges, &SettingsChanges::changed, window, [this](const QString& key) {
            if (key == QLatin1String("BehNaPozadi"))
                QApplication::setQuitOnLastWindowClosed(!session_->settings.BehNaPozadi);
        });
    QObject::connect(window, &MainWindow::closedForGood, window, [] {
        if (!QApplication::quitOnLastWindowClosed())
            QCoreApplication::quit();
    });
    // Kept reminders that nothing could show: in the window, once it is there to carry them.
    QObject::connect(reminders_.get(), &ReminderScheduler::undelivered, window,
        [this, window](const QList<Notification>& undelivered) {
            if ((options_.startInTray && tray_->icon()->isVisible() && !window->isVisible())
                || window->isActiveWindow()) {
                showUndelivered(undelivered);
                return;
            }
            auto shown = std::make_shared<QMetaObject::Connection>();
            *shown = QObject::connect(
                window, &MainWindow::activated, window,
                [this, shown, undelivered] {
                    QObject::disconnect(*shown);
                    showUndelivered(undelivered);
                },
                Qt::QueuedConnection);
        });
    reminders_->deliverWaiting();
    reminders_->check();

    if (options_.startInTray && tray_->icon()->isVisible())
        return true;

    if (!options_.showSplash) {
        mainWindow_->show();
        return true;
    }
    splash_ = std::make_unique<Splash>(mainWindow_.get());
    splash_->setPictureFolder(options_.cacheFolder);
    // The main window's activation unloads the splash.
    QObject::connect(mainWindow_.get(), &MainWindow::activated, splash_.get(), &QWidget::close);
    splash_->show();
    return true;
}

bool App::holdDataFolder()
{
    const QByteArray name = HeldName::nameFor(QStringLiteral("okno"), session_->store.dataFolder());
    instance_ = std::make_unique<HeldName>(name);
    for (int round = 0; round < 2; ++round) {
        if (instance_->tryHold()) {
            QObject::connect(instance_.get(), &HeldName::messageReceived, instance_.get(),
                [this](const QByteArray& message) { comeForward(message); });
            return true;
        }
        // The tray start of the next log-on finds the program already there: nothing to do.
        if (options_.startInTray)
            return false;
        // A desktop that lets another process raise a window wants the token of this start.
        QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
        if (token.isEmpty())
            token = qgetenv("DESKTOP_STARTUP_ID");
        if (HeldName::send(name, "activate " + token.left(512)))
            return false;
    }
    // A holder that does not answer: a second window would write over its data.
    platform_.dialogs.message(nullptr,
        QStringLiteral("Program Lomvida s těmito daty už běží, ale neodpovídá.\n"
                       "Zkuste ho spustit znovu za chvíli."),
        MessageIcon::Exclamation);
    return false;
}

void App::comeForward(const QByteArray& message)
{
    if (!message.startsWith("activate") || !mainWindow_)
        return;
    const QByteArray token = message.mid(9).trimmed();
    bool plain = !token.isEmpty();
    for (const char c : token)
        plain = plain && c > ' ' && c < 127;
    // Qt's Wayland window asks the compositor with the token it finds here.
    if (plain)
        qputenv("XDG_ACTIVATION_TOKEN", token);
    tray_->openWindow();
    // Where the desktop does not let the window come forward, it asks for attention.
    QPointer<MainWindow> window = mainWindow_.get();
    QTimer::singleShot(1000, window, [window] {
        if (window && window->isVisible() && !window->isActiveWindow())
            QApplication::alert(window);
    });
}

void App::showUndelivered(const QList<Notification>& waiting)
{
    if (waiting.isEmpty())
        return;
    QStringList lines;
    for (const Notification& n : waiting)
        lines.append(n.summary + (n.body.isEmpty() ? QString() : QStringLiteral("\n") + n.body));
    platform_.dialogs.message(mainWindow_.get(),
        QStringLiteral("Připomínky, které se nepodařilo zobrazit:\n\n")
            + lines.join(QStringLiteral("\n\n")),
        MessageIcon::Information);
}

int runLomvida(Platform& platform, const StartOptions& options)
{
    App app(platform, options);
    if (!app.Main())
        return 0;
    return QApplication::exec();
}
