#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// One notification for the desktop: what it says and the user and day it opens.
struct Notification {
    QString user; // the user's file ("Jan.da3")
    QDate day;
    QString summary;
    QString body;
};

// Shows notifications outside the program's window.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // How a notification went out; Nowhere: nothing could show it (keep it for later).
    enum class Channel { Nowhere, Desktop, Tray };
    virtual Channel notify(const Notification& notification) = 0;
    // The same without waiting for the desktop: done gets the channel once it is known (at
    // the latest after the notifier's timeout), unless context is gone by then.
    virtual void notifyLater(
        const Notification& notification, QObject* context, std::function<void(Channel)> done)
    {
        const Channel channel = notify(notification);
        if (context)
            done(channel);
    }
    // Lets every notification asked for end (its answer or its timeout) before the program
    // does, so that none is lost unseen.
    virtual void finishPending() { }
    // Something may fall due: from now on wokeUp is told. Until the first reminder is on,
    // nothing listens for the end of a sleep (a start without reminders opens no system bus).
    virtual void watchWakeUps() { }

signals:
    // The user clicked a notification: show that user's day.
    void activated(const QString& user, QDate day);
    // The machine woke from sleep: what fell due meanwhile should go out now.
    void wokeUp();
};
