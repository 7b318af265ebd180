/*
 * Paints the printed month onto any painter target. paintMonthPrint chooses the layout: a single
 * row gives a calendar of that user's month, otherwise the shared table from paintMonthTable with
 * a heading, a legend and the print date. Both layouts build a page in their own units, scale it
 * uniformly to fit the target, centre it, and restore the painter at the end so the caller's state
 * is unchanged. Colours come from the rows' palettes and the overview's day colours through
 * colorFromBgr.
 */
#include "ui/main/MonthPage.h"

#include "ui/common/Colors.h"
#include "ui/main/MonthOverviewWidget.h"

#include <QPainter>

namespace {

// The palettes of the shown rows, each once, in the order of the rows.
std::vector<const MonthRow*> distinctPalettes(const MonthOverview& o)
{
    std::vector<const MonthRow*> palettes;
    for (const MonthRow& row : o.rows) {
        // Rows with a note get no legend line.
        if (!row.note.isEmpty())
            continue;
        // Rows count as the same when the shift flag, palette and names all match; the returned
        // pointers point into o.rows and stay valid only while the overview lives.
        const bool seen = std::any_of(palettes.begin(), palettes.end(), [&](const MonthRow* p) {
            return p->shifts == row.shifts && p->palette == row.palette
                && p->paletteNames == row.paletteNames;
        });
        if (!seen)
            palettes.push_back(&row);
    }
    return palettes;
}

} // namespace

