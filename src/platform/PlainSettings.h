#pragma once

#include <QByteArray>
#include <QSettings>

// The settings file as plain text: the ini layout Qt's own writer makes (sections, quoting,
// escapes, "@@" for a leading "@"), but every value is read and written as a text. Nothing
// in the file is ever deserialised into an object.
namespace PlainSettings {
// Keys as QSettings names them ("Nastav/Start"), values as QStrings.
QSettings::SettingsMap parse(const QByteArray& bytes);
QByteArray serialize(const QSettings::SettingsMap& map);

// Only this much of a file is read: a settings file is a few hundred bytes.
constexpr qint64 MaxBytes = 4 * 1024 * 1024;
}
