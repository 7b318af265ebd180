#pragma once

#include "platform/Notifier.h"

#include <QDBusMessage>
#include <QHash>
#include <QPointer>

class QSystemTrayIcon;

// Notifications through the desktop's own service, org.freedesktop.Notifications on the
// session bus; where none is there, the tray icon's message; else Nowhere.
class DesktopNotifier final : public Notifier {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);

    // Waits for the service's answer (up to its timeout).
    Channel notify(const Notification& notification) override;
    // Asks the service and goes on; a service that does not answer in time counts as none.
    void notifyLater(const Notification& notification, QObject* context,
        std::function<void(Channel)> done) override;
    void finishPending() override;
    void watchWakeUps() override;
    // The tray icon whose message is the fallback (none: no fallback).
    void setTrayIcon(QSystemTrayIcon* icon);

    static const QString service;
    static const QString path;

private slots:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);
    void prepareForSleep(bool sleeping);

private:
    bool serviceAvailable();
    static QDBusMessage notifyCall(const Notification& notification);
    // The tray icon's message where there is one, else Nowhere.
    Channel fallback(const Notification& notification);

    QPointer<QSystemTrayIcon> tray_;
    QHash<uint, Notification> shown_; // by the service's id, until closed
    Notification lastTrayMessage_;
    bool subscribed_ = false;
    bool watchingWakeUps_ = false;
};
