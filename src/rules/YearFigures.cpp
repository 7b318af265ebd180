/*
 * Lays out a year as grid rows, each holding the days of one month inside one Monday-to-Sunday
 * week, with its ISO week and decade label; the counts stay zero for the callers to fill.
 */
#include "rules/YearFigures.h"

#include <QDate>

#include <algorithm>

QString decadeLabel(int month, int decade, bool zobrazeniDekady)
{
    if (zobrazeniDekady) {
        static const char* const roman[] = { "I.", "II.", "III." };
        return QString::fromLatin1(roman[(decade - 1) % 3]);
    }
    // Numbered through the year: month 2, decade 3 gives (2 - 1) * 3 + 3 = 6, shown as " 6".
    return u' ' + QString::number((month - 1) * 3 + decade);
}

std::vector<RowFigures> yearRows(int year, bool zobrazeniDekady)
{
    std::vector<RowFigures> rows;
    rows.reserve(64);
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        const int lastDay = first.daysInMonth();
        int column = first.dayOfWeek();
        int day = 1;
        while (day <= lastDay) {
            RowFigures row {};
            row.month = month;
            row.firstDay = day;
            row.firstColumn = column;
            // A row ends on Sunday or at the month's end: a month starting on a Wednesday (column
            // 3) has days 1..5 in its first row, and every later row starts at column 1.
            row.lastDay = std::min(lastDay, day + 7 - column);
            row.isoWeek = QDate(year, month, day).weekNumber();
            // A row is at most seven days and decades at least eight, so one end at most.
            for (int end : { 10, 20, lastDay }) {
                if (end >= row.firstDay && end <= row.lastDay) {
                    row.closesDecade = true;
                    const int decade = end == 10 ? 1 : end == 20 ? 2 : 3;
                    row.decadeLabel = decadeLabel(month, decade, zobrazeniDekady);
                }
            }
            rows.push_back(row);
            day = row.lastDay + 1;
            column = 1;
        }
    }
    return rows;
}
