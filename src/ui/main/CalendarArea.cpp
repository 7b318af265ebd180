#include "ui/main/CalendarArea.h"

#include "core/Session.h"
#include "platform/Text.h"
#include "rules/Appointments.h"
#include "rules/Numbers.h"
#include "rules/ShiftCycle.h"
#include "rules/Vacation.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/GridFonts.h"
#include "ui/main/InfoPanels.h"
#include "ui/main/YearGridWidget.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// A record text with its padding, as it is stored (never-written NULs read as blanks).
template <int N> QString paddedText(const FixedText<N>& field)
{
    QByteArray raw(field.raw.data(), N);
    raw.replace('\0', ' ');
    return fromCp1250(raw);
}

QStringList vacationSlots(const UserRecord& record, int mode)
{
    QStringList texts;
    texts.reserve(81);
    texts.append(QString());
    for (int k = 1; k <= 80; ++k)
        texts.append(record.VacationDates[std::size_t(k * 2 + mode)].text());
    return texts;
}

std::array<QString, 13> regularDates(const UserRecord& record, int mode)
{
    std::array<QString, 13> dates;
    for (int m = 1; m <= 12; ++m)
        dates[std::size_t(m)] = paddedText(record.RegularDates[std::size_t(m * 2 + mode)]);
    return dates;
}

// Rebuilds the vacation list when the shown year is the current or the next one; any other
// year has no vacation, and the list and the buttons stay as the last drawing left them.
struct VacationOfYear {
    bool inForce = false;
    QStringList days;
};
VacationOfYear rebuildVacation(Session& s, int mode, DrawResult& result)
{
    VacationOfYear vacation;
    const int year = s.shownYear();
    const std::optional<int> first = vacationFirstSlot(year, s.currentYear());
    if (!first)
        return vacation;
    const UserRecord& r = s.store.record;
    const bool shown = r.ShowVacationOnPanel[std::size_t(mode)] != 0;
    s.VacationDayList = BuildVacationDayList(vacationSlots(r, mode), *first, *first + 39, year);
    result.vacationButtons = vacationButtons(shown, int(s.VacationDayList.size()));
    vacation.inForce = shown;
    vacation.days = s.VacationDayList;
    return vacation;
}

AppointmentDisplay appointmentsOf(const Session& session, int mode)
{
    const UserRecord& r = session.store.record;
    return UkazPravidelneTerminy(regularDates(r, mode), r.ShowRegularDate[std::size_t(mode)] != 0,
        r.RemindRegularDate[std::size_t(mode)] != 0, r.LastReminderDates[std::size_t(mode)].text(),
        session.today());
}

} // namespace

CalendarArea::CalendarArea(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("Picture1"));
    gridWidget_ = new YearGridWidget(this);
    gridWidget_->setGrid(&grid_);
    gridWidget_->setGeometry(rect());

    symbolPanel_ = new SymbolLegendPanel(this);
    symbolPanel_->move(twipsToPixelsRounded(840), twipsToPixelsRounded(180));
    czechPanel_ = new HolidayOverviewPanel(true, this);
    czechPanel_->move(twipsToPixelsRounded(510), twipsToPixelsRounded(150));
    slovakPanel_ = new HolidayOverviewPanel(false, this);
    slovakPanel_->move(twipsToPixelsRounded(7590), twipsToPixelsRounded(150));
    dayPanel_ = new DayInfoPanel(this);
    for (QWidget* panel : { static_cast<QWidget*>(symbolPanel_), static_cast<QWidget*>(czechPanel_),
             static_cast<QWidget*>(slovakPanel_), static_cast<QWidget*>(dayPanel_) })
        panel->hide();

    connect(gridWidget_, &YearGridWidget::cellClicked, this, &CalendarArea::openDayPanel);
    connect(dayPanel_, &DayInfoPanel::closeRequested, this, &CalendarArea::closeDayPanel);
    // However a panel closes, the keys go back to the grid.
    for (QWidget* panel : overlayPanels())
        panel->installEventFilter(this);
    resize(sizeHint());
}

