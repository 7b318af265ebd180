#include "platform/SettingsStore.h"

#include "platform/PlainSettings.h"

#include <QSettings>

namespace {
const QString group = QStringLiteral("Nastav");

// A key alone lives in "Nastav"; "Group/Key" names another section.
QString pathOf(const QString& key)
{
    return key.contains(QLatin1Char('/')) ? key : group + QLatin1Char('/') + key;
}
}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    // Our own reader of the same files: Qt's would deserialise a value "@Variant(...)".
    : settings_(iniFile.isEmpty()
            ? std::make_unique<QSettings>(PlainSettings::format(), QSettings::UserScope,
                QStringLiteral("Lomvida"), QStringLiteral("Lomvida 2.0.3"))
            : std::make_unique<QSettings>(iniFile, PlainSettings::format()))
{
}

QtSettingsStore::~QtSettingsStore() = default;

std::optional<QString> QtSettingsStore::read(const QString& key) const
{
    const QString path = pathOf(key);
    if (!settings_->contains(path))
        return std::nullopt;
    return settings_->value(path).toString();
}

void QtSettingsStore::write(const QString& key, const QString& value)
{
    settings_->setValue(pathOf(key), value);
    settings_->sync();
}
