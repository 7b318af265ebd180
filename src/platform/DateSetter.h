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

class SystemDateSetter final : public DateSetter {
public:
    bool setDate(const QDate& date, QString* error) override;
};
