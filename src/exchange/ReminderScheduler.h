#pragma once

#include "platform/Notifier.h"

#include <QDateTime>
#include <QList>
#include <QObject>

class QTimer;
class Session;

// Sends every user's reminders through the notifier when they are due, each event once,
// also across restarts (what was sent is in the database). One timer waits for the next
// reminder; several missed at once (after a sleep or a late start) become one summary.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    ReminderScheduler(Session& session, Notifier& notifier, QObject* parent = nullptr);
    ~ReminderScheduler() override;

    // Sends what is due now and arms the timer for the next reminder.
    void check();
    // The notifications kept from an earlier run, shown through the notifier; those it
    // cannot show come with undelivered, for the window. The list is empty afterwards.
    void deliverWaiting();

    QTimer* timer() const { return timer_; }
    // When the next reminder is due; invalid when none is planned.
    QDateTime nextDue() const { return nextDue_; }

    // The timer never waits longer, so a machine that slept past a reminder sends it soon
    // after waking even where the desktop does not announce the wake-up.
    static constexpr int longestWaitMs = 15 * 60 * 1000;
    // A reminder sent later than this after its time says that it is late.
    static constexpr int lateAfterSecs = 5 * 60;
    // How far back a late start catches up.
    static constexpr int catchUpDays = 14;

signals:
    // Once the desktop answered (or its time ran out).
    void sent(const Notification& notification, Notifier::Channel channel);
    void undelivered(const QList<Notification>& notifications);

private:
    void send(const QString& user, const Notification& notification, const QStringList& events,
        const QDateTime& now);

    Session& session_;
    Notifier& notifier_;
    QTimer* timer_;
    QDateTime nextDue_;
};
