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
        if (!row.note.isEmpty())
            continue;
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
    const int legendHeight = 20 * int(palettes.size()) + 30;
    const QSizeF page(table.width(), headingHeight + table.height() + legendHeight);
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

    painter.save();
    painter.translate(0, headingHeight);
    MonthTableMarks marks;
    marks.highlightToday = false;
    marks.highlightShownUser = false;
    paintMonthTable(painter, overview, marks);
    painter.restore();

    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    painter.setFont(small);
    double y = headingHeight + table.height() + 8;
    auto item = [&](double x, quint32 color, const QString& text) {
        painter.fillRect(QRectF(x, y + 2, 12, 12), colorFromBgr(color));
        painter.drawRect(QRectF(x, y + 2, 12, 12));
        painter.drawText(QRectF(x + 16, y, 150, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    for (const MonthRow* row : palettes) {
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
        for (std::size_t k = 1; k <= 6; ++k) {
            if (k <= 4 && !row->palette[k].visible)
                continue;
            item(x, row->palette[k].color,
                row->palette[k].caption.trimmed() + QLatin1Char(' ') + row->paletteNames[k]);
            x += 170;
        }
        y += 20;
    }
    painter.drawText(QRectF(0, y + 4, table.width(), 16), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Vytištěno %1").arg(printDate.toString(QStringLiteral("d.M.yyyy"))));
    painter.restore();
}
