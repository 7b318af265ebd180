/*
 * Builds a fixed-size About dialog with a painted program picture on the left and a sunken frame
 * of centred text rows on the right, with every position and size passing through
 * twipsToPixelsRounded. Two LinkLabel rows hand their clicks to the Desktop passed in, which must
 * outlive the dialog because the lambdas reach it through desktop_. The object names matter beyond
 * this file: Help maps "Form35" to a help chapter, so F1 here depends on that name.
 */
#include "ui/aux/AboutDialog.h"

#include "platform/gui/Desktop.h"
#include "ui/aux/Artwork.h"
#include "ui/common/Fonts.h"
#include "ui/common/Twips.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

// Image1: the program's picture, drawn at the screen's own resolution.
class ProgramPicture final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The 2-pixel inset on each side keeps the artwork off the widget edges, and
        // paintProgramPicture then fits the largest centred square, so a 100 x 100 widget draws
        // into a 96 x 96 square.
        paintProgramPicture(painter, QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

// Every text row shares left 60 and width 4320, so inside the 4380-wide frame each row reaches
// exactly to the frame's right edge; only the top differs from row to row.
QLabel* centredLabel(QWidget* parent, const QString& name, const QString& text, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(twipsToPixelsRounded(60), twipsToPixelsRounded(top),
        twipsToPixelsRounded(4320), twipsToPixelsRounded(255));
    return label;
}

} // namespace

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first, then the signal fires only for a left-button release still
    // inside the label, so pressing and dragging off the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

QString AboutDialog::versionLine()
{
    // The text is built from the version macros directly, with two spaces after the word and a
    // trailing space; programVersion builds the same numbers separately, so a format change needs
    // both places.
    return QStringLiteral("verze  ") + QString::number(LOMVIDA_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(LOMVIDA_VERSION_MINOR) + QLatin1Char('.')
        + QString::number(LOMVIDA_VERSION_PATCH) + QStringLiteral(" pro 32-bit Windows ");
}

// CustomizeWindowHint drops the default decorations, leaving only the title and close button
// listed here, and the fixed-size hint together with setFixedSize keeps the window from being
// resized.
AboutDialog::AboutDialog(Desktop& desktop, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , desktop_(desktop)
{
    // Help::chapterOf looks this name up to pick the chapter for F1, so renaming it changes the
    // help shown.
    setObjectName(QStringLiteral("Form35"));
    setWindowTitle(QStringLiteral("O programu Lomvida"));
    setWindowIcon(programIcon());
    const QFont font = arialPointFont(8.25);
    setFont(font);
    setFixedSize(twipsToPixelsRounded(5940), twipsToPixelsRounded(3600));

    auto* image = new ProgramPicture(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipsToPixelsRounded(120), twipsToPixelsRounded(120),
        twipsToPixelsRounded(1200), twipsToPixelsRounded(1200));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(twipsToPixelsRounded(1440), twipsToPixelsRounded(60),
        twipsToPixelsRounded(4380), twipsToPixelsRounded(2820));

    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    // Only the name row gets the bold 9.75-point copy; the other rows keep the 8.25-point dialog
    // font.
    auto* name = centredLabel(frame, QStringLiteral("programName"), QStringLiteral("Lomvida"), 90);
    name->setFont(bold);
    centredLabel(frame, QStringLiteral("Label2_0"), versionLine(), 390);
    // Row tops step by 255, the row height, from 780 through 1290 and again from 1680 to 1935, so
    // those rows touch without overlapping.
    centredLabel(
        frame, QStringLiteral("Label2_1"), QStringLiteral("Autor programu: Lomvida software"), 780);
    centredLabel(frame, QStringLiteral("Label2_3"),
        QStringLiteral("Kalendář a plánovač pro zaměstnance"), 1035);
    centredLabel(frame, QStringLiteral("Label2_7"), QStringLiteral("Czech Republic"), 1290);

    auto* mail = new LinkLabel(QStringLiteral("e-mail:  ") + makerEmail(), frame);
    mail->setObjectName(QStringLiteral("Label1"));
    mail->setAlignment(Qt::AlignCenter);
    mail->setGeometry(twipsToPixelsRounded(60), twipsToPixelsRounded(1680),
        twipsToPixelsRounded(4320), twipsToPixelsRounded(255));
    mail->setCursor(Qt::PointingHandCursor);
    // Both link rows share this blue WindowText palette; only the web row is also underlined.
    QPalette blue = mail->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    mail->setPalette(blue);
    // The mail row opens a mailto: URL built from the same address it shows, through Desktop
    // rather than through Qt directly.
    connect(mail, &LinkLabel::clicked, this,
        [this] { desktop_.open(QUrl(QStringLiteral("mailto:") + makerEmail())); });

    auto* web = new LinkLabel(makerWebAddress(), frame);
    web->setObjectName(QStringLiteral("Label5"));
    web->setAlignment(Qt::AlignCenter);
    web->setGeometry(twipsToPixelsRounded(60), twipsToPixelsRounded(1935),
        twipsToPixelsRounded(4320), twipsToPixelsRounded(255));
    web->setCursor(Qt::PointingHandCursor);
    web->setPalette(blue);
    QFont underlined = font;
    underlined.setUnderline(true);
    web->setFont(underlined);
    connect(web, &LinkLabel::clicked, this,
        [this] { desktop_.open(QUrl(QStringLiteral("https://") + makerWebAddress())); });

    // An empty boxed label: only its frame outline is drawn.
    auto* boxed = new QLabel(QString(), frame);
    boxed->setObjectName(QStringLiteral("Label2_6"));
    boxed->setAlignment(Qt::AlignCenter);
    boxed->setFrameShape(QFrame::Box);
    boxed->setGeometry(twipsToPixelsRounded(360), twipsToPixelsRounded(2340),
        twipsToPixelsRounded(3720), twipsToPixelsRounded(270));

    auto* ok = new QPushButton(QStringLiteral("&Zavřít"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Being both default and auto-default, the button takes Enter from anywhere in the dialog and
    // closes it with accept.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    // Right edge 4320 + 1500 = 5820 and bottom 3000 + 420 = 3420 stay inside the 5940 x 3600
    // dialog.
    ok->setGeometry(twipsToPixelsRounded(4320), twipsToPixelsRounded(3000),
        twipsToPixelsRounded(1500), twipsToPixelsRounded(420));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes through QDialog::reject, as the cancel button would.
}
