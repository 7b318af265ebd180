/*
 * Sets the system date by running timedatectl set-time and waiting for it in a local event loop.
 * It returns false and gives a Czech reason when the date is invalid, the program cannot start, no
 * answer comes within three minutes, or the command fails. dateChangeRefusal reads the command's
 * error output to pick the reason.
 */
#include "platform/DateSetter.h"

#include <QDateTime>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

QString dateChangeRefusal(const QString& serviceOutput)
{
    const QString text = serviceOutput.toLower();
    // Word stems catch every ending: "synchroni" matches both synchronized and synchronization.
    if (text.contains(QLatin1String("synchroni")))
        return QStringLiteral("Systémové datum nelze změnit, protože je zapnutá automatická "
                              "synchronizace času.");
    if (text.contains(QLatin1String("authentica")) || text.contains(QLatin1String("access denied"))
        || text.contains(QLatin1String("not authorized"))
        || text.contains(QLatin1String("permission")))
        return QStringLiteral("Změna systémového data nebyla povolena.");
    return QStringLiteral("Systémové datum se nepodařilo změnit.");
}

bool SystemDateSetter::setDate(const QDate& date, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!date.isValid())
        return fail(QStringLiteral("Neplatné datum."));

    // Today's time of day is kept, so only the date moves; the text reads "yyyy-MM-dd HH:mm:ss".
    const QString when = date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    QProcess process;
    process.setProgram(QStringLiteral("timedatectl"));
    process.setArguments({ QStringLiteral("set-time"), when });

    // The authorisation prompt may take a while: keep painting, but take no input meanwhile.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // All three signals quit the same loop: a finish, a failure or the three-minute timeout ends
    // the wait.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(5000))
        return fail(QStringLiteral("Systémové datum nelze změnit: služba pro nastavení data "
                                   "není k dispozici."));
    timeout.start(180000);
    // A process that has already ended skips the loop; its finished signal has passed, and only
    // the timeout would end the wait.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Still running means the timeout fired: the process is killed and given two seconds to end.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        return fail(QStringLiteral("Změna systémového data nebyla potvrzena."));
    }
    // A crash and a nonzero exit code both count as failures.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(dateChangeRefusal(QString::fromLocal8Bit(process.readAllStandardError())));
    return true;
}
