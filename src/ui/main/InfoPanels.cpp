/*
 * Builds the information panels: a legend of the grid's symbols and colours with the user count,
 * the Czech or Slovak holiday overview, and the drawn holiday icon. Sizes are given in twips and
 * turned into pixels, so the panels keep their designed proportions. SymbolLegendPanel is filled
 * once with its designed captions and is updated afterwards through setSymbols, setUserCount and
 * setChangeMarkShown. HolidayOverviewPanel creates one label per entry of its line table in the
 * constructor. refresh rewrites every label from that table, using the stored feast dates and,
 * when set, the start year's holiday table; each setter stores its value and calls refresh.
 */
#include "ui/main/InfoPanels.h"

#include "platform/Text.h"
#include "ui/main/GridFonts.h"
#include "ui/main/WidgetScale.h"
#include "ui/main/YearGridWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace {

// Background of every second shown line in the holiday overviews.
const QColor LightGrey = colorFromBgr(0xE0E0E0);

// A framed cell with centred bold text, 315 by 255 twips, the same size as ChangeMarkBox, so every
// cell in the legend's first column lines up.
QLabel* symbolBox(const QString& text, QWidget* parent)
{
    auto* box = new QLabel(text, parent);
    box->setFont(arialFont(8.25, true));
    box->setAlignment(Qt::AlignCenter);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setFixedSize(twipsToPixelsRounded(315), twipsToPixelsRounded(255));
    return box;
}

// The symbol box of a changed day: a white cell with the grid's mark.
class ChangeMarkBox : public QWidget {
public:
    explicit ChangeMarkBox(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(twipsToPixelsRounded(315), twipsToPixelsRounded(255));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The half-pixel inset puts the one-pixel border on whole pixels inside the widget; the
        // mark is drawn one pixel further in, so it does not cover the border.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        drawChangeMark(p, QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The designed size of the symbol legend, and the row a changed day adds to it.
constexpr int SymbolPanelWidth = 4575;
constexpr int SymbolPanelHeight = 6960;
// setChangeMarkShown adds this to the height: 6960 + 330 = 7290 twips while the mark is shown.
constexpr int ChangeMarkRowHeight = 330;

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(arialFont(9.75, true));
    return label;
}

// Every close button has the same caption, font and size; only the object name differs, and the
// caller connects the click.
QPushButton* closeButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("&Zavřít"), parent);
    button->setObjectName(name);
    button->setFont(arialFont(8.25));
    button->setFixedSize(twipsToPixelsRounded(1215), twipsToPixelsRounded(375));
    return button;
}

void placeIcon(PanelFrame* panel)
{
    // Inside the top right corner, clear of the etched lines (two pixels each way).
    auto* icon = new HolidayIcon(panel);
    icon->setObjectName(QStringLiteral("holidayIcon"));
    // x is two pixels from the right edge plus two of clearance, and y is the frame line plus the
    // same four pixels. The panel's width must already be fixed when this runs.
    icon->move(panel->width() - 2 - icon->width() - 2, panel->frameLineY() + 2 + 2);
}

// One line of an overview: its text and the holiday it stands for.
struct OverviewLine {
    const char16_t* text;
    int day, month; // 0 for a moving feast
    MovingFeast feast = MovingFeast::None;
    bool describedLine = true; // false: shown only where the law of the start year has it
};

constexpr MovingFeast EasterMonday = MovingFeast::EasterMonday;
constexpr MovingFeast GoodFriday = MovingFeast::GoodFriday;

