#include "ui/main/App.h"

#include "core/Session.h"
#include "exchange/KeptCalendarFile.h"
#include "ui/aux/Help.h"
#include "ui/aux/Splash.h"
#include "ui/main/UserCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QStyleFactory>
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
    mainWindow_.reset();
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

void App::Main()
{
    useLightLook();
    session_->startUp();

    mainWindow_ = std::make_unique<MainWindow>(*session_);
    mainWindow_->setSettingsWindow(options_.settingsWindow);
    Help::attach(mainWindow_.get(), platform_.programFolder, platform_.desktop);
    mainWindow_->users()->FillUserList();
    mainWindow_->users()->selectPosition(session_->startPosition(mainWindow_->userList()->count()));
    // The calendar files kept current hold this year and the next: a new year rewrites them.
    session_->announceYearTurn();
    mainWindow_->keptCalendarFile()->refreshStale();
    if (options_.quitWhenDrawn)
        new CloseWhenDrawn(mainWindow_.get());

    if (!options_.showSplash) {
        mainWindow_->show();
        return;
    }
    splash_ = std::make_unique<Splash>(mainWindow_.get());
    // The main window's activation unloads the splash.
    QObject::connect(mainWindow_.get(), &MainWindow::activated, splash_.get(), &QWidget::close);
    splash_->show();
}

int runLomvida(Platform& platform, const StartOptions& options)
{
    App app(platform, options);
    app.Main();
    return QApplication::exec();
}
