/*
 * Sends desktop notifications to the session bus's freedesktop Notifications service and falls
 * back to a tray message when the service is absent or the call fails. notify blocks up to the
 * call timeout; notifyLater calls asynchronously through a watcher that is a child of this object,
 * which finishPending waits on. Each notification the service accepts is kept under the id it
 * returns until the service reports it closed, so an ActionInvoked signal can be traced back to a
 * user and day and emitted as activated. watchWakeUps subscribes once to the login manager's sleep
 * signal and turns a resume into wokeUp.
 */
#include "platform/gui/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QVariantMap>

const QString DesktopNotifier::service = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifier::path = QStringLiteral("/org/freedesktop/Notifications");

namespace {
// The service may take a moment to start on demand; what it has not taken by then goes to
// the tray or waits for the next start (the window never waits for it).
constexpr int callTimeoutMs = 5000;
}

DesktopNotifier::DesktopNotifier(QObject* parent)
    : Notifier(parent)
{
}

void DesktopNotifier::watchWakeUps()
{
    // Only the first call subscribes; later calls return at once.
    if (watchingWakeUps_)
        return;
    watchingWakeUps_ = true;
    // The login manager announces the end of a sleep; without a system bus the scheduler's
    // longest wait catches up instead.
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            this, SLOT(prepareForSleep(bool)));
    }
}

void DesktopNotifier::setTrayIcon(QSystemTrayIcon* icon)
{
    // The previous icon's click connection is removed, so clicks on it no longer emit activated.
    if (tray_)
        disconnect(tray_, nullptr, this, nullptr);
    tray_ = icon;
    if (tray_) {
        // Tray messages carry no id, so a click is credited to lastTrayMessage_, the one fallback
        // showed most recently.
        connect(tray_, &QSystemTrayIcon::messageClicked, this,
            [this] { emit activated(lastTrayMessage_.user, lastTrayMessage_.day); });
    }
}

bool DesktopNotifier::serviceAvailable()
{
    // Without a session bus of the desktop nothing is tried (never an autolaunched bus).
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // The answers to our notifications, from the first one on.
    if (!subscribed_) {
        // subscribed_ becomes true only when both connections succeed; otherwise the next call
        // tries again.
        subscribed_ = bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                          SLOT(actionInvoked(uint, QString)))
            && bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
    }
    // A running service answers at once; otherwise the bus is asked which names it can start.
    if (bus.interface()->isServiceRegistered(service))
        return true;
    // A notification daemon started on demand (dunst, xfce4-notifyd) is only activatable.
    const QDBusReply<QStringList> activatable
        = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

QDBusMessage DesktopNotifier::notifyCall(const Notification& notification)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    const QString appId = QGuiApplication::desktopFileName();
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), appId);
    hints.insert(QStringLiteral("category"), QStringLiteral("x-lomvida.reminder"));
    // Notify takes, in order: app name, id to replace (0 for a new one), icon, summary, body,
    // actions as key and label pairs ("default" is the click on the body), hints, and an expiry of
    // -1 for the server's default.
    call << QStringLiteral("Lomvida") << uint(0) << appId << notification.summary
         << notification.body
         << QStringList { QStringLiteral("default"), QStringLiteral("Otevřít") } << hints
         << int(-1);
    return call;
}

Notifier::Channel DesktopNotifier::fallback(const Notification& notification)
{
    // The tray is used only when an icon is set and visible, a tray exists and it supports
    // messages; the message stays 20 seconds.
    if (tray_ && QSystemTrayIcon::isSystemTrayAvailable() && tray_->isVisible()
        && tray_->supportsMessages()) {
        lastTrayMessage_ = notification;
        tray_->showMessage(
            notification.summary, notification.body, QSystemTrayIcon::Information, 20000);
        return Channel::Tray;
    }
    return Channel::Nowhere;
}

Notifier::Channel DesktopNotifier::notify(const Notification& notification)
{
    if (serviceAvailable()) {
        const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(
            notifyCall(notification), QDBus::Block, callTimeoutMs);
        if (reply.isValid()) {
            // The id is kept so actionInvoked can find the user and day.
            shown_.insert(reply.value(), notification);
            return Channel::Desktop;
        }
    }
    return fallback(notification);
}

void DesktopNotifier::notifyLater(
    const Notification& notification, QObject* context, std::function<void(Channel)> done)
{
    // The bus itself answers at once; only the service may keep silent.
    if (!serviceAvailable()) {
        const Channel channel = fallback(notification);
        if (context)
            done(channel);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(notifyCall(notification), callTimeoutMs), this);
    // The QPointer turns null if context is destroyed while waiting, and done is then skipped.
    QPointer<QObject> guard(context);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, notification, guard, done = std::move(done)] {
            // Deleted later, not at once, because this runs inside the watcher's own signal.
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            Channel channel = Channel::Desktop;
            // A timeout after callTimeoutMs is an error too, and sends the notification to the
            // tray.
            if (reply.isError())
                channel = fallback(notification);
            else
                shown_.insert(reply.value(), notification);
            if (guard)
                done(channel);
        });
}

void DesktopNotifier::finishPending()
{
    // Blocks until each outstanding call has answered or timed out.
    for (QDBusPendingCallWatcher* watcher : findChildren<QDBusPendingCallWatcher*>())
        if (!watcher->isFinished())
            watcher->waitForFinished();
}

void DesktopNotifier::actionInvoked(uint id, const QString& actionKey)
{
    const auto it = shown_.constFind(id);
    // Ids not in shown_ and actions other than "default" are ignored.
    if (it == shown_.cend() || actionKey != QLatin1String("default"))
        return;
    emit activated(it->user, it->day);
}

void DesktopNotifier::notificationClosed(uint id, uint)
{
    // The close reason is not used; the entry is only forgotten.
    shown_.remove(id);
}

void DesktopNotifier::prepareForSleep(bool sleeping)
{
    // The signal carries true before sleeping and false on resume.
    if (!sleeping)
        emit wokeUp();
}
