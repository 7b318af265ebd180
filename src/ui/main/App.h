#pragma once

#include "platform/Notifier.h"
#include "ui/main/MainWindow.h"

#include <QPalette>

#include <functional>
#include <memory>

class BackgroundTray;
class HeldName;
class Notifier;
class ReminderScheduler;
class Session;
class Splash;
struct Platform;

struct StartOptions {
    // False shows the main window at once instead of the splash (benchmarks, tests).
    bool showSplash = true;
    MainWindow::SettingsWindow settingsWindow;
    // Close the main window (the normal way, with its shut-down) once it has been drawn.
    bool quitWhenDrawn = false;
    // "--tray" (the autostart with "BehNaPozadi" on): only the tray icon, no window, where
    // the desktop has a tray.
    bool startInTray = false;
    // The notifications' way out; empty: the desktop's notification service.
    std::function<std::unique_ptr<Notifier>()> makeNotifier {};
    // Where pictures drawn at one start are kept for the next (the splash); empty: none.
    QString cacheFolder = {};
};

// The program's start: settings, data folder, user list, main window and splash.
class App {
public:
    App(Platform& platform, StartOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Main: everything up to the visible splash (or main window). False when another window
    // of this account runs on the same data folder: it was asked to come to the front (a
    // start into the tray asks nothing), and this start ends.
    bool Main();

    Session& session() { return *session_; }
    MainWindow* mainWindow() const { return mainWindow_.get(); }
    Splash* splash() const { return splash_.get(); }
    Notifier* notifier() const { return notifier_.get(); }
    ReminderScheduler* reminders() const { return reminders_.get(); }
    BackgroundTray* tray() const { return tray_; }

private:
    Platform& platform_;
    StartOptions options_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<Splash> splash_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<ReminderScheduler> reminders_;
    BackgroundTray* tray_ = nullptr; // owned by the main window
    // One window per data folder: held while this one runs.
    std::unique_ptr<HeldName> instance_;
    bool holdDataFolder();
    void comeForward(const QByteArray& message);
    // Reminders kept from an earlier run that nothing could show: shown in the window.
    void showUndelivered(const QList<Notification>& waiting);
};

// The program's windows are light whatever the desktop theme: a complete light palette
// on a style that paints with it, set at start.
QPalette lightPalette();
void useLightLook();

// Builds the program on the platform and runs the event loop; the exit code.
int runLomvida(Platform& platform, const StartOptions& options = {});