// One entry per overview line, in display order. The constructor and refresh both walk the same
// table by index, so lines_[i] is the label of entry i.
const OverviewLine CzechLines[] = {
    { u"1. leden - Den obnovy samostatného českého státu (1993)", 1, 1 },
    { u" Velký pátek   ( pohyblivý svátek )", 0, 0, GoodFriday, false },
    { u" Velikonoční pondělí   ( pohyblivý svátek )", 0, 0, EasterMonday },
    { u"1. květen - Svátek práce", 1, 5 },
    { u"8. květen - Den osvobození od fašismu (1945)", 8, 5 },
    { u"5. červenec - Den slovanských věrozvěstů Cyrila a Metoděje", 5, 7 },
    { u"6. červenec - Den upálení mistra Jana Husa (1415)", 6, 7 },
    { u"28. září - Den české státnosti", 28, 9 },
    { u"28. říjen - Den vzniku samostatného československého státu (1918)", 28, 10 },
    { u"17. listopad - Den boje za svobodu a demokracii ", 17, 11 },
    { u"24. prosinec - Štědrý den", 24, 12 },
    { u"25. prosinec - 1. svátek vánoční", 25, 12 },
    { u"26. prosinec - 2. svátek vánoční ", 26, 12 },
};

const OverviewLine SlovakLines[] = {
    { u"1. leden - Deň vzniku Slovenskej republiky", 1, 1 },
    { u"6. leden - Zjavenie Pána (Traja králi)", 6, 1 },
    { u" Veľký piatok   (pohyblivý svátek)", 0, 0, GoodFriday },
    { u" Veľkonočný pondelok   ( pohyblivý svátek )", 0, 0, EasterMonday },
    { u"1. květen - Sviatok práce", 1, 5 },
    { u"8. květen - Deň víťazstva nad fašizmom", 8, 5 },
    { u"5. červenec - Sviatok svätého Cyrila a svätého Metoda", 5, 7 },
    { u"29. srpen - Výročie Slovenského Národného Povstania", 29, 8 },
    { u"1. září - Deň Ústavy Slovenskej republiky", 1, 9 },
    { u"15. září - Sedembolestná Panna Mária", 15, 9 },
    { u"28. říjen - Deň vzniku Česko-Slovenska", 28, 10, MovingFeast::None, false },
    { u"30. říjen - Výročie Deklarácie slovenského národa", 30, 10, MovingFeast::None, false },
    { u"1. listopadu - Sviatok všetkých svätých", 1, 11 },
    { u"17. listopad - Deň boja za slobodu a demokraciu", 17, 11 },
    { u"24. prosinec - Štedrý deň", 24, 12 },
    { u"25. prosinec - Prvý sviatok vianočný", 25, 12 },
    { u"26. prosinec - Druhý sviatok vianočný", 26, 12 },
};

// The slot of a line's holiday in a table, or -1.
int slotOfLine(const HolidayTable& table, const OverviewLine& line)
{
    // Fixed days are looked up by day and month, and a moving feast by its position in the table's
    // feasts list; either way, -1 means the table lacks the holiday.
    if (line.feast == MovingFeast::None)
        return table.find(line.day, line.month);
    const auto it = std::find(table.feasts.begin(), table.feasts.end(), line.feast);
    return it == table.feasts.end() ? -1 : int(it - table.feasts.begin());
}

} // namespace

QString movingFeastPrefix(QDate date)
{
    // An invalid date gives an empty text, so the feast line is shown without a date. A valid day
    // 9 gives "9." followed by the regional stand-alone month name and " -".
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + u'.' + regionalLocale().standaloneMonthName(date.month())
        + QStringLiteral(" -");
}

