/*
 * Builds a fixed-size grey panel that describes the selected day and runs a small date calculator.
 * showDay stores the date and the counting rules, fills the labels and shows any notes; the
 * panel's height grows with the number of note lines. Typing a day count into text1_ recomputes
 * two result lines: one counts all calendar days, the other counts working days by the stored
 * rules. setScale and fitHeight keep the size in step with the calendar's scale. Closing is left
 * to whoever listens to closeRequested.
 */
#include "ui/main/DayInfoPanel.h"

#include "platform/Text.h"
#include "rules/DateCalculator.h"
#include "ui/common/PanelFrame.h"
#include "ui/main/GridFonts.h"
#include "ui/main/WidgetScale.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString AllDaysText = QStringLiteral("Součet vybraného data a všech dní je : ");
const QString WorkDaysText = QStringLiteral("Součet vybraného data a pracovních dní je : ");
const QColor Silver(0xC0, 0xC0, 0xC0);

QLabel* makeLabel(QWidget* parent, int index, const QFont& font, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label9_%1").arg(index));
    label->setFont(font);
    label->setAlignment(align);
    return label;
}

} // namespace

DayInfoPanel::DayInfoPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture5"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Silver);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // This first size comes from the designed twips and is unscaled. fitHeight replaces it once a
    // day is shown or a scale is set.
    setFixedSize(twipsToPixelsRounded(WidthTwips), twipsToPixelsRounded(HeightTwips));
    const QFont regular = arialFont(8.25);
    setFont(regular);

    auto* frame2 = new PanelFrame(
        QStringLiteral(" Informace o vybraném dni "), arialFont(8.25, true), Silver, this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* frame3 = new PanelFrame(
        QStringLiteral(" Výpočet přírustku "), arialFont(8.25, true), Silver, this);
    frame3->setObjectName(QStringLiteral("Frame3"));

    // The labels are created in layout order 1, 2, 0, so the date sits above the day-of-year text
    // and the holiday name sits below both.
    label9_[1] = makeLabel(frame2, 1, arialFont(12, true), Qt::AlignCenter);
    label9_[2] = makeLabel(frame2, 2, arialFont(9.75), Qt::AlignCenter);
    label9_[0] = makeLabel(frame2, 0, arialFont(9.75, false, true), Qt::AlignCenter);
    label9_[0]->setWordWrap(true);
    auto* top = new QVBoxLayout(frame2);
    top->setContentsMargins(10, frame2->captionHeight() + 6, 10, 8);
    top->setSpacing(6);
    top->addWidget(label9_[1]);
    top->addWidget(label9_[2]);
    top->addWidget(label9_[0]);
    notes_ = new QLabel(frame2);
    notes_->setObjectName(QStringLiteral("LabelZmenaDne"));
    notes_->setFont(arialFont(9.75));
    notes_->setAlignment(Qt::AlignCenter);
    notes_->setTextFormat(Qt::PlainText);
    notes_->hide();
    top->addWidget(notes_);

    label9_[3] = makeLabel(frame3, 3, regular, Qt::AlignLeft | Qt::AlignVCenter);
    label9_[3]->setText(QStringLiteral("Zadejte počet dní, jako přírustek k vybranému datu"));
    text1_ = new QLineEdit(frame3);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(arialFont(12));
    // Three characters keep the count at 999 or less, as the label says.
    text1_->setMaxLength(3);
    // The field starts with a single blank; showDay clears it.
    text1_->setText(QStringLiteral(" "));
    text1_->setFixedWidth(twipsToPixelsRounded(735));
    text1_->setAlignment(Qt::AlignRight);
    // The key filter below rejects typed letters; the validator keeps pasted ones out too.
    text1_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9. ]{0,3}")), text1_));
    // The panel filters this field's keys in eventFilter.
    text1_->installEventFilter(this);
    label9_[6] = makeLabel(frame3, 6, regular, Qt::AlignLeft | Qt::AlignVCenter);
    label9_[6]->setText(QStringLiteral("dnu  [max. 999]"));
    label9_[4] = makeLabel(frame3, 4, regular, Qt::AlignLeft | Qt::AlignVCenter);
    label9_[5] = makeLabel(frame3, 5, regular, Qt::AlignLeft | Qt::AlignVCenter);
    label9_[4]->setText(AllDaysText);
    label9_[5]->setText(WorkDaysText);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    entry->addWidget(text1_);
    entry->addWidget(label9_[6], 1);
    auto* sums = new QVBoxLayout(frame3);
    sums->setContentsMargins(10, frame3->captionHeight() + 6, 10, 8);
    sums->setSpacing(6);
    sums->addWidget(label9_[3]);
    sums->addLayout(entry);
    sums->addWidget(label9_[4]);
    sums->addWidget(label9_[5]);

    close_ = new QPushButton(QStringLiteral("&Zavřít"), this);
    close_->setObjectName(QStringLiteral("ComZavriInfo"));
    close_->setFont(regular);
    close_->setFixedSize(twipsToPixelsRounded(1215), twipsToPixelsRounded(375));
    connect(close_, &QPushButton::clicked, this, &DayInfoPanel::closeRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(frame2, 5);
    layout->addWidget(frame3, 6);
    layout->addWidget(close_, 0, Qt::AlignRight);

    // Every change to the count, including the clear() in showDay, recomputes the sums.
    connect(text1_, &QLineEdit::textChanged, this, &DayInfoPanel::updateSums);
}

