#pragma once

#include "ui/main/MainWindow.h"

#include <QPalette>

#include <memory>

class Session;
class Splash;
struct Platform;

struct StartOptions {
    // False shows the main window at once instead of the splash (benchmarks, tests).
    bool showSplash = true;
    MainWindow::SettingsWindow settingsWindow;
    // Close the main window (the normal way, with its shut-down) once it has been drawn.
    bool quitWhenDrawn = false;
};

// The program's start: settings, data folder, user list, main window and splash.
class App {
public:
    App(Platform& platform, StartOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Main: everything up to the visible splash (or main window).
    void Main();

    Session& session() { return *session_; }
    MainWindow* mainWindow() const { return mainWindow_.get(); }
    Splash* splash() const { return splash_.get(); }

private:
    Platform& platform_;
    StartOptions options_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<Splash> splash_;
};

// The program's windows are light whatever the desktop theme: a complete light palette
// on a style that paints with it, set at start.
QPalette lightPalette();
void useLightLook();

// Builds the program on the platform and runs the event loop; the exit code.
int runLomvida(Platform& platform, const StartOptions& options = {});
