#pragma once

#include <QObject>

class MainWindow;
class QAction;
class QMenu;
class QSystemTrayIcon;
class Session;

// The program in the system tray while "Po zavření okna běžet na pozadí" is on: closing the
// window hides it there, Otevřít brings it back, Konec ends the program as "&Konec" does.
class BackgroundTray : public QObject {
    Q_OBJECT
public:
    BackgroundTray(MainWindow& window, Session& session);
    ~BackgroundTray() override;

    QSystemTrayIcon* icon() const { return icon_; }
    QMenu* menu() const { return menu_; }
    QAction* openAction() const { return open_; }
    QAction* quitAction() const { return quit_; }
    // The icon is shown while the option is on and the desktop has a tray.
    void update();
    // Shows the main window again, in front.
    void openWindow();

private:
    MainWindow& window_;
    Session& session_;
    QMenu* menu_;
    QSystemTrayIcon* icon_;
    QAction* open_;
    QAction* quit_;
};
