#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "platform/PlainSettings.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString group = QStringLiteral("Nastav");

// A key alone lives in "Nastav"; "Group/Key" names another section.
QString pathOf(const QString& key)
{
    return key.contains(QLatin1Char('/')) ? key : group + QLatin1Char('/') + key;
}
}

QString FileSettingsStore::defaultPath()
{
    // Where QSettings kept the file of "Lomvida"/"Lomvida 2.0.3" in the user scope.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Lomvida/Lomvida 2.0.3.conf");
}

FileSettingsStore::FileSettingsStore(const QString& file)
    : path_(file.isEmpty() ? defaultPath() : file)
{
    QSettings::SettingsMap values;
    if (load(&values))
        values_ = values;
}

bool FileSettingsStore::load(QSettings::SettingsMap* values)
{
    const QString shown = escapedControls(QDir::toNativeSeparators(path_));
    switch (Files::kindOf(path_)) {
    case Files::Kind::Missing:
        values->clear();
        return true;
    case Files::Kind::Other:
        problem_ = QStringLiteral("Soubor s nastavením %1 není obyčejný soubor: program použije "
                                  "výchozí nastavení a nic do něj neuloží.")
                       .arg(shown);
        return false;
    case Files::Kind::Regular:
        break;
    }
    bool ok = false;
    const QByteArray bytes = Files::read(path_, &ok, PlainSettings::MaxBytes);
    if (!ok) {
        // A file we cannot read is never replaced by one that lacks its values.
        problem_ = QStringLiteral("Soubor s nastavením %1 se nepodařilo načíst: program použije "
                                  "výchozí nastavení a nic do něj neuloží.")
                       .arg(shown);
        return false;
    }
    *values = PlainSettings::parse(bytes);
    return true;
}

std::optional<QString> FileSettingsStore::read(const QString& key) const
{
    const auto found = values_.constFind(pathOf(key));
    if (found == values_.cend())
        return std::nullopt;
    return found->toString();
}

void FileSettingsStore::write(const QString& key, const QString& value)
{
    values_.insert(pathOf(key), value);
    if (!problem_.isEmpty())
        return;
    // What another running copy saved meanwhile stays, as it did with QSettings.
    QSettings::SettingsMap current;
    // A file marked read-only is kept as it is, as an export would be.
    if (!load(&current) || Files::isMarkedReadOnly(path_))
        return;
    // A value already on the disk costs no save (a whole table of keys is written at once).
    const auto stored = current.constFind(pathOf(key));
    if (stored != current.cend() && stored->toString() == value) {
        values_ = current;
        return;
    }
    current.insert(pathOf(key), value);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (Files::writeReplacing(path_, PlainSettings::serialize(current)))
        values_ = current;
}
