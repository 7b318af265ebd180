/*
 * Builds a fixed-size white frame that lists two groups of news lines on alternating white and
 * grey rows, split by a sunken line and a heading, with a check box and a close button at the
 * bottom. The rows, the separator and the heading are collected in texts_, and the panel filters
 * their events. paintEvent first tries to draw a stored picture of the whole page through
 * KeptPicture; when that works, the filter swallows the texts' own paints. Otherwise the panel
 * paints its background, the row backs and the captioned frame, and the texts paint themselves.
 * Check box clicks go out as novinkyClicked, and the close button hides the panel.
 */
#include "ui/main/NewsPanel.h"

#include "ui/common/Fonts.h"
#include "ui/common/KeptPicture.h"
#include "ui/common/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Panel size converted from twips; the row widths and the bottom controls are placed from these
// two values.
constexpr int Width = twipsToPixelsRounded(7695);
constexpr int Height = twipsToPixelsRounded(9240);
// Fixed pixel height of every news row; nine older rows take 9 × 19 = 171 pixels.
constexpr int RowHeight = 19;
constexpr int Margin = 12;
constexpr int TextIndent = 8; // the text starts this far inside its row

// One list of notes on rows alternately white and light grey; returns the bottom. The panel
// paints the rows' backs.
int addRows(QWidget* parent, const QStringList& rows, const QString& namePrefix, int top,
    QList<QWidget*>* texts)
{
    // One font is built once and shared by every row in this list.
    const QFont font = arialPointFont(9, false);
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new QLabel(rows[i], parent);
        texts->append(label);
        label->setIndent(TextIndent);
        // Names count from 1: the first older row is "newsOlder_1".
        label->setObjectName(namePrefix + QString::number(i + 1));
        label->setFont(font);
        QPalette palette = label->palette();
        // Even indexes are white and odd ones grey, so every list starts on a white row whatever
        // the previous list ended with.
        palette.setColor(
            QPalette::Window, i % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        // Row i sits at top + i × 19 and spans the panel minus a margin on each side.
        label->setGeometry(Margin, top + i * RowHeight, Width - 2 * Margin, RowHeight);
    }
    // Example: nine rows from top 34 end at 34 + 9 × 19 = 205.
    return top + int(rows.size()) * RowHeight;
}

} // namespace

// The same text serves as the accessible name and as the caption painted into the frame line.
QString NewsPanel::captionText()
{
    return QStringLiteral(" Novinky Lomvida verze 2.0.2.c");
}

QStringList NewsPanel::olderNews()
{
    return {
        QStringLiteral("Zařazení zobrazení dekád v kalendáři"),
        QStringLiteral("Zvýraznění dekád v kalendáři"),
        QStringLiteral("Možnost zadat až 20 dní dovolené"),
        QStringLiteral("Zobrazení barevných symbolů na hlavním panelu"),
        QStringLiteral("Po startu zobrazit oblíbeného uživatele"),
        QStringLiteral("Kvalitní tisk kalendáře"),
        QStringLiteral("Zobrazení aktuálního týdne na kalendáři "),
        QStringLiteral("Zvětšení kalenáře pro lepší čitelnost"),
        QStringLiteral(
            "Možnost nastavit vlastní barvy pro soboty, nedělě, státní svátky a aktuélní "
            "týden"),
    };
}

QStringList NewsPanel::newerNews()
{
    return {
        QStringLiteral("Možnost nastavení nepřetržitého provozu na čtyřsměnný"),
        QStringLiteral("Možnost zadat do nepřetržitého provozu zobrazení státních svátků"),
        QStringLiteral("Nový panel pro nastavování parametrů programu"),
        QStringLiteral("Možnost počítat dekády pouze v rámci jednoho měsíce"),
        QStringLiteral("Zobrazení barevných symbolů na hlavním panelu"),
        QStringLiteral("Možnost zadávat vlastní jména pro tisk kalendářů"),
        QStringLiteral("Přehledný způsob pro zadání oblíbeného uživatele"),
        QStringLiteral("Možnost zadat dovolenou pro aktuální i příští rok "),
        QStringLiteral("Možnost zadat pro nepřetržitý provoz až osmitýdenní cyklus"),
        QStringLiteral("Možnost vlastního pojmenování směn ve čtyřsměnném provoze"),
        QStringLiteral("Možnost zobrazit v kalendáři dny pravidelných termínů barevně"),
        QStringLiteral("Možnost zadat dva druhy nepravidelných termínů "),
    };
}

