#pragma once

#include <QUrl>

// Opens a file, web address or mailto: with its associated program; the result is ignored.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void open(const QUrl& url) = 0;
};

class QtDesktop final : public Desktop {
public:
    void open(const QUrl& url) override;
};
