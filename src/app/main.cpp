#include "platform/AutoStart.h"
#include "platform/Clock.h"
#include "platform/DateSetter.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Installation.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "ui/main/App.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(Installation::applicationName);
    QApplication::setDesktopFileName(Installation::applicationId);
    // The installed theme icon, else the copy built in; a missing icon is no obstacle.
    QIcon builtIn;
    builtIn.addFile(QStringLiteral(":/icons/lomvida-32.png"));
    builtIn.addFile(QStringLiteral(":/icons/lomvida-256.png"));
    QApplication::setWindowIcon(QIcon::fromTheme(Installation::applicationId, builtIn));

    SystemClock clock;
    QtSettingsStore settings;
    QtDialogs dialogs;
    QtDesktop desktop;
    XdgAutoStart autoStart;
    SystemDateSetter dateSetter;
    Platform platform { clock, settings, dialogs, desktop, autoStart, dateSetter,
        QApplication::applicationDirPath() };
    platform.installed = Installation::isInstalled(platform.programFolder);

    StartOptions options;
    // For the package check: start, draw the main window once, end the normal way.
    options.quitWhenDrawn = qEnvironmentVariableIsSet("LOMVIDA_QUIT_WHEN_DRAWN");
    return runLomvida(platform, options);
}
