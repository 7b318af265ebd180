#include "exchange/Keyring.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {
const QString service = QStringLiteral("Lomvida");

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
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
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
    job->start();
}
}

QString Keyring::keyFor(const QString& dataFolder, const QString& userKey)
{
    return QStringLiteral("caldav ") + QDir(dataFolder).absolutePath() + QLatin1Char('/') + userKey;
}

void Keyring::read(const QString& key, QObject* context,
    std::function<void(Result, const QString&)> done, int timeoutMs)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    run(
        job, context,
        [done](QKeychain::Job* j) {
            if (j == nullptr)
                return done(Result::Unavailable, {});
            const Result result = resultOf(j->error());
            done(result,
                result == Result::Ok ? static_cast<QKeychain::ReadPasswordJob*>(j)->textData()
                                     : QString());
        },
        timeoutMs);
}

void Keyring::write(const QString& key, const QString& password, QObject* context,
    std::function<void(Result)> done, int timeoutMs)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(password);
    run(
        job, context,
        [done](
            QKeychain::Job* j) { done(j == nullptr ? Result::Unavailable : resultOf(j->error())); },
        timeoutMs);
}

void Keyring::remove(
    const QString& key, QObject* context, std::function<void(Result)> done, int timeoutMs)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    run(
        job, context,
        [done](
            QKeychain::Job* j) { done(j == nullptr ? Result::Unavailable : resultOf(j->error())); },
        timeoutMs);
}

std::pair<Keyring::Result, QString> Keyring::readNow(const QString& key, int timeoutMs)
{
    QEventLoop loop;
    std::pair<Result, QString> answer { Result::Unavailable, {} };
    bool ended = false;
    read(
        key, &loop,
        [&](Result result, const QString& password) {
            answer = { result, password };
            ended = true;
            loop.quit();
        },
        timeoutMs);
    if (!ended)
        loop.exec();
    return answer;
}

Keyring::Result Keyring::writeNow(const QString& key, const QString& password, int timeoutMs)
{
    QEventLoop loop;
    Result answer = Result::Unavailable;
    bool ended = false;
    write(
        key, password, &loop,
        [&](Result result) {
            answer = result;
            ended = true;
            loop.quit();
        },
        timeoutMs);
    if (!ended)
        loop.exec();
    return answer;
}

Keyring::Result Keyring::removeNow(const QString& key, int timeoutMs)
{
    QEventLoop loop;
    Result answer = Result::Unavailable;
    bool ended = false;
    remove(
        key, &loop,
        [&](Result result) {
            answer = result;
            ended = true;
            loop.quit();
        },
        timeoutMs);
    if (!ended)
        loop.exec();
    return answer;
}
