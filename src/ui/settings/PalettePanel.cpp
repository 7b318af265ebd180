/*
 * Builds the palette panel with five rows, one per shift kind: four shifts in one frame and the
 * day off in another. Each row has a colour swatch, a ColorButton that opens a chooser through the
 * host's dialogs, and a name box. The model holds the working colours and names. The panel writes
 * to it through choosePaletteColor and setShiftName, and repaints or refills itself on
 * paletteChanged and shiftNamesChanged. Places are given in twips and converted by twipPlace. The
 * heading of the name column is then moved to the row where the style draws the group box caption.
 */
#include "ui/settings/PalettePanel.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "platform/gui/Dialogs.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/Fonts.h"
#include "ui/settings/Place.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <algorithm>

namespace {
// A name box: the whole text is selected when it gets the focus.
class NameBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Selecting is deferred until after the focus event is handled, so the mouse press that
        // gave the focus cannot place the cursor afterwards and drop the selection.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};
}

QSize PalettePanel::designSize()
{
    // The size goes through the same twip conversion as every place in the panel, so it matches
    // the widgets laid out inside.
    return twipPlace(0, 0, 9105, 4845).size();
}

PalettePanel::PalettePanel(SettingsHost& host)
    : SettingsPanel(host)
{
    setObjectName(QStringLiteral("Picture2"));
    SettingsWindowModel& model = host.model;
    helpLabel(this, QStringLiteral("Label5"), twipPlace(300, 60, 8310, 615),
        settingsHelpText(QStringLiteral("Label5"), 0));

    QGroupBox* frame4 = placed<QGroupBox>(this, QStringLiteral("Frame4_0"),
        twipPlace(240, 780, 8385, 2595), QStringLiteral(" Nastavení barev pro směny 1 - 4  "));
    // The heading of the name column stands on the frame's caption row, where the style
    // puts the caption: placed by the design's height it sat on the frame's top line and
    // touched the first name field.
    QLabel* label22 = placed<QLabel>(frame4, QStringLiteral("Label22"),
        twipPlace(5400, 290, 2950, 250), QStringLiteral("Označení směny [max. 15 znaků]"));
    // The option is filled the way the group box fills it for painting, so subControlRect reports
    // the caption rectangle for this frame's actual title, font and alignment.
    QStyleOptionGroupBox caption;
    caption.initFrom(frame4);
    caption.text = frame4->title();
    caption.lineWidth = 1;
    caption.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    caption.textAlignment = frame4->alignment();
    const QRect captionRect = frame4->style()->subControlRect(
        QStyle::CC_GroupBox, &caption, QStyle::SC_GroupBoxLabel, frame4);
    // The heading keeps its x and width and takes the caption's top. Its height is at least one
    // line of its own font, so a shorter caption rectangle cannot clip it.
    label22->setGeometry(label22->x(), captionRect.top(), label22->width(),
        std::max(captionRect.height(), label22->fontMetrics().height()));
    QGroupBox* frame5 = placed<QGroupBox>(this, QStringLiteral("Frame5"),
        twipPlace(240, 3480, 8385, 915), QStringLiteral("Nastavení barvy pro den volna "));

    static const char* const buttons[6]
        = { nullptr, "Nastavit barvu - první", "Nastavit barvu - druhá", "Nastavit barvu - třetí",
              "Nastavit barvu - čtvrtá", "Nastavit barvu - volno" };
    // The rows are in twips, indexed by k - 1. The day-off row (k = 5) is measured inside the
    // smaller frame5, which is why its values are the lowest.
    const int swatchRows[5] = { 480, 1005, 1530, 2055, 300 };
    const int nameRows[5] = { 540, 1080, 1620, 2130, 390 };
    for (int k = 1; k <= 5; ++k) {
        // Kinds 1 to 4 go into the shift frame and kind 5 into the day-off frame.
        QWidget* frame = k <= 4 ? static_cast<QWidget*>(frame4) : frame5;
        const int row = swatchRows[k - 1];
        ColorSwatch* swatch = placed<ColorSwatch>(
            frame, QStringLiteral("Label3_%1").arg(k), twipPlace(360, row, 2415, 435), QString());
        swatch->setFont(arialPointFont(9.75));
        label3_[size_t(k)] = swatch;
        ColorButton* button = placed<ColorButton>(frame, QStringLiteral("ComRanni_%1").arg(k),
            twipPlace(k <= 4 ? 2970 : 2940, row, 2415, 435), host.dialogs(),
            QString::fromUtf8(buttons[k]), swatch);
        // k is captured by value, so each button reports its own kind to pick.
        connect(
            button, &ColorButton::colorChosen, this, [this, k](quint32 color) { pick(k, color); });
        QLineEdit* name = placed<NameBox>(frame, QStringLiteral("Text5_%1").arg(k),
            twipPlace(k <= 4 ? 5535 : 5505, nameRows[k - 1], 2355, 330));
        // Typing stops at the model's ShiftNameWidth characters.
        name->setMaxLength(SettingsWindowModel::ShiftNameWidth);
        text5_[size_t(k)] = name;
        // The swatch shows the name as it is typed.
        connect(name, &QLineEdit::textChanged, this, [this, k](const QString& text) {
            // The swatch is updated before the model, so the shown name follows each keystroke.
            label3_[size_t(k)]->setText(text);
            this->host().model.setShiftName(k, text);
        });
    }

    QPushButton* reset = placed<QPushButton>(this, QStringLiteral("ComBarva"),
        twipPlace(3150, 4440, 2415, 375), QStringLiteral("Původní nastavení"));
    QPushButton* ok = placed<QPushButton>(this, QStringLiteral("CommBarevnaPaletaOK"),
        twipPlace(6270, 4440, 1200, 375), QStringLiteral("&OK"));
    QPushButton* close = placed<QPushButton>(this, QStringLiteral("CommZavriPaletu"),
        twipPlace(7710, 4440, 1200, 375), QStringLiteral("&Zavřít"));
    // Reset goes through the model only. The swatches update through the paletteChanged connection
    // below.
    connect(reset, &QPushButton::clicked, this, [&model] { model.restoreDefaultPalette(); });
    // OK only closes the panel and reverts nothing, so the working colours and names stay as
    // chosen.
    connect(ok, &QPushButton::clicked, this, &CoverPanel::closePanel);
    connect(close, &QPushButton::clicked, this, [this, &model] {
        closePanel();
        // The colours go back to the record's; typed names stay.
        model.revertPaletteColors();
    });

    connect(&model, &SettingsWindowModel::paletteChanged, this, &PalettePanel::paintSwatches);
    connect(&model, &SettingsWindowModel::shiftNamesChanged, this, &PalettePanel::showNames);
    // The signals report only later changes, so the panel is filled once from the model here.
    paintSwatches();
    showNames();
}

void PalettePanel::paintSwatches()
{
    for (int k = 1; k <= 5; ++k)
        label3_[size_t(k)]->setColor(host().model.PaletteColors[size_t(k)]);
}

void PalettePanel::showNames()
{
    for (int k = 1; k <= 5; ++k)
        text5_[size_t(k)]->setText(host().model.ShiftNamesEdit[size_t(k)]);
}

void PalettePanel::showRecordColors()
{
    // This reads the stored record, not the window's working PaletteColors. The swatches show the
    // record's colours until the next paletteChanged repaints them from the working copy.
    const UserRecord& r = host().session.store.record;
    for (int k = 1; k <= 5; ++k)
        label3_[size_t(k)]->setColor(quint32(r.ShiftColors[size_t(k)]));
}

void PalettePanel::pick(int kind, quint32 color)
{
    // Only the Twice outcome is reported. Any other result of choosePaletteColor passes silently.
    if (host().model.choosePaletteColor(kind, color) == SettingsWindowModel::ColorPick::Twice)
        host().dialogs().message(
            window(), SettingsWindowModel::PaletteColorTwice, MessageIcon::Critical);
}
