/*
 * A child of the main window that owns the tray icon and its menu. The icon's visibility follows
 * the BehNaPozadi setting and the desktop's tray, set at construction and again on each change of
 * that setting. Otevřít, a click or a double click bring the window forward; Konec goes through
 * the window's own me_Konec action.
 */
#include "ui/main/BackgroundTray.h"

#include "core/Session.h"
#include "ui/aux/Artwork.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

BackgroundTray::BackgroundTray(MainWindow& window, Session& session)
    : QObject(&window)
    , window_(window)
    , session_(session)
    , menu_(new QMenu)
    , icon_(new QSystemTrayIcon(programIcon(), this))
{
    menu_->setObjectName(QStringLiteral("trayMenu"));
    open_ = menu_->addAction(QStringLiteral("Otevřít"));
    open_->setObjectName(QStringLiteral("trayOtevrit"));
    quit_ = menu_->addAction(QStringLiteral("Konec"));
    quit_->setObjectName(QStringLiteral("trayKonec"));
    connect(open_, &QAction::triggered, this, &BackgroundTray::openWindow);
    // As the menu's "&Konec": the view choice is saved, then the window closes for good.
    connect(quit_, &QAction::triggered, this, [this] {
        // Without that action in the window, Konec does nothing.
        if (QAction* konec = window_.action(QStringLiteral("me_Konec")))
            konec->trigger();
    });
    icon_->setObjectName(QStringLiteral("trayIcon"));
    icon_->setToolTip(QStringLiteral("Lomvida"));
    icon_->setContextMenu(menu_);
    connect(
        icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                openWindow();
        });
    connect(&session_.settingsChanges, &SettingsChanges::changed, this, [this](const QString& key) {
        if (key == QLatin1String("BehNaPozadi"))
            update();
    });
    window_.setBackgroundTray(icon_);
    update();
}

BackgroundTray::~BackgroundTray()
{
    delete menu_;
}

void BackgroundTray::update()
{
    icon_->setVisible(session_.settings.BehNaPozadi && QSystemTrayIcon::isSystemTrayAvailable());
}

void BackgroundTray::openWindow()
{
    // showNormal first restores a hidden or minimized window; raise and activateWindow then ask to
    // bring it forward, which the desktop may refuse.
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}
