#pragma once

#include "core/UserRecord.h"
#include "support/TestPlatform.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class App;
class MainWindow;
class QAction;
class QTimer;
class Session;

// The whole program on test doubles, with an existing (empty) Data folder.
class RunningProgram {
public:
    explicit RunningProgram(QDate today = QDate(2024, 5, 15));
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts the program; without `splash` the main window comes at once.
    void start(bool splash = false);
    // A saved user with the defaults of a new user of today's year, changed by `edit`.
    void writeUser(const QString& name, const std::function<void(UserRecord&)>& edit = {});
    UserRecord readUser(const QString& name) const;

    MainWindow& window();
    Session& session();
    QAction* action(const char* key);
    void openMenu(const char* name);
    // Settings as they are stored.
    void setting(const char* key, const char* value);
    QString stored(const char* key) const;
    // The user chosen in the list, trimmed.
    QString selected();
    // The main window as if it had just come to the front.
    void activate();

    // Runs the timer's timeout now.
    static bool fire(QTimer* timer);

    TestPlatform test;
    std::unique_ptr<App> app;
    // Reminders go to the desktop's notification service only when a test asks for it
    // (with a bus of its own); otherwise to a RecordingNotifier, never to the desktop of
    // whoever runs the tests.
    bool desktopNotifications = false;
};