CalendarArea::~CalendarArea() = default;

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
    Session& s = session_;
    const UserRecord& r = s.store.record;
    const ProgramSettings& set = s.settings;
    const int year = s.shownYear();
    DrawResult result;
    result.pracEnabled = false;
    result.nepEnabled = true;

    s.computeHolidays();

    WorkingWeekGridInputs in;
    in.year = year;
    in.today = s.today();
    VacationOfYear vacation = rebuildVacation(s, 0, result);
    in.vacationInForce = vacation.inForce;
    in.vacationDays = std::move(vacation.days);
    in.holidays = s.holidays;
    in.vacationOnFreeDays = r.VacationOnFreeDays[0] != 0;
    in.countWorkedDaysOnly = r.CountWorkedDaysOnly[0] != 0;
    in.workHours = r.WorkHours.text();
    in.regularDates = regularDates(r, 0);
    in.showRegularDate = r.ShowRegularDate[0] != 0;
    for (int set_ = 0; set_ < 2; ++set_) {
        QStringList dates;
        for (int slot = 1; slot <= 20; ++slot)
            dates.append(r.IrregularDates[std::size_t(slot * 2 + set_)].text());
        in.irregularDates[std::size_t(set_)] = dates;
        in.irregularSetNames[std::size_t(set_)]
            = paddedText(r.IrregularSetNames[std::size_t(set_)]);
        in.irregularColors[std::size_t(set_)] = quint32(r.IrregularColors[std::size_t(set_)]);
    }
    in.DnesniDen = set.DnesniDen;
    in.BarevnyTyden = set.BarevnyTyden;
    in.Dekada = set.Dekada;
    in.StSvatky = set.StSvatky;
    in.PocitatDovolenou = set.PocitatDovolenou;
    in.ZobrazeniDekady = set.ZobrazeniDekady;
    in.ZobrazitNep = set.ZobrazitNep;
    in.UkazatPravidelneTerminy = set.UkazatPravidelneTerminy;
    in.BarvaSobota = set.BarvaSobota;
    in.BarvaNedele = set.BarvaNedele;
    in.BarvaStSvatek = set.BarvaStSvatek;
    in.BarvaAktTyden = set.BarvaAktTyden;
    in.BarvaDovolena = set.BarvaDovolena;
    in.BarvaPravTermin = set.BarvaPravTermin;

    return shown(buildWorkingWeekGrid(in), 0, result);
}

DrawResult CalendarArea::NahrejNepretrzity()
{
    Session& s = session_;
    const UserRecord& r = s.store.record;
    const ProgramSettings& set = s.settings;
    const int year = s.shownYear();
    DrawResult result;
    result.pracEnabled = true;
    result.nepEnabled = false;

    ShiftGridInputs in;
    in.year = year;
    in.today = s.today();
    for (std::size_t d = 0; d < in.shiftCycle.size(); ++d)
        in.shiftCycle[d] = r.ShiftCycle[d];
    const int length = cycleLengthOf(in.shiftCycle);
    if (const std::optional<int> start
        = PocitejRoky(r.CycleStartIndex, r.CycleYear.text(), length, year))
        s.YearCycleStartIndex = *start;
    in.yearCycleStartIndex = s.YearCycleStartIndex;

    VacationOfYear vacation = rebuildVacation(s, 1, result);
    in.vacationInForce = vacation.inForce;
    in.vacationDays = std::move(vacation.days);
    s.computeHolidays();
    in.holidays = s.holidays;

    for (int k = 1; k <= 5; ++k) {
        in.shiftColors[std::size_t(k)] = quint32(r.ShiftColors[std::size_t(k)]);
        in.shiftNames[std::size_t(k)] = r.ShiftNames[std::size_t(k)].text();
    }
    for (int k = 1; k <= 8; ++k)
        in.shiftHours[std::size_t(k)] = r.ShiftHours[std::size_t(k)].text();
    in.workHours = r.WorkHours.text();
    in.weekendHoursDiffer = r.WeekendHoursDiffer[1] != 0;
    in.showHolidays = r.ShowHolidaysInShiftCalendar != 0;
    in.countWorkedDaysOnly = r.CountWorkedDaysOnly[1] != 0;
    in.DnesniDen = set.DnesniDen;
    in.BarevnyTyden = set.BarevnyTyden;
    in.Dekada = set.Dekada;
    in.PocitatDovolenou = set.PocitatDovolenou;
    in.ZobrazeniDekady = set.ZobrazeniDekady;
    in.BarvaStSvatek = set.BarvaStSvatek;
    in.BarvaAktTyden = set.BarvaAktTyden;
    in.BarvaDovolena = set.BarvaDovolena;
    in.BarvaSobota = set.BarvaSobota;
    in.BarvaNedele = set.BarvaNedele;

    return shown(buildShiftGrid(in), 1, result);
}

