/*
 * Decides whether a program counts as installed by looking for its desktop entry relative to the
 * program's folder.
 */
#include "platform/Installation.h"

#include <QFileInfo>

#ifndef LOMVIDA_DATA_FROM_BIN
#define LOMVIDA_DATA_FROM_BIN "../share"
#endif

namespace Installation {
QString desktopEntryFrom(const QString& programFolder)
{
    // /usr/bin gives /usr/bin/../share/applications/cz.lomvida.Lomvida.desktop.
    return programFolder + QStringLiteral("/" LOMVIDA_DATA_FROM_BIN "/applications/")
        + applicationId + QStringLiteral(".desktop");
}

bool isInstalled(const QString& programFolder)
{
    return !programFolder.isEmpty() && QFileInfo(desktopEntryFrom(programFolder)).isFile();
}
}
