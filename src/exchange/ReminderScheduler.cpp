/*
 * Sends each user's due reminders through the notifier and arms a timer for the next one. check
 * walks the users of the store and reads each user's reminder settings from the database. For
 * users with any switch on, it loads the record through one shared read-only session and builds
 * the planned reminders for a window around today. It sends those that are due, not marked sent
 * and not before since. send marks events as sent before the notifier answers, and stores the ones
 * that reach no channel as waiting rows, which deliverWaiting offers again later. Both the
 * single-shot timer and the notifier's wake-up signal call check.
 */
#include "exchange/ReminderScheduler.h"

#include "core/Session.h"
#include "core/ShiftTimesBook.h"
#include "exchange/Reminders.h"
#include "platform/Clock.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

ReminderScheduler::ReminderScheduler(Session& session, Notifier& notifier, QObject* parent)
    : QObject(parent)
    , session_(session)
    , notifier_(notifier)
    , timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("reminderScheduleTimer"));
    // Single-shot because check restarts it with a fresh wait at its end, so each timeout leads to
    // exactly one check.
    timer_->setSingleShot(true);
    // Coarse accuracy is enough here: lateness is only flagged after lateAfterSecs.
    timer_->setTimerType(Qt::CoarseTimer);
    connect(timer_, &QTimer::timeout, this, &ReminderScheduler::check);
    // Without this, a sleep past a reminder is only noticed at the next timeout, at most
    // longestWaitMs later.
    connect(&notifier_, &Notifier::wokeUp, this, &ReminderScheduler::check);
}

void ReminderScheduler::check()
{
    // Stopping first lets a wake-up replace any pending timeout. nextDue_ is rebuilt below as the
    // earliest future reminder over all users. On the early return below, the timer stays stopped
    // and nextDue_ stays invalid until check is called again.
    timer_->stop();
    nextDue_ = {};
    Database& database = session_.database;
    // What was sent must be remembered, or every start would send it again.
    if (!database.isWritable() || session_.isReadOnly())
        return;
    // One moment for the whole pass, so the due and late tests of every user compare against the
    // same time.
    const QDateTime now = session_.platform.clock.now();
    const QDate today = now.date();

    // Every user is read as the month overview reads them: from the file, nothing saved.
    // Most starts have no reminders at all: then nothing is read.
    std::unique_ptr<Session> readerSession;
    for (int position = 0; position < session_.store.UserNames.size(); ++position) {
        // Settings, day changes and sent marks in the database are keyed by the file name of the
        // user's store file, so that name is the user key throughout.
        const QString user = QFileInfo(session_.store.filePathAt(position)).fileName();
        const ReminderSettings settings = reminderSettingsOf(database, user);
        if (!settings.anyOn())
            continue;
        // Reached only for users with some reminder switched on, so wake-up watching starts only
        // then; it is called again for each such user on every check.
        notifier_.watchWakeUps();
        // Created at most once per check and reused for every user; it is destroyed when check
        // returns.
        if (!readerSession) {
            readerSession = std::make_unique<Session>(session_.platform);
            readerSession->openReadOnlyBeside(session_);
        }
        Session& reader = *readerSession;
        // A non-empty result is treated as failure: this user gets no reminders and adds nothing
        // to nextDue_ in this pass.
        if (!reader.readUserAt(position, today.year()).isEmpty())
            continue;
        // Example: today 20 March, since 10 March 15:00, so from is max(6 March, 9 March), which
        // is 9 March. Reminders due before since are still dropped in the loop below.
        QDate from = today.addDays(-catchUpDays);
        if (settings.since.isValid())
            from = std::max(from, settings.since.date().addDays(-1));
        // Far enough for every reminder due tomorrow (a lead time is at most a day).
        const QDate to = today.addDays(3);
        ShiftChanges changes;
        for (const DayChange& change : database.dayChanges(user, from, to))
            changes.insert(change.date, { change.kind, change.note });
        const UserRecord& record = reader.store.record;
        // Record, view mode, holiday rules and year come from the read-only reader rather than
        // from session_, so unsaved changes in the open session do not affect reminders. Shift
        // times and day changes come from the database.
        const ReminderSource source { record, reader.currentUserName(), reader.ViewMode,
            reader.holidayRules(), reader.currentYear(), changes, shiftTimesOf(database, user),
            shiftHourTexts(record) };
        // Read once per user; it holds the event keys marked by send, including from earlier runs.
        const QSet<QString> sent = database.remindersSent(user);

        std::vector<Reminder> due;
        // plannedReminders returns reminders sorted by due, so due stays in due order and
        // due.back() is the latest one. A reminder already sent or before since neither goes out
        // nor moves the timer.
        for (const Reminder& reminder : plannedReminders(source, settings, from, to)) {
            if (sent.contains(reminder.event)
                || (settings.since.isValid() && reminder.due < settings.since))
                continue;
            if (reminder.due <= now)
                due.push_back(reminder);
            else if (!nextDue_.isValid() || reminder.due < nextDue_)
                nextDue_ = reminder.due;
        }
        // Late means more than lateAfterSecs past due, or the event itself already begun. Example:
        // due 19:58 and checked at 20:04 is 360 s, which is late. A shift reminder checked after
        // the shift has started is late whatever the delay.
        const auto late = [&](const Reminder& r) {
            return r.due.secsTo(now) > lateAfterSecs || now >= r.happens;
        };
        // Several due reminders are merged only when at least one is late. Several due together on
        // time go out one by one. A single late one goes alone with the late prefix.
        if (due.size() > 1 && std::any_of(due.cbegin(), due.cend(), late)) {
            const ReminderSummary summary = catchUpSummary(due, today);
            QStringList events;
            for (const Reminder& r : due)
                events.append(r.event);
            // The merged notification opens the day of the last due reminder and carries every
            // event key, so all of them are marked sent in one call.
            send(user,
                { user, due.back().day, summary.summary,
                    source.userName + QStringLiteral(":\n") + summary.body },
                events, now);
            continue;
        }
        for (const Reminder& r : due) {
            const QString summary = reminderSummary(r, today);
            send(user, { user, r.day, late(r) ? lateSummary(summary) : summary, r.body },
                { r.event }, now);
        }
    }

    // Example: next reminder in 40 min, so the wait is clamped to 15 min. With nothing planned,
    // the wait is the full 15 min. nextDue_ is only ever set to a time after now, so the lower
    // bound 0 only guards.
    qint64 wait = longestWaitMs;
    if (nextDue_.isValid())
        wait = std::clamp(now.msecsTo(nextDue_), qint64(0), wait);
    // The wait never exceeds longestWaitMs (900000), so the int cast cannot overflow.
    timer_->start(int(wait));
}

