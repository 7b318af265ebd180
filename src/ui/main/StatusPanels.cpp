/*
 * Builds a row of ten sunken labels whose fixed widths come from the twips in statusPanels, with a
 * combo box for appointments placed inside the second label and kept hidden until showAppointments
 * shows it. panels_ is zero-based, so panel n is panels_[n-1]; captions sit in panels 1, 3, 5, 7
 * and 9, and showFigures fills panels 4, 6, 8 and 10. widenDatePanel runs once at construction and
 * moves width from panel 1 to panel 2 so that a whole date fits in the combo box.
 */
#include "ui/main/StatusPanels.h"

#include "rules/Appointments.h"
#include "rules/YearFigures.h"
#include "ui/common/Colors.h"
#include "ui/common/Fonts.h"
#include "ui/common/Twips.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>

namespace {

struct Panel {
    const char* caption;
    int twips;
};

// The order is the panel order: entry i becomes StatusBar1_{i+1}, and showFigures writes by index.
// Entries with an empty caption are the panels that show values.
const Panel statusPanels[]
    = { { "Nejbližší termín: ", 1900 }, { "", 1200 }, { "Pracovní doba:", 1500 }, { "", 500 },
          { "Počet hodin v roce: ", 1800 }, { "", 1000 }, { "Počet pracovních dnů:", 2000 },
          { "", 1000 }, { "Počet volných dnů: ", 1800 }, { "", 1000 } };

} // namespace

StatusPanels::StatusPanels(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const Panel& panel : statusPanels) {
        auto* label = new QLabel(QString::fromUtf8(panel.caption), this);
        // The name is taken before append, so the numbers run 1..10.
        label->setObjectName(QStringLiteral("StatusBar1_%1").arg(panels_.size() + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(twipsToPixelsRounded(panel.twips));
        label->setIndent(3);
        layout->addWidget(label);
        panels_.append(label);
    }
    layout->addStretch(1);

    // Parented to panel 2, so the combo box lies over that panel and moves with it; the layout
    // below makes it fill the label.
    appointmentList_ = new QComboBox(panels_[1]);
    appointmentList_->setObjectName(QStringLiteral("Combo1"));
    appointmentList_->setEditable(false);
    appointmentList_->setFont(arialPointFont(9));
    appointmentList_->setToolTip(QStringLiteral("Nastavené termíny"));
    appointmentList_->setAutoFillBackground(true);
    auto* listLayout = new QHBoxLayout(panels_[1]);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(appointmentList_);
    appointmentList_->hide();
    // Must run after the combo box font is set, because the measurement uses that font.
    widenDatePanel();

    // The panels keep their widths; a window narrower than designed cuts the last ones
    // instead of refusing to become narrower.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The Ignored policy with a minimum width of 1 lets the parent make this row narrower than the
    // sum of the fixed panel widths.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(1);
}

void StatusPanels::widenDatePanel()
{
    // 1200 twips cut a date such as 30.12.2024 behind the style's arrow. The second panel
    // takes what the whole date needs; the first gives it up, its caption needs less room.
    // What QComboBox::sizeHint() gives for that one item, without a combo box made for it.
    const QFontMetrics metrics(appointmentList_->font());
    // The content size a combo box would report for one date item: the text width, and the font
    // height rounded up, at least 14, plus 2.
    const QSize text(metrics.boundingRect(QStringLiteral("30.12.2024")).width(),
        std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    QStyleOptionComboBox option;
    option.initFrom(appointmentList_);
    option.editable = appointmentList_->isEditable();
    option.currentText = QStringLiteral("30.12.2024");
    const int wanted = appointmentList_->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option, text, appointmentList_)
                           .width();
    // No extra width is needed when panel 2 is already as wide as the style asks.
    const int extra = std::max(0, wanted - panels_[1]->width());
    if (extra == 0)
        return;
    QLabel* first = panels_[0];
    // The room the first caption needs: its text width plus indent and frame on both sides.
    const int captionWidth = first->fontMetrics().horizontalAdvance(first->text())
        + 2 * (first->indent() + first->frameWidth());
    const int spare = std::max(0, first->width() - captionWidth);
    // Panel 1 gives up at most its spare room while panel 2 grows by the full extra, so the row
    // grows by the difference. With extra 30 and spare 20, panel 1 loses 20, panel 2 gains 30, and
    // the row becomes 10 pixels wider.
    first->setFixedWidth(first->width() - std::min(extra, spare));
    panels_[1]->setFixedWidth(panels_[1]->width() + extra);
}

QString StatusPanels::panelText(int panel) const
{
    // Numbers outside 1..10, such as 0 or 11, give an empty string instead of an index error.
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}

void StatusPanels::showFigures(const StatusFigures& figures)
{
    panels_[3]->setText(figures.dailyHours);
    panels_[5]->setText(figures.yearHours);
    panels_[7]->setText(figures.workDays);
    panels_[9]->setText(figures.freeDays);
}

void StatusPanels::showAppointments(const AppointmentDisplay& appointments)
{
    {
        // The blocker keeps clear, addItems and setCurrentIndex from emitting index changes to
        // listeners during the refill.
        const QSignalBlocker blocker(appointmentList_);
        appointmentList_->clear();
        appointmentList_->addItems(appointments.entries);
        appointmentList_->setCurrentIndex(appointments.selected);
    }
    QPalette colours = appointmentList_->palette();
    // The same colour goes to Base, Button and Window, so the closed box takes it whichever of
    // these roles the style paints from.
    for (QPalette::ColorRole role : { QPalette::Base, QPalette::Button, QPalette::Window })
        colours.setColor(role, colorFromBgr(appointments.comboBack));
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::ButtonText, QPalette::WindowText })
        colours.setColor(role, colorFromBgr(appointments.comboText));
    appointmentList_->setPalette(colours);
    appointmentList_->setVisible(appointments.comboVisible);
    // Panel 1 text is set even when the list is hidden.
    panels_[0]->setText(appointments.panelText);
}
