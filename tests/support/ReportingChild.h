#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <csignal>

// Spins until `nanoseconds` have passed since `from`: a kill moment, not a wait for an event.
inline void spinUntil(const QElapsedTimer& from, qint64 nanoseconds)
{
    while (from.nsecsElapsed() < nanoseconds) { }
}

// A helper program as a child process that reports what it does, one line at a time, on its
// standard output ("begin N", "done N"): the crash tests wait for those lines and time their
// kills from them, never from the clock alone.
class ReportingChild {
public:
    // Patience for anything the child must do; only a hung child takes this long.
    static constexpr int Patience = 120000;

    ReportingChild(const QString& program, const QStringList& arguments)
    {
        process_.start(program, arguments);
    }
    ~ReportingChild()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(Patience);
        }
    }
    ReportingChild(const ReportingChild&) = delete;
    ReportingChild& operator=(const ReportingChild&) = delete;

    bool started() { return process_.waitForStarted(Patience); }
    // Waits until the child has reported `line` (or has ended).
    bool waitFor(const QByteArray& line)
    {
        QElapsedTimer waited;
        waited.start();
        while (!lines().contains(line)) {
            if (process_.state() == QProcess::NotRunning || waited.elapsed() > Patience)
                return lines().contains(line);
            process_.waitForReadyRead(1000);
            output_ += process_.readAllStandardOutput();
        }
        return true;
    }
    // Waits until the child has begun its first or its second save (chosen by `random`), then
    // for a random part of `span`: a kill moment. From the second save on, the first has
    // finished, so some kills find the file changed even where a busy machine lets the child
    // do next to nothing between its report and the kill.
    bool waitIntoASave(QRandomGenerator& random, qint64 span)
    {
        if (!waitFor("begin " + QByteArray::number(1 + random.bounded(2))))
            return false;
        QElapsedTimer since;
        since.start();
        spinUntil(since, qint64(random.bounded(quint64(std::max<qint64>(span, 1)))));
        return true;
    }
    bool finished()
    {
        const bool done = process_.waitForFinished(Patience);
        output_ += process_.readAllStandardOutput();
        return done;
    }
    void killNow() { ::kill(pid_t(process_.processId()), SIGKILL); }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    int exitCode() const { return process_.exitCode(); }
    QList<QByteArray> lines() const { return output_.split('\n'); }
    // The last complete line the child wrote: where the kill found it.
    QByteArray lastLine() const
    {
        const QList<QByteArray> all = output_.trimmed().split('\n');
        return all.isEmpty() ? QByteArray() : all.last();
    }

private:
    QProcess process_;
    QByteArray output_;
};

// A positive number from the environment, or the fallback.
inline int positiveFromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}
