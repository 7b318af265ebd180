#pragma once

#include <QDate>
#include <QString>

// What the editors' "Den v týdnu" box shows: a text and the date it names (red on
// Saturday and Sunday). An invalid date means an empty box.
struct WeekdayDisplay {
    QString text;
    QDate date;

    bool isEmpty() const { return !date.isValid(); }
    bool weekend() const { return date.isValid() && date.dayOfWeek() > 5; }
    bool operator==(const WeekdayDisplay&) const = default;
};

// The full weekday name in the language of the regional formats ("středa").
QString weekdayName(QDate date);

// A day-month text as typed and the year: "1.5." in 2024 shows "1.5.2024 - středa";
// empty when the year has no such day.
WeekdayDisplay dayMonthWeekday(const QString& typed, int year);
