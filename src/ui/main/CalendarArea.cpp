/*
 * Builds the calendar area: a YearGridWidget that always fills this widget, plus four overlay
 * panels (day information, symbol legend, Czech and Slovak holiday overviews) that are made only
 * on first request. draw gathers the drawing inputs from the session, keeps the drawing state,
 * builds a YearGrid and passes it to showGrid, which stores it in grid_ and refreshes the grid
 * widget and any symbol panel; the returned DrawResult carries caption, status, legend and
 * appointments to the frame. Every panel goes through adopt, so scale_, placePanels and the hide
 * filter treat all of them alike. Escape and the hiding of a panel send the keys back to the grid.
 */
#include "ui/main/CalendarArea.h"

#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "core/ShiftTimesBook.h"
#include "platform/Text.h"
#include "rules/Appointments.h"
#include "rules/Numbers.h"
#include "rules/ShiftCycle.h"
#include "rules/Vacation.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/DrawingInputs.h"
#include "ui/main/GridFonts.h"
#include "ui/main/InfoPanels.h"
#include "ui/main/WidgetScale.h"
#include "ui/main/YearGridWidget.h"

#include <QKeyEvent>
#include <QPushButton>
#include <cmath>

namespace {

AppointmentDisplay appointmentsOf(const Session& session, int mode)
{
    // mode indexes the record's per-view arrays; draw passes only 0 or 1.
    const UserRecord& r = session.store.record;
    return UkazPravidelneTerminy(regularDatesOf(r, mode), r.ShowRegularDate[std::size_t(mode)] != 0,
        r.RemindRegularDate[std::size_t(mode)] != 0, r.LastReminderDates[std::size_t(mode)].text(),
        session.today());
}

QString shiftNameIn(const YearGrid& grid, int kind)
{
    // Kinds 1 to 5 read the legend's symbol captions; any other kind, 0 included, reads "bez
    // směny".
    return kind >= 1 && kind <= 5 ? grid.legend.symbols[std::size_t(kind)].caption.trimmed()
                                  : QStringLiteral("bez směny");
}

// "Plán: …, změna: …" and the note, for a changed day of the shift calendar.
QStringList dayChangeLines(const YearGrid& grid, QDate date)
{
    // Only a date with an entry in grid.changes gets lines; the planned kind is recomputed from
    // the cycle so both can be shown side by side.
    const auto change = grid.changes.constFind(date);
    if (change == grid.changes.cend())
        return {};
    const int planned
        = shiftKindOf(grid.shiftCycle, date, grid.yearCycleStartIndex, grid.cycleLength);
    QStringList lines { QStringLiteral("Plán: ") + shiftNameIn(grid, planned)
        + QStringLiteral(", změna: ") + shiftNameIn(grid, change->kind) };
    // The note is trimmed, and a blank note adds no line.
    if (!change->note.trimmed().isEmpty())
        lines.append(change->note.trimmed());
    return lines;
}

// The time range of the day's shift (the changed shift on a changed day) when its kind has a
// start time; none on a day the calendar shows as vacation, as in the exported calendars.
QString shiftTimeLine(
    const YearGrid& grid, const ShiftTimes& times, const ShiftHourTexts& hours, QDate date)
{
    // dayOfYear is 1-based, so 1 January tests bit 0 of vacationDays.
    if (!times.anyStart() || grid.vacationDays.test(std::size_t(date.dayOfYear() - 1)))
        return {};
    const auto change = grid.changes.constFind(date);
    // A changed day uses the changed kind; otherwise the kind comes from the cycle, as in
    // dayChangeLines.
    const int kind = change != grid.changes.cend()
        ? change->kind
        : shiftKindOf(grid.shiftCycle, date, grid.yearCycleStartIndex, grid.cycleLength);
    const std::optional<ShiftSpan> span = shiftSpan(times, hours, date, kind);
    // A kind for which shiftSpan gives no span yields no line.
    if (!span)
        return {};
    QString line = shiftNameIn(grid, kind) + QLatin1Char(' ') + shiftTimeText(span->start)
        + QStringLiteral("–") + shiftTimeText(span->end);
    // A shift that starts at 22:00 on the 5th and ends at 06:00 on the 6th has a later end date,
    // so " (další den)" is added.
    if (span->endDate > span->startDate)
        line += QStringLiteral(" (další den)");
    return line;
}

} // namespace

