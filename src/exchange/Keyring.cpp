#include "exchange/Keyring.h"

#include "modules/caldav/CalDavModule.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

QString Keyring::keyFor(const QString& dataFolder, const QString& userKey)
{
    return QStringLiteral("caldav ") + QDir(dataFolder).absolutePath() + QLatin1Char('/') + userKey;
}

// The keyring is reached through the module of publishing; without it, there is none.
void Keyring::read(const QString& key, QObject* context,
    std::function<void(Result, const QString&)> done, int timeoutMs)
{
    if (const CalDavModule* module = calDavModule())
        module->readPassword(key, context, std::move(done), timeoutMs);
    else
        QTimer::singleShot(0, context, [done] { done(Result::Unavailable, {}); });
}

void Keyring::write(const QString& key, const QString& password, QObject* context,
    std::function<void(Result)> done, int timeoutMs)
{
    if (const CalDavModule* module = calDavModule())
        module->writePassword(key, password, context, std::move(done), timeoutMs);
    else
        QTimer::singleShot(0, context, [done] { done(Result::Unavailable); });
}

void Keyring::remove(
    const QString& key, QObject* context, std::function<void(Result)> done, int timeoutMs)
{
    if (const CalDavModule* module = calDavModule())
        module->removePassword(key, context, std::move(done), timeoutMs);
    else
        QTimer::singleShot(0, context, [done] { done(Result::Unavailable); });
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
