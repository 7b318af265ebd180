#pragma once

#include <QString>
#include <QStringList>

// Start once at the next log-on: an XDG autostart entry that the program
// removes again at its next start.
class AutoStart {
public:
    virtual ~AutoStart() = default;
    // The command, then its arguments (each passed as one word).
    virtual void registerRunOnce(
        const QString& valueName, const QString& command, const QStringList& arguments = {})
        = 0;
    virtual void removeRunOnce(const QString& valueName) = 0;
};

// Entries written here carry a marker line. Only an entry with the marker is ours:
// one that the user or the desktop put under the same name (a permanent autostart
// copied from the menu entry) is neither replaced nor removed.
class XdgAutoStart final : public AutoStart {
public:
    // An empty folder means the user's autostart folder.
    explicit XdgAutoStart(const QString& autostartFolder = {});
    void registerRunOnce(const QString& valueName, const QString& command,
        const QStringList& arguments = {}) override;
    void removeRunOnce(const QString& valueName) override;
    QString entryPath(const QString& valueName) const;
    // True when the entry exists, is a plain file and carries our marker.
    bool isOurs(const QString& valueName) const;

    static const QString marker;

private:
    QString folder_;
};
