#include "platform/AutoStart.h"
#include "platform/Clock.h"
#include "platform/DateSetter.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "ui/main/App.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lomvida"));

    SystemClock clock;
    QtSettingsStore settings;
    QtDialogs dialogs;
    QtDesktop desktop;
    XdgAutoStart autoStart;
    SystemDateSetter dateSetter;
    Platform platform { clock, settings, dialogs, desktop, autoStart, dateSetter,
        QApplication::applicationDirPath() };
    return runLomvida(platform);
}
