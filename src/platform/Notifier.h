#pragma once

#include <QDate>
#include <QObject>
#include <QString>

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
    // Something may fall due: from now on wokeUp is told. Until the first reminder is on,
    // nothing listens for the end of a sleep (a start without reminders opens no system bus).
    virtual void watchWakeUps() { }

signals:
    // The user clicked a notification: show that user's day.
    void activated(const QString& user, QDate day);
    // The machine woke from sleep: what fell due meanwhile should go out now.
    void wokeUp();
};