CalendarArea::CalendarArea(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("Picture1"));
    gridWidget_ = new YearGridWidget(this);
    // The widget gets the address of grid_, so each assignment in showGrid is what it draws next,
    // once gridChanged tells it.
    gridWidget_->setGrid(&grid_);
    gridWidget_->setGeometry(rect());

    // The panels over the grid are built when first shown: most runs never open them.
    // The overviews follow the law of the start year only while the option is on.
    connect(&session_.settingsChanges, &SettingsChanges::changed, this, [this](const QString& key) {
        // Only this key rewrites the overviews; every other setting change is ignored here.
        if (key == QLatin1String("SvatkyPodleZakona"))
            writeHolidayOverviews();
    });
    connect(gridWidget_, &YearGridWidget::cellClicked, this, &CalendarArea::openDayPanel);
    // The cursor cell's rectangle, in this widget's coordinates, lets a scrolling parent keep the
    // cursor day in view.
    connect(gridWidget_, &YearGridWidget::cursorMoved, this,
        [this] { emit cursorRectChanged(gridWidget_->cellRect(gridWidget_->cursorCell())); });
    resize(sizeHint());
}

CalendarArea::~CalendarArea() = default;

void CalendarArea::placePanels()
{
    // Positions are twips at factor 1; each is converted to pixels, multiplied by scale_ and
    // rounded, so at factor 2 every panel stands twice as far from the corner.
    auto at = [this](int twips) { return int(std::lround(twipsToPixels(twips) * scale_)); };
    if (symbolPanel_)
        symbolPanel_->move(at(840), at(180));
    if (czechPanel_)
        czechPanel_->move(at(510), at(150));
    if (slovakPanel_)
        slovakPanel_->move(at(7590), at(150));
    if (dayPanel_)
        dayPanel_->move(at(dayPanelX_), at(1500));
}

void CalendarArea::adopt(QWidget* panel)
{
    // Filled first: its rows take their heights as built, and the scale applies to those.
    panel->hide();
    // At factor 1 the panel stays as built; setScale only reaches panels that already exist, so a
    // later one gets the factor here.
    if (scale_ != 1.0)
        scaleWidgetTree(panel, scale_);
    // However a panel closes, the keys go back to the grid.
    panel->installEventFilter(this);
    placePanels();
}

DayInfoPanel* CalendarArea::dayPanel()
{
    if (!dayPanel_) {
        dayPanel_ = new DayInfoPanel(this);
        adopt(dayPanel_);
        // Besides the widget tree, the day panel takes the factor itself; setScale also does both
        // for it.
        dayPanel_->setScale(scale_);
        connect(dayPanel_, &DayInfoPanel::closeRequested, this, &CalendarArea::closeDayPanel);
    }
    return dayPanel_;
}

SymbolLegendPanel* CalendarArea::symbolPanel()
{
    if (!symbolPanel_) {
        symbolPanel_ = new SymbolLegendPanel(this);
        // A count given before the panel existed is applied now.
        if (userCount_)
            symbolPanel_->setUserCount(*userCount_);
        // Before the first drawing it shows the symbols as designed.
        if (gridShown_) {
            symbolPanel_->setSymbols(grid_.legend.symbols);
            symbolPanel_->setChangeMarkShown(grid_.viewMode == 1, scale_);
        }
        adopt(symbolPanel_);
    }
    return symbolPanel_;
}

HolidayOverviewPanel* CalendarArea::holidayPanel(bool czech)
{
    HolidayOverviewPanel*& panel = czech ? czechPanel_ : slovakPanel_;
    if (!panel) {
        panel = new HolidayOverviewPanel(czech, this);
        // Written before adopt, so the content is in place when the tree is scaled.
        writeHolidayOverview(panel, czech);
        adopt(panel);
    }
    return panel;
}

QSize CalendarArea::designedSize()
{
    return QSize(twipsToPixelsRounded(GridGeometry::AreaWidth),
        twipsToPixelsRounded(GridGeometry::AreaHeight));
}

void CalendarArea::setScale(double factor)
{
    // Zero or negative factors leave everything unchanged.
    if (factor <= 0)
        return;
    scale_ = factor;
    gridWidget_->setScale(factor);
    // Only panels built so far are scaled; later ones get scale_ in adopt.
    for (QWidget* panel : overlayPanels())
        scaleWidgetTree(panel, factor);
    if (dayPanel_)
        dayPanel_->setScale(factor);
    placePanels();
    resize(sizeHint());
}

