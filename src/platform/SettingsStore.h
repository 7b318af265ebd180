#pragma once

#include <QSettings>
#include <QString>
#include <optional>

// Program-wide preferences: application "Lomvida 2.0.3", section "Nastav". A key of
// another section is given as "Group/Key".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key is missing.
    virtual std::optional<QString> read(const QString& key) const = 0;
    // Takes effect at once and survives the program.
    virtual void write(const QString& key, const QString& value) = 0;
    // The file the settings live in; empty when they live elsewhere.
    virtual QString filePath() const { return {}; }
    // Why the file was refused at start (one Czech line): the defaults are used and nothing
    // is written in this run. Empty when the settings can be used.
    virtual QString problem() const { return {}; }
};

// The settings file, read and written by us in Qt's ini layout (PlainSettings), so the
// files of earlier versions read as before. The values live in memory; a write saves the
// whole file safely (a temporary beside it, synced, then renamed over it). Only a regular
// file is read, also through a symbolic link; a write replaces such a link by a regular file
// and never writes its target. Anything else at the path (a pipe, a device, a folder, a link
// that leads nowhere) is refused: problem() says so, and the file is never written. A file
// without any write permission bit is read but never written.
class FileSettingsStore final : public SettingsStore {
public:
    // An empty path uses the per-user file ~/.config/Lomvida/Lomvida 2.0.3.conf.
    explicit FileSettingsStore(const QString& file = {});
    std::optional<QString> read(const QString& key) const override;
    void write(const QString& key, const QString& value) override;
    QString filePath() const override { return path_; }
    QString problem() const override { return problem_; }

    // The per-user file.
    static QString defaultPath();

private:
    // The file as it is now; false when it cannot be used (then problem_ tells why).
    bool load(QSettings::SettingsMap* values);

    QString path_;
    QSettings::SettingsMap values_;
    QString problem_;
};