DrawResult CalendarArea::shown(YearGrid grid, int mode, DrawResult result)
{
    showGrid(std::move(grid));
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
    slovakLabelVisible_ = !session_.CzechHolidaysShown;
    grid_.Label14.visible = slovakLabelVisible_;
    symbolPanel_->setSymbols(grid_.legend.symbols);
    gridWidget_->gridChanged();
}

void CalendarArea::setSlovakLabelVisible(bool visible)
{
    slovakLabelVisible_ = visible;
    if (grid_.Label14.visible != visible) {
        grid_.Label14.visible = visible;
        gridWidget_->update();
    }
}

QList<QWidget*> CalendarArea::overlayPanels() const
{
    return { symbolPanel_, czechPanel_, slovakPanel_, dayPanel_ };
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
    QWidget* focus = window()->focusWidget();
    QWidget* target = nullptr;
    // The panel that holds the focus, else the one on top.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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
    if (target == dayPanel_)
        closeDayPanel();
    else
        target->hide();
    return true;
}

void CalendarArea::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closeTopPanel()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CalendarArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && overlayPanels().contains(static_cast<QWidget*>(watched))) {
        QWidget* focus = window()->focusWidget();
        auto* panel = static_cast<QWidget*>(watched);
        if (!focus || focus == panel || panel->isAncestorOf(focus) || !focus->isVisible())
            gridWidget_->setFocus(Qt::OtherFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarArea::showSymbolLegend()
{
    showPanel(symbolPanel_);
}

void CalendarArea::setUserCount(int count)
{
    symbolPanel_->setUserCount(count);
}

void CalendarArea::showHolidayOverview(bool czech)
{
    showPanel(czech ? czechPanel_ : slovakPanel_);
}

void CalendarArea::writeEasterDates()
{
    const std::optional<QDate> sunday = easterSunday(session_.currentYear());
    const QString monday = sunday ? movingFeastPrefix(sunday->addDays(1)) : QString();
    const QString friday = sunday ? movingFeastPrefix(sunday->addDays(-2)) : QString();
    czechPanel_->setMovingFeastDates(monday, friday);
    slovakPanel_->setMovingFeastDates(monday, friday);
}

bool CalendarArea::dayPanelOpen() const
{
    return !dayPanel_->isHidden();
}

bool CalendarArea::openDayPanel(int cellIndex)
{
    const QDate date = grid_.dateOf(cellIndex);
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
    dayPanel_->showDay(date, holidayName, rules);

    const int x = grid_.inLeftHalf(cellIndex) ? 7230 : 240;
    dayPanel_->move(twipsToPixelsRounded(x), twipsToPixelsRounded(1500));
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
    if (dayPanel_->isHidden())
        return;
    dayPanel_->hide();
    emit dayPanelClosed();
}