NewsPanel::NewsPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1_0"));
    setAccessibleName(captionText());
    setFont(arialPointFont(11.25, true));
    setFixedSize(Width, Height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    // The first list starts at y 34, below the caption drawn in paintPage.
    int y = addRows(this, olderNews(), QStringLiteral("newsOlder_"), 34, &texts_);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("newsSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Positions follow the end of the older rows. With y = 205, the separator is at 215, the
    // heading at 225, and the newer rows start at 255; twelve rows then end at 483.
    line->setGeometry(Margin, y + 10, Width - 2 * Margin, 3);
    texts_.append(line);

    auto* heading = new QLabel(QStringLiteral(" Novinky Lomvida verze 2.0.3 "), this);
    heading->setObjectName(QStringLiteral("Label10_0"));
    heading->setFont(arialPointFont(11.25, true));
    heading->setGeometry(Margin, y + 20, Width - 2 * Margin, 24);
    texts_.append(heading);

    y = addRows(this, newerNews(), QStringLiteral("newsNewer_"), y + 50, &texts_);
    // Every collected text gets the filter, so eventFilter can suppress their paints when the
    // picture already shows them.
    for (QWidget* text : std::as_const(texts_))
        text->installEventFilter(this);

    check1_
        = new QCheckBox(QStringLiteral("Zobrazit tutu informaci vždy při startu programu"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setFont(arialPointFont(9, false));
    // The check box is narrowed by 110 pixels to leave room for the 100-pixel close button and a
    // gap.
    check1_->setGeometry(Margin, Height - 44, Width - 2 * Margin - 110, 24);
    connect(check1_, &QCheckBox::clicked, this, &NewsPanel::novinkyClicked);

    close_ = new QPushButton(QStringLiteral("&Zavřít"), this);
    close_->setObjectName(QStringLiteral("ComNovinkyProgramu"));
    close_->setFont(arialPointFont(9, false));
    close_->setGeometry(Width - Margin - 100, Height - 46, 100, 28);
    // Hides the panel without deleting it, so it can be shown again with its state kept.
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
}

void NewsPanel::setPictureFolder(const QString& folder)
{
    // Only stored; it takes effect at the next paint.
    pictureFolder_ = folder;
}

bool NewsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Lines that the picture under them already shows are not drawn again.
    if (event->type() == QEvent::Paint && drawsPicture_)
        return true;
    // Every other event, and paints when no picture was drawn, pass on unchanged.
    return QFrame::eventFilter(watched, event);
}

void NewsPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawsPicture_ = false; // the picture drawn anew needs the lines to draw themselves
    // Children paint after their parent, so this flag, set during the panel's paint, decides how
    // the texts' paints that follow are handled.
    drawsPicture_ = paintPicture(painter, event->rect());
    if (!drawsPicture_)
        paintPage(painter);
}

// Its twenty-three lines of text take longer to draw than the rest of the window's start: the
// page with them, as drawn at the first start, is kept for the next starts. The check box and
// the button stay live over it.
bool NewsPanel::paintPicture(QPainter& painter, const QRect& exposed)
{
    // The picture is looked up under the folder and the key "news". With an empty folder the panel
    // is drawn each time, as the header states.
    const KeptPicture kept(pictureFolder_, QStringLiteral("news"));
    const int ratio = kept.ratioFor(painter);
    // A ratio of zero makes the panel fall back to painting itself.
    if (ratio == 0)
        return false;
    // When the stored picture can be drawn for the exposed area, nothing else is painted.
    if (kept.draw(painter, size(), ratio, exposed))
        return true;
    // Builds a new picture at the painter's ratio from the live page and the rendered texts.
    QImage picture = KeptPicture::blank(size(), ratio);
    {
        QPainter onPicture(&picture);
        paintPage(onPicture);
        // Each text is rendered at its own position together with its children. The inner scope
        // ends onPicture before the image is drawn and kept.
        for (QWidget* text : std::as_const(texts_))
            text->render(&onPicture, text->pos(), QRegion(), QWidget::DrawChildren);
    }
    // The whole new picture is drawn, so the exposed rectangle is covered as well.
    painter.drawImage(QPointF(0, 0), picture);
    kept.keep(picture);
    return true;
}

void NewsPanel::paintPage(QPainter& painter)
{
    // Fills the panel background, then each label's row back; qobject_cast skips the separator
    // line, which is a plain QFrame.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (QWidget* text : std::as_const(texts_)) {
        if (qobject_cast<QLabel*>(text))
            painter.fillRect(text->geometry(), text->palette().color(QPalette::Window));
    }
    // A frame line with the caption set into it.
    const QString caption = captionText();
    const QFontMetrics metrics(font());
    // The frame's top edge sits half a line height plus 4 pixels down, so the caption text crosses
    // it.
    const int captionMid = metrics.height() / 2 + 4;
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The half-pixel offsets place the one-pixel lines on pixel centres for a crisp edge.
    painter.drawRect(QRectF(4.5, captionMid + 0.5, width() - 9, height() - captionMid - 5));
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    // The caption box starts at x 10 and is 4 pixels wider than the text; filling it white cuts
    // the gap into the frame line.
    const QRect text(10, 4, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(text, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption);
}
