/*
 * Keeps CalDAV passwords in the system keyring through the CalDAV module, with entry names built
 * from the user and the account's server. read, write and remove are asynchronous. When the module
 * cannot be reached, they post an Unavailable answer on the context's event loop. readMoving
 * chains them to carry an entry from an old key to a new one. The Now functions wrap each
 * asynchronous call in a local QEventLoop, and move composes them in order.
 */
#include "exchange/Keyring.h"

#include "modules/caldav/CalDavModule.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

QString Keyring::keyFor(const QString& userKey, const QString& address, const QString& login)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // The server, not the path: the same account whichever of its addresses was given.
    const QString server = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                  | QUrl::RemoveUserInfo)
                               .toString();
    return QStringLiteral("caldav %1 %2@%3").arg(userKey, login, server);
}

QString Keyring::folderKeyFor(const QString& dataFolder, const QString& userKey)
{
    // absolutePath makes a relative data folder give the same key as its absolute form.
    return QStringLiteral("caldav ") + QDir(dataFolder).absolutePath() + QLatin1Char('/') + userKey;
}

void Keyring::readMoving(const QString& key, const QString& oldKey, QObject* context,
    std::function<void(Result, const QString&)> done, int timeoutMs)
{
    read(
        key, context,
        [=](Result result, const QString& password) {
            // Ok and Unavailable are passed on as they are, so a keyring that cannot be reached
            // never starts a move.
            if (result != Result::NotFound || oldKey.isEmpty() || oldKey == key)
                return done(result, password);
            read(
                oldKey, context,
                [=](Result old, const QString& found) {
                    // Any failure reading the old key, Unavailable included, is reported as
                    // NotFound.
                    if (old != Result::Ok)
                        return done(Result::NotFound, {});
                    // Deleted only once the new entry holds it.
                    write(
                        key, found, context,
                        [=](Result written) {
                            // When the new entry cannot be written, the password is still returned
                            // as Ok and the old entry stays, so the next read tries the move
                            // again.
                            if (written != Result::Ok)
                                return done(Result::Ok, found);
                            // The removal's result is ignored, because the password was found
                            // either way.
                            remove(
                                oldKey, context, [=](Result) { done(Result::Ok, found); },
                                timeoutMs);
                        },
                        timeoutMs);
                },
                timeoutMs);
        },
        timeoutMs);
}

Keyring::Result Keyring::move(const QString& fromKey, const QString& toKey, int timeoutMs)
{
    const auto [result, password] = readNow(fromKey, timeoutMs);
    if (result != Result::Ok)
        return result;
    const Result written = writeNow(toKey, password, timeoutMs);
    // The old entry is removed only once the new key holds the password. The removal's result is
    // ignored, so a failed removal leaves two entries but still returns Ok.
    if (written == Result::Ok)
        removeNow(fromKey, timeoutMs);
    return written;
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

namespace {
// Runs an asking function in a local event loop until it answers.
std::pair<Keyring::Result, QString> waitForRead(
    const std::function<void(QObject*, std::function<void(Keyring::Result, const QString&)>)>& ask)
{
    QEventLoop loop;
    std::pair<Keyring::Result, QString> answer { Keyring::Result::Unavailable, {} };
    // The callback may run before exec. A quit before exec would not stop a later exec, so this
    // flag keeps the loop from waiting forever.
    bool ended = false;
    ask(&loop, [&](Keyring::Result result, const QString& password) {
        answer = { result, password };
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    return answer;
}
}

std::pair<Keyring::Result, QString> Keyring::readNow(const QString& key, int timeoutMs)
{
    return waitForRead([&](QObject* context, auto done) { read(key, context, done, timeoutMs); });
}

std::pair<Keyring::Result, QString> Keyring::readMovingNow(
    const QString& key, const QString& oldKey, int timeoutMs)
{
    return waitForRead(
        [&](QObject* context, auto done) { readMoving(key, oldKey, context, done, timeoutMs); });
}

Keyring::Result Keyring::writeNow(const QString& key, const QString& password, int timeoutMs)
{
    // The same guard as in waitForRead, for callbacks that carry no password.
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
