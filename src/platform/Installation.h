#pragma once

#include <QString>

// Who the program is to the desktop, and where an installed copy keeps its files.
namespace Installation {
// The reverse-DNS name of the desktop entry, the icon and the AppStream data.
inline const QString applicationId = QStringLiteral("cz.lomvida.Lomvida");
// Kept without an organisation, so the per-user folders stay ~/.local/share/Lomvida
// and ~/.config/Lomvida.
inline const QString applicationName = QStringLiteral("Lomvida");

// True when the program in programFolder was installed (cmake --install, the package):
// its desktop entry stands in the data folder of the same prefix. A program run from
// its build folder is not installed.
bool isInstalled(const QString& programFolder);
// The desktop entry an installation puts beside the program, relative to its folder.
QString desktopEntryFrom(const QString& programFolder);
}
