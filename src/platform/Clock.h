#pragma once

#include <QDate>

// Today comes only from here, so tests can pin the date.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate today() const override;
};
