#include "platform/AutoStart.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
// One argument of an Exec line: quoted, with the characters the desktop entry
// format reserves escaped, and '%' doubled so it is no field code.
QString quotedExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The value itself is a string of the key file: backslashes are escaped once more.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
}

XdgAutoStart::XdgAutoStart(const QString& autostartFolder)
    : folder_(autostartFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                + QStringLiteral("/autostart")
            : autostartFolder)
{
}

QString XdgAutoStart::entryPath(const QString& valueName) const
{
    return folder_ + QLatin1Char('/') + valueName + QStringLiteral(".desktop");
}

void XdgAutoStart::registerRunOnce(const QString& valueName, const QString& command)
{
    // A line break would end the Exec line early; such a path cannot be started.
    for (const QChar c : command) {
        if (c.category() == QChar::Other_Control)
            return;
    }
    if (!QDir().mkpath(folder_))
        return;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Lomvida\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(quotedExecArgument(command));
    // Like a user file: never through a symbolic link, never half written.
    Files::writeReplacing(entryPath(valueName), entry.toUtf8());
}

void XdgAutoStart::removeRunOnce(const QString& valueName)
{
    QFile::remove(entryPath(valueName));
    Files::removeStrayTemporaries(folder_);
}
