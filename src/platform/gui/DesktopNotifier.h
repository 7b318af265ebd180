#pragma once

#include "platform/Notifier.h"

#include <QHash>
#include <QPointer>

class QSystemTrayIcon;

// Notifications through the desktop's own service, org.freedesktop.Notifications on the
// session bus; where none is there, the tray icon's message; else Nowhere.
class DesktopNotifier final : public Notifier {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);

    Channel notify(const Notification& notification) override;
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

    QPointer<QSystemTrayIcon> tray_;
    QHash<uint, Notification> shown_; // by the service's id, until closed
    Notification lastTrayMessage_;
    bool subscribed_ = false;
    bool watchingWakeUps_ = false;
};