void DayInfoPanel::showDay(
    QDate date, const QString& holidayName, const DaySumRules& rules, const QStringList& notes)
{
    // Notes are joined one per line. With no notes the label is hidden, so it takes no room.
    notes_->setText(notes.join(u'\n'));
    notes_->setVisible(!notes.isEmpty());
    // fitHeight runs after the visibility is set, because it counts note lines only while the
    // label is shown.
    fitHeight();
    selectedDate_ = date;
    rules_ = rules;
    const QLocale locale = regionalLocale();
    text1_->clear();
    label9_[3]->setText(QStringLiteral("Zadejte počet dní, jako přírustek k vybranému datu"));
    label9_[4]->setText(AllDaysText);
    label9_[5]->setText(WorkDaysText);
    label9_[0]->setText(holidayName);
    label9_[1]->setText(longDayText(date, locale));
    label9_[2]->setText(dayOfYearText(date));
    // Called directly because clear() emits textChanged only when the field held text.
    updateSums();
}

void DayInfoPanel::setScale(double scale)
{
    // A zero or negative scale is ignored and the last scale is kept.
    if (scale <= 0)
        return;
    scale_ = scale;
    fitHeight();
}

void DayInfoPanel::fitHeight()
{
    // One line of Arial 9.75 and the layout's spacing per note line.
    constexpr int NoteLineTwips = 300;
    // For example, two notes give one newline and so two lines: 4755 + 2 × 300 + 90 = 5445 twips
    // before scaling.
    const int lines = notes_->isHidden() ? 0 : int(notes_->text().count(u'\n')) + 1;
    setBuiltFixedSize(this,
        QSize(twipsToPixelsRounded(WidthTwips),
            twipsToPixelsRounded(HeightTwips + lines * NoteLineTwips + (lines ? 90 : 0))),
        scale_);
}

QString DayInfoPanel::selectedDateText() const
{
    if (!selectedDate_.isValid())
        return {};
    // Day and month are written without leading zeros.
    return QStringLiteral("%1.%2.%3")
        .arg(selectedDate_.day())
        .arg(selectedDate_.month())
        .arg(selectedDate_.year());
}

void DayInfoPanel::focusDayCount()
{
    text1_->setFocus(Qt::OtherFocusReason);
}

bool DayInfoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Control keys (below the blank, and Delete, which X11 sends as DEL) pass; of the
        // printable keys only digits and the point.
        if (!text.isEmpty() && text.front() >= u' ' && text.front() != QChar(0x7F)) {
            const QChar c = text.front();
            // Only ASCII digits and the point pass. Any other printable key, such as a letter or a
            // non-ASCII digit, is swallowed by returning true.
            if (!(c.isDigit() && c.unicode() < 128) && c != u'.')
                return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DayInfoPanel::updateSums()
{
    if (!selectedDate_.isValid())
        return;
    // A count of zero or less resets both lines to their bare captions.
    const int n = readDayCount(text1_->text());
    if (n <= 0) {
        label9_[4]->setText(AllDaysText);
        label9_[5]->setText(WorkDaysText);
        return;
    }
    const QLocale locale = regionalLocale();
    const QDate allDays = AddCalendarDays(selectedDate_, n);
    // viewMode 0 counts with the holiday rules. Any other mode counts with the shift cycle, the
    // selected date's cycle day and the stored changes.
    const QDate workDays = rules_.viewMode == 0
        ? AddWorkingDays(selectedDate_, n, rules_.holidays)
        : AddShiftWorkingDays(selectedDate_, n, rules_.shiftCycle, rules_.cycleLength,
            rules_.startCycleDay, rules_.changes);
    label9_[4]->setText(AllDaysText + sumDateText(allDays, locale));
    label9_[5]->setText(WorkDaysText + sumDateText(workDays, locale));
}
