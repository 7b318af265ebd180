#include "platform/AutoStart.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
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

const QString XdgAutoStart::marker = QStringLiteral("X-Lomvida-RunOnce=true");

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

bool XdgAutoStart::isOurs(const QString& valueName) const
{
    const QFileInfo info(entryPath(valueName));
    if (info.isSymLink() || !info.isFile())
        return false;
    bool ok = false;
    // An autostart entry is a few lines; anything large is not one of ours.
    const QByteArray bytes = Files::read(info.filePath(), &ok, 64 * 1024);
    if (!ok)
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed() == marker.toUtf8())
            return true;
    }
    return false;
}

void XdgAutoStart::registerRunOnce(
    const QString& valueName, const QString& command, const QStringList& arguments)
{
    // A line break would end the Exec line early; such a path cannot be started.
    for (const QString& word : QStringList { command } + arguments) {
        for (const QChar c : word) {
            if (c.category() == QChar::Other_Control)
                return;
        }
    }
    QString exec = quotedExecArgument(command);
    for (const QString& argument : arguments)
        exec += QLatin1Char(' ') + quotedExecArgument(argument);
    const QString path = entryPath(valueName);
    // Someone else's entry under our name starts the program anyway; leave it as it is.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        if (!isOurs(valueName))
            return;
    }
    if (!Files::makeFolder(folder_))
        return;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Lomvida\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n"
                                         "%2\n")
                              .arg(exec, marker);
    // Like a user file: never through a symbolic link, never half written.
    Files::writeReplacing(path, entry.toUtf8());
}

void XdgAutoStart::removeRunOnce(const QString& valueName)
{
    if (isOurs(valueName))
        Files::remove(entryPath(valueName));
    Files::removeStrayTemporaries(folder_);
}
