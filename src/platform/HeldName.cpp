#include "platform/HeldName.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A name another account squats is passed over for the next of these.
constexpr int Alternatives = 4;
// A holder that has bound its name but does not listen yet (or has just gone): asked again.
constexpr int RefusedTries = 15;
constexpr int RefusedPauseMs = 20;
constexpr qsizetype MaxLine = 4096;

QByteArray alternative(const QByteArray& name, int index)
{
    return index == 0 ? name : name + '/' + QByteArray::number(index);
}

socklen_t addressOf(const QByteArray& name, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The leading NUL puts the name in the abstract namespace: no file behind it.
    const qsizetype length = std::min<qsizetype>(name.size(), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path + 1, name.constData(), size_t(length));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

int newSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A holder that no longer accepts fills its queue: a connect then gives up in time.
    const timeval limit { 2, 0 };
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    return fd;
}

bool sameAccount(int fd)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

enum class Holder { Ours, Foreign, Nobody };

// Who listens on the name; a connected socket to an own holder in *connected.
Holder holderOf(const QByteArray& name, int* connected)
{
    sockaddr_un address;
    const socklen_t length = addressOf(name, &address);
    for (int tries = 0; tries < RefusedTries; ++tries) {
        const int fd = newSocket();
        if (fd < 0)
            return Holder::Nobody;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            const bool ours = sameAccount(fd);
            if (ours && connected)
                *connected = fd;
            else
                ::close(fd);
            return ours ? Holder::Ours : Holder::Foreign;
        }
        const int error = errno;
        ::close(fd);
        if (error != ECONNREFUSED && error != EAGAIN)
            return Holder::Nobody;
        QThread::msleep(RefusedPauseMs);
    }
    // Bound for long without listening: not a holder of ours.
    return Holder::Foreign;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// One line, read until its line feed, the peer's end or the deadline.
QByteArray readLine(int fd, int timeoutMs, bool* complete)
{
    QByteArray line;
    *complete = false;
    const QDeadlineTimer deadline(timeoutMs);
    while (line.size() < MaxLine) {
        pollfd p { fd, POLLIN, 0 };
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return line;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *complete = !line.isEmpty();
            return line;
        }
        line.append(buffer, n);
        const qsizetype end = line.indexOf('\n');
        if (end >= 0) {
            *complete = true;
            return line.left(end);
        }
    }
    return line;
}
}

QByteArray HeldName::nameFor(const QString& purpose, const QString& folder, const QString& detail)
{
    const QFileInfo info(folder);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QFile::encodeName(path));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(detail.toUtf8());
    return "lomvida/" + purpose.toUtf8() + '/' + QByteArray::number(::getuid()) + '/'
        + hash.result().toHex().left(32);
}

HeldName::HeldName(QByteArray name, QObject* parent)
    : QObject(parent)
    , name_(std::move(name))
{
}

HeldName::~HeldName()
{
    release();
}

void HeldName::release()
{
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

HeldName::Attempt HeldName::attempt()
{
    for (int index = 0; index < Alternatives; ++index) {
        const QByteArray candidate = alternative(name_, index);
        for (int tries = 0; tries < RefusedTries; ++tries) {
            const int fd = newSocket();
            if (fd < 0)
                return Attempt::Retry;
            sockaddr_un address;
            const socklen_t length = addressOf(candidate, &address);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
                // A wake-up without a waiting peer must not block in accept.
                if (::listen(fd, 16) != 0 || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
                    ::close(fd);
                    return Attempt::Retry;
                }
                fd_ = fd;
                boundName_ = candidate;
                return Attempt::Taken;
            }
            const int error = errno;
            ::close(fd);
            if (error != EADDRINUSE)
                return Attempt::Retry;
            const Holder holder = holderOf(candidate, nullptr);
            if (holder == Holder::Ours)
                return Attempt::HeldElsewhere;
            if (holder == Holder::Foreign)
                break; // squatted by another account: the next alternative
            // Gone between the bind and the look: bind again.
        }
    }
    return Attempt::Retry;
}

bool HeldName::tryHold(int waitMs)
{
    if (isHeld())
        return true;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (attempt() == Attempt::Taken)
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min<qint64>(100, std::max<qint64>(1, deadline.remainingTime())));
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HeldName::acceptWaiting);
    return true;
}

void HeldName::acceptWaiting()
{
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // Another account may connect to the name, but it is not heard.
    if (!sameAccount(client)) {
        ::close(client);
        return;
    }
    bool complete = false;
    // The sender writes at once: a short wait, so a silent peer cannot hold the window.
    const QByteArray line = readLine(client, 200, &complete);
    if (complete)
        writeAll(client, "ok\n");
    ::close(client);
    if (complete)
        emit messageReceived(line);
}

bool HeldName::send(const QByteArray& name, const QByteArray& message, int timeoutMs)
{
    for (int index = 0; index < Alternatives; ++index) {
        int fd = -1;
        const Holder holder = holderOf(alternative(name, index), &fd);
        if (holder == Holder::Nobody)
            return false;
        if (holder == Holder::Foreign)
            continue;
        bool complete = false;
        const bool sent = writeAll(fd, message + '\n');
        const QByteArray answer = sent ? readLine(fd, timeoutMs, &complete) : QByteArray();
        ::close(fd);
        return complete && answer == "ok";
    }
    return false;
}
