#pragma once

#include <QDate>
#include <QDateTime>

// Today comes only from here, so tests can pin the date.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The wall-clock time now (the reminders are due at times of day).
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate today() const override;
    QDateTime now() const override;
};