QSize CalendarArea::sizeHint() const
{
    return gridWidget_->sizeHint();
}

void CalendarArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    gridWidget_->setGeometry(rect());
}

const YearGrid& CalendarArea::grid() const
{
    return grid_;
}

DrawResult CalendarArea::NahrejKalendar()
{
    return draw(0);
}

DrawResult CalendarArea::NahrejNepretrzity()
{
    return draw(1);
}

DrawResult CalendarArea::draw(int mode)
{
    const DrawingInputs inputs = drawingInputs(session_, mode);
    // The drawing state is kept before the grid is built from the same inputs.
    keepDrawingState(session_, inputs);
    showGrid(buildGrid(inputs));
    DrawResult result;
    // The key of the view just drawn is disabled and the other enabled: mode 0 gives prac off and
    // nep on.
    result.pracEnabled = mode != 0;
    result.nepEnabled = mode == 0;
    result.vacationButtons = inputs.vacationButtons;
    result.caption = grid_.caption;
    result.status = grid_.status;
    result.legend = grid_.legend;
    // The appointment list comes last, as it may arm the reminder.
    result.appointments = appointmentsOf(session_, mode);
    return result;
}

void CalendarArea::showGrid(YearGrid grid)
{
    grid_ = std::move(grid);
    gridShown_ = true;
    // Each drawing resets Label14 from the session, overriding any earlier setSlovakLabelVisible
    // call.
    slovakLabelVisible_ = !session_.CzechHolidaysShown;
    grid_.Label14.visible = slovakLabelVisible_;
    if (symbolPanel_) {
        symbolPanel_->setSymbols(grid_.legend.symbols);
        symbolPanel_->setChangeMarkShown(grid_.viewMode == 1, scale_);
    }
    gridWidget_->gridChanged();
}

void CalendarArea::setSlovakLabelVisible(bool visible)
{
    slovakLabelVisible_ = visible;
    // Repaints only when the visibility really changes.
    if (grid_.Label14.visible != visible) {
        grid_.Label14.visible = visible;
        gridWidget_->update();
    }
}

QList<QWidget*> CalendarArea::overlayPanels() const
{
    QList<QWidget*> panels;
    // A fixed order, symbol, Czech, Slovak, day, with panels not yet built left out.
    for (QWidget* panel : { static_cast<QWidget*>(symbolPanel_), static_cast<QWidget*>(czechPanel_),
             static_cast<QWidget*>(slovakPanel_), static_cast<QWidget*>(dayPanel_) }) {
        if (panel)
            panels.append(panel);
    }
    return panels;
}

void CalendarArea::showPanel(QWidget* panel)
{
    panel->show();
    panel->raise();
    // Its close button takes the keys, so Esc or Enter closes it at once.
    if (auto* close = panel->findChild<QPushButton*>(); close)
        close->setFocus(Qt::OtherFocusReason);
}

bool CalendarArea::closeTopPanel()
{
    // The window's focus widget may lie outside this area altogether.
    QWidget* focus = window()->focusWidget();
    QWidget* target = nullptr;
    // The panel that holds the focus, else the one on top.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The grid widget and hidden panels are skipped; only shown overlay panels can be closed.
        if (!overlayPanels().contains(child) || child->isHidden())
            continue;
        if (focus && child->isAncestorOf(focus)) {
            target = child;
            break;
        }
        target = child; // children are listed bottom to top
    }
    if (!target)
        return false;
    // The day panel closes through closeDayPanel so dayPanelClosed is emitted; the others just
    // hide.
    if (target == dayPanel_)
        closeDayPanel();
    else
        target->hide();
    return true;
}

void CalendarArea::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape that closed a panel is consumed; otherwise, or with modifiers, the key
    // goes to the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closeTopPanel()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CalendarArea::eventFilter(QObject* watched, QEvent* event)
{
    // When a panel hides, the grid takes the focus if the focus was nowhere, in that panel, or on
    // a widget no longer visible; focus elsewhere is left alone.
    if (event->type() == QEvent::Hide && overlayPanels().contains(static_cast<QWidget*>(watched))) {
        QWidget* focus = window()->focusWidget();
        auto* panel = static_cast<QWidget*>(watched);
        if (!focus || focus == panel || panel->isAncestorOf(focus) || !focus->isVisible())
            gridWidget_->setFocus(Qt::OtherFocusReason);
    }
    // The filter never consumes the event.
    return QWidget::eventFilter(watched, event);
}

