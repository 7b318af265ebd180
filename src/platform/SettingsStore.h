#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

// Program-wide preferences: application "Lomvida 2.0.3", section "Nastav". A key of
// another section is given as "Group/Key".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key is missing.
    virtual std::optional<QString> read(const QString& key) const = 0;
    // Takes effect at once and survives the program.
    virtual void write(const QString& key, const QString& value) = 0;
};

class QtSettingsStore final : public SettingsStore {
public:
    // An empty path uses the per-user file ~/.config/Lomvida/Lomvida 2.0.3.conf; tests pass
    // a file of their own. Both are read and written by PlainSettings.
    explicit QtSettingsStore(const QString& iniFile = {});
    ~QtSettingsStore() override;
    std::optional<QString> read(const QString& key) const override;
    void write(const QString& key, const QString& value) override;

private:
    std::unique_ptr<QSettings> settings_;
};
