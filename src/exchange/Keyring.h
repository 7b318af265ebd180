#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The CalDAV password of a user in the system keyring (Secret Service through QtKeychain).
// Never written to a file of ours: there is no plain-text fallback. Every job ends within its
// timeout: a keyring that does not answer (no session bus, a locked keyring without a display)
// counts as unavailable.
namespace Keyring {
enum class Result {
    Ok,
    NotFound, // the keyring answered: no password stored
    Unavailable, // no keyring, no answer in time, or access refused
};
constexpr int defaultTimeoutMs = 10000;

// The entry of a user's password: the account (the server of the address, and the login)
// with the user, so a data folder moved elsewhere keeps it.
QString keyFor(const QString& userKey, const QString& address, const QString& login);
// The entry of older versions: the user's file in its data folder.
QString folderKeyFor(const QString& dataFolder, const QString& userKey);

// Asynchronous: done runs once, on context's thread, at the latest after timeoutMs.
void read(const QString& key, QObject* context,
    std::function<void(Result, const QString& password)> done, int timeoutMs = defaultTimeoutMs);
void write(const QString& key, const QString& password, QObject* context,
    std::function<void(Result)> done, int timeoutMs = defaultTimeoutMs);
void remove(const QString& key, QObject* context, std::function<void(Result)> done,
    int timeoutMs = defaultTimeoutMs);

// As read; a password found only under oldKey is moved to key first (read the old, write the
// new, delete the old), so it moves once.
void readMoving(const QString& key, const QString& oldKey, QObject* context,
    std::function<void(Result, const QString& password)> done, int timeoutMs = defaultTimeoutMs);
// Moves an entry (a rename): the password and Ok, or what stopped it.
Result move(const QString& fromKey, const QString& toKey, int timeoutMs = defaultTimeoutMs);

// The same, waiting in a local event loop (the command line, the user flows).
std::pair<Result, QString> readNow(const QString& key, int timeoutMs = defaultTimeoutMs);
std::pair<Result, QString> readMovingNow(
    const QString& key, const QString& oldKey, int timeoutMs = defaultTimeoutMs);
Result writeNow(const QString& key, const QString& password, int timeoutMs = defaultTimeoutMs);
Result removeNow(const QString& key, int timeoutMs = defaultTimeoutMs);
}