void CalendarArea::showSymbolLegend()
{
    showPanel(symbolPanel());
}

void CalendarArea::setUserCount(int count)
{
    // Kept for a symbol panel built later.
    userCount_ = count;
    if (symbolPanel_)
        symbolPanel_->setUserCount(count);
}

void CalendarArea::showHolidayOverview(bool czech)
{
    showPanel(holidayPanel(czech));
}

void CalendarArea::writeHolidayOverviews()
{
    // The year is fixed at this call; panels built afterwards use it too.
    overviewYear_ = session_.currentYear();
    if (czechPanel_)
        writeHolidayOverview(czechPanel_, true);
    if (slovakPanel_)
        writeHolidayOverview(slovakPanel_, false);
}

void CalendarArea::writeHolidayOverview(HolidayOverviewPanel* panel, bool czech)
{
    // Before the first writeHolidayOverviews, overviewYear_ is 0 and the current year is used.
    const int year = overviewYear_ != 0 ? overviewYear_ : session_.currentYear();
    // Without an Easter date both moving-feast dates stay empty.
    const std::optional<QDate> sunday = easterSunday(year);
    // Easter Monday is one day after Sunday, Good Friday two days before it.
    const QString monday = sunday ? movingFeastPrefix(sunday->addDays(1)) : QString();
    const QString friday = sunday ? movingFeastPrefix(sunday->addDays(-2)) : QString();
    panel->setMovingFeastDates(monday, friday);
    std::optional<HolidayTable> startYear;
    // With the law option off, followLaw gets no table.
    if (session_.holidayRules().byLaw)
        startYear = holidaysForYear({ czech, true }, year);
    panel->followLaw(startYear);
}

bool CalendarArea::dayPanelOpen() const
{
    return dayPanel_ && !dayPanel_->isHidden();
}

bool CalendarArea::openDayPanel(int cellIndex)
{
    const QDate date = grid_.dateOf(cellIndex);
    // Cells without a date return false and leave the panel untouched.
    if (!date.isValid())
        return false;
    const QString holidayName = grid_.holidays.shownName(
        grid_.holidays.FindHoliday(dayMonthKey(date.day(), date.month())));

    DaySumRules rules;
    rules.viewMode = grid_.viewMode;
    rules.holidays = grid_.holidays.rules();
    rules.shiftCycle = grid_.shiftCycle;
    rules.cycleLength = grid_.cycleLength;
    rules.startCycleDay = cycleDayOf(date, grid_.yearCycleStartIndex, grid_.cycleLength);
    QStringList notes;
    // Only view 1 adds the later changes, from the next day through 31 December 2099, the change
    // lines, and the shift time as the first note.
    if (grid_.viewMode == 1) {
        rules.changes = shiftChangesBetween(session_, date.addDays(1), QDate(2099, 12, 31));
        notes = dayChangeLines(grid_, date);
        const QString time
            = shiftTimeLine(grid_, shiftTimesOf(session_.database, session_.userKey()),
                shiftHourTexts(session_.store.record), date);
        if (!time.isEmpty())
            notes.prepend(time);
    }
    dayPanel()->showDay(date, holidayName, rules, notes);

    // A cell in the left half puts the panel at 7230 twips, otherwise at 240, so the panel stands
    // beside the clicked half.
    dayPanelX_ = grid_.inLeftHalf(cellIndex) ? 7230 : 240;
    placePanels();
    // dayPanelOpened fires only when the panel goes from hidden to shown; a click while open only
    // refreshes its content.
    const bool wasOpen = !dayPanel_->isHidden();
    dayPanel_->show();
    dayPanel_->raise();
    dayPanel_->focusDayCount();
    if (!wasOpen)
        emit dayPanelOpened();
    return true;
}

void CalendarArea::closeDayPanel()
{
    // Nothing happens when the panel was never built or is already hidden, so dayPanelClosed fires
    // once per opening.
    if (!dayPanel_ || dayPanel_->isHidden())
        return;
    dayPanel_->hide();
    emit dayPanelClosed();
}
