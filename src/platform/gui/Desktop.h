#pragma once

#include <QString>
#include <QUrl>

// Opens a file, web address or mailto: with its associated program; the result is ignored.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void open(const QUrl& url) = 0;
    // Whether the desktop has a program for files of this kind (checked before relying on it).
    virtual bool canOpen(const QString& path) const = 0;
};

class QtDesktop final : public Desktop {
public:
    void open(const QUrl& url) override;
    bool canOpen(const QString& path) const override;
};
