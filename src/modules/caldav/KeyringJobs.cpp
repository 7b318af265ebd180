/*
 * Wraps QtKeychain's read, write and delete jobs so that each reports a Keyring::Result through a
 * callback. Each public function makes a job for the fixed service name, sets the key and hands it
 * to run. run calls the callback once, when the job finishes or when the timeout fires, whichever
 * is first. A timeout passes nullptr, which becomes Unavailable. Both connections are tied to
 * context, so nothing is called once context is gone.
 */
#include "modules/caldav/KeyringJobs.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {
const QString service = QStringLiteral("Lomvida");

// Only a missing entry is told apart; any other error, such as a refused access or no keyring,
// counts as Unavailable.
Keyring::Result resultOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return Keyring::Result::Ok;
    case QKeychain::EntryNotFound:
        return Keyring::Result::NotFound;
    default:
        return Keyring::Result::Unavailable;
    }
}

// Starts the job and calls done once: when it finishes or when the time is up, whichever
// comes first. A job that answers late deletes itself unheard.
void run(
    QKeychain::Job* job, QObject* context, std::function<void(QKeychain::Job*)> done, int timeoutMs)
{
    // With no keyring the job fails rather than storing the password outside it.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    // Both lambdas share this flag: std::exchange reads the old value and sets it in one step, so
    // whichever runs second returns unheard.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, context, [answered, done](QKeychain::Job* j) {
        if (std::exchange(*answered, true))
            return;
        done(j);
    });
    QTimer::singleShot(timeoutMs, context, [answered, done] {
        if (std::exchange(*answered, true))
            return;
        done(nullptr);
    });
    // The job starts only after both connections are made, so no finish can be missed.
    job->start();
}
}

void readPassword(const QString& key, QObject* context,
    std::function<void(Keyring::Result, const QString&)> done, int timeoutMs)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    run(
        job, context,
        [done](QKeychain::Job* j) {
            // nullptr means the timeout came first.
            if (j == nullptr)
                return done(Keyring::Result::Unavailable, {});
            const Keyring::Result result = resultOf(j->error());
            // The text is read only on Ok; the cast holds because j is the ReadPasswordJob made
            // above.
            done(result,
                result == Keyring::Result::Ok
                    ? static_cast<QKeychain::ReadPasswordJob*>(j)->textData()
                    : QString());
        },
        timeoutMs);
}

void writePassword(const QString& key, const QString& password, QObject* context,
    std::function<void(Keyring::Result)> done, int timeoutMs)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(password);
    run(
        job, context,
        [done](QKeychain::Job* j) {
            done(j == nullptr ? Keyring::Result::Unavailable : resultOf(j->error()));
        },
        timeoutMs);
}

void removePassword(
    const QString& key, QObject* context, std::function<void(Keyring::Result)> done, int timeoutMs)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    run(
        job, context,
        [done](QKeychain::Job* j) {
            done(j == nullptr ? Keyring::Result::Unavailable : resultOf(j->error()));
        },
        timeoutMs);
}