void paintMonthPage(
    QPainter& painter, const QRectF& target, const MonthOverview& overview, QDate printDate)
{
    painter.save();
    painter.fillRect(target, Qt::white);
    const QSize table = monthTableSize(overview);
    const std::vector<const MonthRow*> palettes = distinctPalettes(overview);
    // Page layout in table pixels: heading, table, legend lines, print date.
    const int headingHeight = 40;
    // 20 units per legend line plus 30 for the gap and the print-date line: three palettes give
    // 90.
    const int legendHeight = 20 * int(palettes.size()) + 30;
    const QSizeF page(table.width(), headingHeight + table.height() + legendHeight);
    // The smaller ratio keeps proportions: a 1000-wide page on a 500-wide target scales by 0.5 if
    // the height allows, and the leftover space is split evenly to centre the page.
    const double scale = std::min(target.width() / page.width(), target.height() / page.height());
    painter.translate(target.x() + (target.width() - page.width() * scale) / 2,
        target.y() + (target.height() - page.height() * scale) / 2);
    painter.scale(scale, scale);

    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(20);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, table.width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
        monthHeading(overview.year, overview.month));

    // The table is drawn below the heading; restoring afterwards puts the legend back in page
    // coordinates.
    painter.save();
    painter.translate(0, headingHeight);
    MonthTableMarks marks;
    // The printout marks neither today nor the shown user.
    marks.highlightToday = false;
    marks.highlightShownUser = false;
    paintMonthTable(painter, overview, marks);
    painter.restore();

    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    painter.setFont(small);
    double y = headingHeight + table.height() + 8;
    // Each item is a 12-unit outlined swatch with its label 16 units to the right; y is captured
    // by reference, so items land on the current legend line.
    auto item = [&](double x, quint32 color, const QString& text) {
        painter.fillRect(QRectF(x, y + 2, 12, 12), colorFromBgr(color));
        painter.drawRect(QRectF(x, y + 2, 12, 12));
        painter.drawText(QRectF(x + 16, y, 150, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    for (const MonthRow* row : palettes) {
        // A row without shifts gets the overview's fixed day-colour legend instead of a palette,
        // four items 170 units apart.
        if (!row->shifts) {
            const DayColors& c = overview.colors;
            item(0, c.BarvaSobota, QStringLiteral("Sobota"));
            item(170, c.BarvaNedele, QStringLiteral("Neděle"));
            item(340, c.BarvaStSvatek, QStringLiteral("Státní svátek"));
            item(510, c.BarvaDovolena, QStringLiteral("Dov. Dovolená"));
            y += 20;
            continue;
        }
        double x = 0;
        // Entries 1 to 6 are listed: 1 to 4 only when visible, 5 and 6 always. Each shown entry
        // moves 170 units right.
        for (std::size_t k = 1; k <= 6; ++k) {
            if (k <= 4 && !row->palette[k].visible)
                continue;
            item(x, row->palette[k].color,
                row->palette[k].caption.trimmed() + QLatin1Char(' ') + row->paletteNames[k]);
            x += 170;
        }
        y += 20;
    }
    // The print date sits right-aligned under the last legend line, as d.M.yyyy.
    painter.drawText(QRectF(0, y + 4, table.width(), 16), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Vytištěno %1").arg(printDate.toString(QStringLiteral("d.M.yyyy"))));
    painter.restore();
}

void paintUserMonthPage(QPainter& painter, const QRectF& target, const MonthOverview& overview,
    int rowIndex, QDate printDate)
{
    // An out-of-range row paints nothing, not even the white page.
    if (rowIndex < 0 || rowIndex >= int(overview.rows.size()))
        return;
    const MonthRow& row = overview.rows[std::size_t(rowIndex)];
    painter.save();
    painter.fillRect(target, Qt::white);
    // A page of 1100 x 760 units, scaled to the target with its proportions.
    const QSizeF page(1100, 760);
    const double scale = std::min(target.width() / page.width(), target.height() / page.height());
    painter.translate(target.x() + (target.width() - page.width() * scale) / 2,
        target.y() + (target.height() - page.height() * scale) / 2);
    painter.scale(scale, scale);

    auto font = [](int pixels, bool bold) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    };
    painter.setPen(Qt::black);
    painter.setFont(font(26, true));
    painter.drawText(QRectF(0, 0, page.width(), 44), Qt::AlignLeft | Qt::AlignVCenter,
        monthHeading(overview.year, overview.month) + QStringLiteral(" – ") + row.user);

    // Monday comes first, matching QDate::dayOfWeek, where Monday is 1.
    static const char16_t* const weekdays[] = { u"Po", u"Út", u"St", u"Čt", u"Pá", u"So", u"Ne" };
    const double columnWidth = page.width() / 7;
    const double headY = 52;
    painter.setFont(font(14, true));
    for (int c = 0; c < 7; ++c)
        painter.drawText(QRectF(c * columnWidth, headY, columnWidth, 22), Qt::AlignCenter,
            QString::fromUtf16(weekdays[c]));
    const QDate first = overview.dateOf(1);
    // lead is the count of empty slots before day 1. A month starting on Wednesday (3) with 31
    // days gives lead 2 and (2 + 31 + 6) / 7 = 5 weeks, with day 1 in column 2 of the first row.
    const int lead = first.dayOfWeek() - 1;
    const int weeks = (lead + overview.dayCount + 6) / 7;
    const double gridY = headY + 24;
    // The grid fills the height between its top at 76 and 70 units above the bottom: five weeks
    // give (760 − 76 − 70) / 5 = 122.8 per row.
    const double rowHeight = (page.height() - gridY - 70) / weeks;
    for (int d = 1; d <= overview.dayCount; ++d) {
        const int slot = lead + d - 1;
        const QRectF cell(
            (slot % 7) * columnWidth, gridY + (slot / 7) * rowHeight, columnWidth, rowHeight);
        const std::size_t i = std::size_t(d - 1);
        // When the row has no entry for the day, as for note rows, the cell is white and shows the
        // row's note.
        quint32 back = 0xFFFFFF;
        QString text = row.note;
        bool changed = false;
        if (i < row.days.size()) {
            const MonthDay& day = row.days[i];
            back = day.back;
            text = day.name;
            changed = day.changed;
        }
        painter.fillRect(cell, colorFromBgr(back));
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.setFont(font(22, true));
        painter.drawText(
            cell.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignTop, QString::number(d));
        painter.setFont(font(16, false));
        if (!text.isEmpty())
            painter.drawText(cell.adjusted(6, 28, -6, -20), Qt::AlignCenter | Qt::TextWordWrap,
                text.left(1).toUpper() + text.mid(1));
        if (!overview.holidayNames[i].isEmpty()) {
            painter.setFont(font(11, false));
            painter.drawText(cell.adjusted(6, 0, -6, -4),
                Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, overview.holidayNames[i]);
        }
        // A changed day gets a black triangle 16 units wide in its top-right corner.
        if (changed) {
            const QPolygonF corner({ QPointF(cell.right() - 16, cell.top()),
                QPointF(cell.right(), cell.top()), QPointF(cell.right(), cell.top() + 16) });
            painter.setBrush(Qt::black);
            painter.drawPolygon(corner);
            painter.setBrush(Qt::NoBrush);
        }
    }

    painter.setFont(font(13, false));
    const double footY = page.height() - 60;
    // Rows with a note get only the print date in the footer; other rows get their totals, and
    // shift rows also get palette swatches 180 units apart, using the same visibility rule as the
    // table legend.
    if (row.note.isEmpty()) {
        double x = 0;
        if (row.shifts) {
            for (std::size_t k = 1; k <= 6; ++k) {
                if (k <= 4 && !row.palette[k].visible)
                    continue;
                painter.fillRect(QRectF(x, footY + 3, 14, 14), colorFromBgr(row.palette[k].color));
                painter.drawRect(QRectF(x, footY + 3, 14, 14));
                painter.drawText(QRectF(x + 20, footY, 160, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    row.paletteNames[k]);
                x += 180;
            }
        }
        painter.drawText(QRectF(0, footY + 24, page.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Dnů: %1    Hodin: %2").arg(row.shiftDays, row.hours));
    }
    // The print date shares the totals line, right-aligned.
    painter.drawText(QRectF(0, footY + 24, page.width(), 20), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Vytištěno %1").arg(printDate.toString(QStringLiteral("d.M.yyyy"))));
    painter.restore();
}

void paintMonthPrint(
    QPainter& painter, const QRectF& target, const MonthOverview& overview, QDate printDate)
{
    // Exactly one row gives the calendar page; zero rows, like several, give the table page.
    if (overview.rows.size() == 1)
        paintUserMonthPage(painter, target, overview, 0, printDate);
    else
        paintMonthPage(painter, target, overview, printDate);
}