SymbolLegendPanel::SymbolLegendPanel(QWidget* parent)
    : PanelFrame(QStringLiteral(" Vysvětlivky použitých symbolů "), arialFont(11.25, true),
        Qt::white, parent)
{
    setObjectName(QStringLiteral("Frame1_1"));
    setFixedSize(twipsToPixelsRounded(SymbolPanelWidth), twipsToPixelsRounded(SymbolPanelHeight));
    setFont(arialFont(8.25));

    // Column 0 holds the symbol cells and is at least one cell wide; column 1 takes the spare
    // width for the captions.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(0, twipsToPixelsRounded(315));
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addHeading
        = [&](const QString& text) { grid->addWidget(heading(text, this), row++, 0, 1, 2); };
    auto addSymbol = [&](const QString& symbol, const QString& text) {
        grid->addWidget(symbolBox(symbol, this), row, 0);
        grid->addWidget(new QLabel(text, this), row++, 1);
    };
    addHeading(QStringLiteral("Týden"));
    addSymbol(QStringLiteral("T"), QStringLiteral("Číslo týdne v roce"));
    addSymbol(QStringLiteral("D"), QStringLiteral("Počet pracovních dnů v týdnu"));
    // A 4-pixel empty row separates the groups. row is advanced by every addition, so no two
    // widgets share a row.
    grid->setRowMinimumHeight(row++, 4);
    addHeading(QStringLiteral("Dekáda"));
    addSymbol(QStringLiteral("č"), QStringLiteral("Číslo dekády v měsíci"));
    addSymbol(QStringLiteral("d"), QStringLiteral("Počet pracovních dnů v dekádě"));
    grid->setRowMinimumHeight(row++, 4);
    addHeading(QStringLiteral("Databáze"));
    userCount_ = new QLabel(QStringLiteral("Počet osob v databázi je : "), this);
    userCount_->setObjectName(QStringLiteral("Label1_46"));
    grid->addWidget(userCount_, row++, 0, 1, 2);
    grid->setRowMinimumHeight(row++, 4);
    addHeading(QStringLiteral("Použití barevných symbolů"));
    // Only slots 1 to 6 are used, and index 0 of squares_ and captions_ stays null; setSymbols
    // likewise reads only items 1 to 6.
    for (int i = 1; i <= 6; ++i) {
        squares_[i] = symbolBox(QString(), this);
        squares_[i]->setObjectName(QStringLiteral("LbN_%1").arg(i));
        // Auto fill lets the Window colour that setSymbols puts in the palette paint the cell.
        squares_[i]->setAutoFillBackground(true);
        captions_[i] = new QLabel(this);
        captions_[i]->setObjectName(QStringLiteral("Lbi_%1").arg(i));
        grid->addWidget(squares_[i], row, 0);
        grid->addWidget(captions_[i], row++, 1);
    }
    changeMarkBox_ = new ChangeMarkBox(this);
    changeMarkBox_->setObjectName(QStringLiteral("LbZmena"));
    changeMarkCaption_ = new QLabel(QStringLiteral("Den změněný proti plánu směn"), this);
    changeMarkCaption_->setObjectName(QStringLiteral("LbiZmena"));
    grid->addWidget(changeMarkBox_, row, 0);
    grid->addWidget(changeMarkCaption_, row++, 1);
    // Hidden until setChangeMarkShown(true); changeMarkShown_ starts false to match.
    changeMarkBox_->hide();
    changeMarkCaption_->hide();

    auto* close = closeButton(QStringLiteral("cmdOK"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    // The top margin clears the caption that the frame draws.
    layout->setContentsMargins(14, captionHeight() + 10, 14, 12);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(close, 0, Qt::AlignRight);

    // As designed, before the first drawing.
    std::array<LegendItem, 7> designed;
    // Captions for slots 1 to 6, in order; the trailing blanks are part of the texts.
    static const char16_t* const names[] = { u"První směna", u"Druhá směna ", u"Třetí směna ",
        u"Čtvrtá směna ", u"Volný den", u"Plánovaná dovolená" };
    for (int i = 1; i <= 6; ++i) {
        designed[i].visible = true;
        designed[i].caption = QString::fromUtf16(names[i - 1]);
    }
    setSymbols(designed);
}

void SymbolLegendPanel::setSymbols(const std::array<LegendItem, 7>& symbols)
{
    for (int i = 1; i <= 6; ++i) {
        const LegendItem& item = symbols[std::size_t(i)];
        QPalette pal = squares_[i]->palette();
        // Colours are held as BGR values and converted here; each cell and its caption are shown
        // or hidden together.
        pal.setColor(QPalette::Window, colorFromBgr(item.color));
        squares_[i]->setPalette(pal);
        squares_[i]->setVisible(item.visible);
        captions_[i]->setText(item.caption);
        captions_[i]->setVisible(item.visible);
    }
}

void SymbolLegendPanel::setChangeMarkShown(bool shown, double scale)
{
    // Returns early when nothing changes, so repeated calls do not resize the panel.
    if (shown == changeMarkShown_)
        return;
    changeMarkShown_ = shown;
    changeMarkBox_->setVisible(shown);
    changeMarkCaption_->setVisible(shown);
    const int height = SymbolPanelHeight + (shown ? ChangeMarkRowHeight : 0);
    // The new size goes through setBuiltFixedSize with the given scale, growing by
    // ChangeMarkRowHeight while the mark is shown.
    setBuiltFixedSize(
        this, QSize(twipsToPixelsRounded(SymbolPanelWidth), twipsToPixelsRounded(height)), scale);
}

void SymbolLegendPanel::setUserCount(int count)
{
    // The whole text is rebuilt, so the new count replaces any earlier one.
    userCount_->setText(QStringLiteral("Počet osob v databázi je : ") + QString::number(count));
}

HolidayOverviewPanel::HolidayOverviewPanel(bool czech, QWidget* parent)
    : PanelFrame(czech ? QStringLiteral(" Státní svátky a dny volna České republiky  ")
                       : QStringLiteral(" Státní svátky a dny volna Slovenské republiky  "),
        arialFont(11.25, true), Qt::white, parent)
    , czech_(czech)
{
    setObjectName(czech ? QStringLiteral("Frame1_2") : QStringLiteral("Frame1_3"));
    // The designed heights differ: 6210 twips for the Czech panel and 6180 for the Slovak one.
    setFixedSize(twipsToPixelsRounded(6375), twipsToPixelsRounded(czech ? 6210 : 6180));
    setFont(arialFont(9));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, captionHeight() + 16, 10, 12);
    layout->setSpacing(0);
    const std::span<const OverviewLine> lines = czech ? std::span<const OverviewLine>(CzechLines)
                                                      : std::span<const OverviewLine>(SlovakLines);
    int described = 0;
    for (const OverviewLine& entry : lines) {
        auto* line = new QLabel(QString::fromUtf16(entry.text), this);
        // The described lines keep their numbers; an added one is named for its holiday.
        const QString added = entry.feast == MovingFeast::GoodFriday
            ? QStringLiteral("goodFriday")
            : QStringLiteral("day%1_%2").arg(entry.day).arg(entry.month);
        // For example, the third described Czech line is named "Frame1_2_line3". The Czech Good
        // Friday line, which is not described, is "Frame1_2_goodFriday", and the Slovak entry with
        // day 28 and month 10 is "Frame1_3_day28_10". described counts only described lines, so
        // added lines skip no numbers.
        line->setObjectName(entry.describedLine
                ? QStringLiteral("%1_line%2").arg(objectName()).arg(++described)
                : objectName() + u'_' + added);
        line->setAutoFillBackground(true);
        line->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(line);
        lines_.append(line);
    }
    layout->addStretch(1);
    auto* close = closeButton(
        czech ? QStringLiteral("ComStatniSvatky") : QStringLiteral("ComStatniSvatkySK"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    layout->addSpacing(8);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Runs after setFixedSize, so the icon is placed from the final width; refresh then sets the
    // texts, visibility and colours for the first time.
    placeIcon(this);
    refresh();
}

void HolidayOverviewPanel::setMovingFeastDates(
    const QString& easterMonday, const QString& goodFriday)
{
    // Each text is put unchanged in front of its feast line; an empty text leaves the line without
    // a date.
    easterMonday_ = easterMonday;
    goodFriday_ = goodFriday;
    refresh();
}

void HolidayOverviewPanel::followLaw(std::optional<HolidayTable> startYear)
{
    // An empty optional brings back the fixed visibility given by describedLine.
    startYear_ = std::move(startYear);
    refresh();
}

void HolidayOverviewPanel::refresh()
{
    const std::span<const OverviewLine> lines = czech_ ? std::span<const OverviewLine>(CzechLines)
                                                       : std::span<const OverviewLine>(SlovakLines);
    int shown = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OverviewLine& entry = lines[i];
        QLabel* label = lines_[qsizetype(i)];
        QString text = QString::fromUtf16(entry.text);
        if (entry.feast == MovingFeast::EasterMonday)
            text.prepend(easterMonday_);
        else if (entry.feast == MovingFeast::GoodFriday)
            text.prepend(goodFriday_);
        // Without a start-year table, only the described lines show. With one, a line shows
        // exactly when its holiday has a slot, whatever describedLine says, and a slot marked as a
        // working day gets the suffix.
        bool visible = entry.describedLine;
        if (startYear_) {
            const int slot = slotOfLine(*startYear_, entry);
            visible = slot >= 0;
            if (visible && startYear_->workingDay[std::size_t(slot)])
                text += QStringLiteral(" (pracovní den)");
        }
        label->setText(text);
        label->setVisible(visible);
        if (!visible)
            continue;
        // Shown lines alternate white and light grey.
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, shown++ % 2 == 0 ? QColor(Qt::white) : LightGrey);
        label->setPalette(pal);
    }
    // The panels are laid out for their described lines (twelve and fifteen); the lines
    // that the law added later must fit too.
    const int lineHeight = czech_ ? (shown > 12 ? 26 : 28) : (shown > 15 ? 21 : 23);
    for (QLabel* label : lines_)
        label->setMinimumHeight(lineHeight);
}

QStringList HolidayOverviewPanel::lines() const
{
    QStringList texts;
    for (const QLabel* line : lines_) {
        // isHidden checks the label's own flag, so the result follows refresh even while the panel
        // itself is hidden.
        if (!line->isHidden())
            texts.append(line->text());
    }
    return texts;
}

HolidayIcon::HolidayIcon(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(twipsToPixelsRounded(480), twipsToPixelsRounded(480));
}

// A calendar leaf with a red band and a star: drawn, so it stays sharp at any scale.
void HolidayIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is larger at the top, leaving room for the rings, which reach three pixels above
    // the page.
    const QRectF page = QRectF(rect()).adjusted(3.5, 4.5, -3.5, -2.5);
    QPainterPath leaf;
    leaf.addRoundedRect(page, 3, 3);
    p.fillPath(leaf, Qt::white);
    p.save();
    // The clip keeps the 8-pixel band inside the rounded corners; save and restore remove it
    // before the outline is drawn.
    p.setClipPath(leaf);
    p.fillRect(QRectF(page.left(), page.top(), page.width(), 8), QColor(0xD0, 0x20, 0x20));
    p.restore();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.drawPath(leaf);
    // Rings of the leaf.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.drawLine(QPointF(page.left() + 7, page.top() - 3), QPointF(page.left() + 7, page.top() + 3));
    p.drawLine(
        QPointF(page.right() - 7, page.top() - 3), QPointF(page.right() - 7, page.top() + 3));
    // A star for the feast day.
    QPainterPath star;
    // The star is centred in the part of the page below the band.
    const QPointF c(page.center().x(), page.top() + 8 + (page.height() - 8) / 2);
    const double outer = 8, inner = 3.4;
    // Ten points alternate between the outer radius 8 and the inner radius 3.4, 36 degrees apart,
    // starting straight up at 90 degrees. The sine is subtracted because widget y grows downward.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.fillPath(star, QColor(0xE0, 0xA0, 0x00));
    p.setPen(QPen(QColor(0xA0, 0x60, 0x00), 0.8));
    p.drawPath(star);
}
