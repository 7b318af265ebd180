#include "core/CommandLine.h"
#include "exchange/CalDavPublishing.h"
#include "exchange/IcsCommand.h"
#include "platform/AutoStart.h"
#include "platform/Clock.h"
#include "platform/DateSetter.h"
#include "platform/Installation.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Printing.h"
#include "ui/common/PaintedIcon.h"
#include "ui/common/Translation.h"
#include "ui/main/App.h"
#include "ui/main/PdfCommand.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

#include <memory>

namespace {
// The real services, built after the application object.
struct SystemServices {
    SystemServices() { platform.installed = Installation::isInstalled(platform.programFolder); }

    SystemClock clock;
    FileSettingsStore settings;
    QtDialogs dialogs;
    QtDesktop desktop;
    XdgAutoStart autoStart;
    SystemDateSetter dateSetter;
    QtPrinting printing { dialogs };
    Platform platform { clock, settings, dialogs, desktop, autoStart, dateSetter, printing,
        QCoreApplication::applicationDirPath() };
};

// A command's standard error carries its own Czech lines only: what Qt would say there
// (a missing runtime folder, a network warning) is not the user's business. Only a fatal
// error, which ends the program, is still told.
void commandMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        printErrorLine(message);
}

// A command of the command line does its work without a window; the exit status.
int runCommand(const CommandLine& commandLine, Platform& platform)
{
    if (commandLine.command() == QLatin1String("ics"))
        return runIcsCommand(platform, commandLine);
    if (commandLine.command() == QStringLiteral("pdf"))
        return runPdfCommand(commandLine, platform);
    if (commandLine.command() == QLatin1String("caldav"))
        return runCalDavCommand(platform, commandLine);
    printErrorLine(QStringLiteral("Neznámý příkaz %1.").arg(commandLine.command()));
    return 1;
}
}

int main(int argc, char* argv[])
{
    const CommandLine commandLine(CommandLine::argumentsOf(argc, argv));
    if (commandLine.helpRequested()) {
        printToStdout(CommandLine::helpText());
        return 0;
    }
    if (!commandLine.error().isEmpty()) {
        printErrorLine(commandLine.error());
        return 1;
    }
    if (!commandLine.command().isEmpty()) {
        qInstallMessageHandler(commandMessages);
        // No window, so no display is needed. A page needs fonts, so a command that paints
        // runs on the offscreen platform unless another one is asked for.
        std::unique_ptr<QCoreApplication> application;
        if (commandLine.command() == QStringLiteral("pdf")) {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            application = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(Installation::applicationName);
        SystemServices services;
        // The export goes on with the defaults; the user hears why they were used.
        if (!services.settings.problem().isEmpty())
            printErrorLine(services.settings.problem());
        return runCommand(commandLine, services.platform);
    }

    QApplication application(argc, argv);
    // What Qt left in argv after taking its own options must be the program's.
    const QString unknown = CommandLine::windowStartError(CommandLine::argumentsOf(argc, argv));
    if (!unknown.isEmpty()) {
        printToStderr(unknown + QLatin1Char('\n'));
        return 1;
    }
    QApplication::setApplicationName(Installation::applicationName);
    QApplication::setDesktopFileName(Installation::applicationId);
    // Standard dialogs and context menus in Czech; without the translation, Qt's English.
    installCzechQtTranslation(application);
    // The installed theme icon, else the copy built in; a missing icon is no obstacle.
    const QIcon builtIn = fileIcon({ { QStringLiteral(":/icons/lomvida-32.png"), QSize(32, 32) },
        { QStringLiteral(":/icons/lomvida-256.png"), QSize(256, 256) } });
    QApplication::setWindowIcon(QIcon::fromTheme(Installation::applicationId, builtIn));

    SystemServices services;

    StartOptions options;
    // For the package check: start, draw the main window once, end the normal way.
    options.quitWhenDrawn = qEnvironmentVariableIsSet("LOMVIDA_QUIT_WHEN_DRAWN");
    options.startInTray = commandLine.isSet(QStringLiteral("tray"));
    options.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    options.settingsWindow
        = [](Session& session, QWidget* parent) { return SettingsWindow::run(session, parent); };
    return runLomvida(services.platform, options);
}
