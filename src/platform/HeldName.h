#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A name that one process at a time holds: a listening socket in Linux's abstract namespace.
// No file is made anywhere (no XDG_RUNTIME_DIR, no writable folder needed), and the kernel
// frees the name when its process ends, however it ends. Names carry the user id, so each
// account of the computer has its own; the holder hears one-line messages from processes of
// the same account only.
class HeldName : public QObject {
    Q_OBJECT
public:
    // The name for `purpose` ("okno", "caldav") of a folder, from a hash of its canonical path
    // (its absolute path while it does not exist) and `detail` (a user's file, say).
    static QByteArray nameFor(
        const QString& purpose, const QString& folder, const QString& detail = {});

    explicit HeldName(QByteArray name, QObject* parent = nullptr);
    ~HeldName() override;
    HeldName(const HeldName&) = delete;
    HeldName& operator=(const HeldName&) = delete;

    // Takes the name unless a process of this account holds it; tries again for waitMs.
    bool tryHold(int waitMs = 0);
    bool isHeld() const { return fd_ >= 0; }
    void release();

    // Sends one line to the process of this account that holds `name` and waits up to
    // timeoutMs for its answer line. False when nobody holds it (or no answer came).
    static bool send(const QByteArray& name, const QByteArray& message, int timeoutMs = 3000);

signals:
    // A line from another process of this account, without its line feed.
    void messageReceived(const QByteArray& message);

private:
    enum class Attempt { Taken, HeldElsewhere, Retry };
    Attempt attempt();
    void acceptWaiting();

    QByteArray name_;
    QByteArray boundName_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
