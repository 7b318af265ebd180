#pragma once

#include <QDate>
#include <QString>

// Changing the computer's date is the one dangerous service: tests never build the real one.
class DateSetter {
public:
    virtual ~DateSetter() = default;
    // False with a plain Czech reason when the system refused.
    virtual bool setDate(const QDate& date, QString* error) = 0;
};

// Asks the system's date service (timedatectl, which asks for authorisation);
// the time of day is kept.
class SystemDateSetter final : public DateSetter {
public:
    bool setDate(const QDate& date, QString* error) override;
};

// The Czech reason for a refusal, from what the date service wrote to its error output.
QString dateChangeRefusal(const QString& serviceOutput);
