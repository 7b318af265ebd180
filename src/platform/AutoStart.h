#pragma once

#include <QString>

// Start once at the next log-on: an XDG autostart entry that the program
// removes again at its next start.
class AutoStart {
public:
    virtual ~AutoStart() = default;
    virtual void registerRunOnce(const QString& valueName, const QString& command) = 0;
    virtual void removeRunOnce(const QString& valueName) = 0;
};

class XdgAutoStart final : public AutoStart {
public:
    // An empty folder means the user's autostart folder.
    explicit XdgAutoStart(const QString& autostartFolder = {});
    void registerRunOnce(const QString& valueName, const QString& command) override;
    void removeRunOnce(const QString& valueName) override;
    QString entryPath(const QString& valueName) const;

private:
    QString folder_;
};
