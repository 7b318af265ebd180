#pragma once

#include <QLocale>
#include <QString>

// Numbers as the user types them: a point is the decimal separator whatever the locale.

// Leading blanks skipped, then digits with at most one "." up to the first other
// character. "7.5" -> 7.5, "7,5" -> 7, "x" -> 0, "" -> 0.
float leadingNumber(const QString& text);
// The same number in double precision, for hour figures: sums of single-precision
// products would show as 92,39999 where 12 x 7.7 is meant.
double leadingDecimal(const QString& text);

// Nearest whole number, a half going to the even neighbour; clamped to the int range.
int roundHalfEven(double value);

// Hour figure: up to 7 significant digits, no trailing zeros, no grouping,
// the locale's decimal separator ("157,5", "1875" under Czech settings).
QString hourText(double hours, const QLocale& locale);

// The locale as hourText uses it; make it once when writing many figures.
QLocale withoutGrouping(const QLocale& locale);

// A count followed by the starred count of holidays: "21 + 2*", "104 - 9*".
// sign is " + " or " - ".
QString countWithStar(int count, const char* sign, int starred);

// Calendar day key "d.m": no leading zeros, no final point ("1.5", "28.10").
QString dayMonthKey(int day, int month);

// Day-month text as the user writes it, with the final point: "1.5.".
QString dayMonthText(int day, int month);

// Fixed-width record texts: blanks and never-written NUL bytes around the text are dropped.
QString trimmedField(const QString& text);