ReminderScheduler::~ReminderScheduler()
{
    // What the desktop has not answered yet is kept or counted before the program ends.
    notifier_.finishPending();
}

void ReminderScheduler::send(const QString& user, const Notification& notification,
    const QStringList& events, const QDateTime& now)
{
    // The same seconds value is stored as the sent time and, for an undelivered notification, as
    // the waiting row's due time.
    const qint64 sentAt = now.toSecsSinceEpoch();
    // Counted as sent at once: no check while the desktop answers sends it again.
    session_.database.markRemindersSent(user, events, sentAt);
    // Everything the callback needs is captured by value, because it runs after send has returned.
    notifier_.notifyLater(
        notification, this, [this, user, notification, events, sentAt](Notifier::Channel channel) {
            // Nothing could show it: it waits for the next start.
            if (channel == Notifier::Channel::Nowhere)
                session_.database.addWaitingReminder(
                    { 0, user, sentAt, notification.summary, notification.body }, events, sentAt);
            // Emitted for every channel, including Nowhere, after any waiting row was stored.
            emit sent(notification, channel);
        });
}

void ReminderScheduler::deliverWaiting()
{
    // Each waiting row is offered once per call. The rows are removed from the database before any
    // notification goes out, and one that again reaches no channel is not stored back.
    const QList<Database::WaitingReminder> waiting = session_.database.waitingReminders();
    if (waiting.isEmpty())
        return;
    QList<qint64> done;
    for (const Database::WaitingReminder& w : waiting)
        done.append(w.id);
    session_.database.removeWaitingReminders(done);
    // Shared by all callbacks of this call. The counter reaches zero only when every notification
    // has answered, so undelivered is emitted at most once, and not at all when everything was
    // shown.
    auto left = std::make_shared<qsizetype>(waiting.size());
    auto notShown = std::make_shared<QList<Notification>>();
    for (const Database::WaitingReminder& w : waiting) {
        // Only the date of the stored due time is kept, as the day the notification opens.
        const Notification notification { w.user, QDateTime::fromSecsSinceEpoch(w.due).date(),
            w.summary, w.body };
        notifier_.notifyLater(
            notification, this, [this, left, notShown, notification](Notifier::Channel channel) {
                if (channel == Notifier::Channel::Nowhere)
                    notShown->append(notification);
                if (--*left == 0 && !notShown->isEmpty())
                    emit undelivered(*notShown);
            });
    }
}
