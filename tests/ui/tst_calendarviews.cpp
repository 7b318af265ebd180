/*
 * Checks CalendarArea's two drawings, NahrejKalendar for the working-week calendar and
 * NahrejNepretrzity for the continuous-operation calendar, on a GridSession fixture. Each test
 * reads back the DrawResult, the session fields the drawing rewrites, and the YearGrid cell
 * backgrounds, which cellOf and backOf find by date. Other tests cover the day panel opened by a
 * click, the Slovak holiday label, holiday rules that depend on the shown year, and painting at 1x
 * and 2x. The fixture's default shown year is 2007.
 */
#include "tst_yeargrid_fixture.h"

#include "ui/main/CalendarArea.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/YearGridWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

int cellOf(const YearGrid& grid, QDate date)
{
    // Searches cells 1 to CellCount and returns 0 when no cell shows the date, such as a date
    // outside the shown year.
    for (int i = 1; i <= GridGeometry::CellCount; ++i) {
        if (grid.dateOf(i) == date)
            return i;
    }
    return 0;
}

quint32 backOf(const YearGrid& grid, QDate date)
{
    // Lb1 is indexed by cell number, so a date that is not shown reads entry 0.
    return grid.Lb1[std::size_t(cellOf(grid, date))].back;
}

} // namespace

class TestCalendarViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void workingWeekDrawing();
    void vacationOnlyForCurrentAndNextYear_data();
    void vacationOnlyForCurrentAndNextYear();
    void shiftCycleAcrossYears_data();
    void shiftCycleAcrossYears();
    void shiftViewWithEmptyCycle();
    void shiftVacationUsesItsOwnSlots();
    void clickOpensDayPanelBesideTheHalf_data();
    void clickOpensDayPanelBesideTheHalf();
    void clickOnEmptyCellDoesNothing();
    void slovakLabelFollowsHolidaySet();
    void bothCalendarsFollowTheLawOfTheShownYear_data();
    void bothCalendarsFollowTheLawOfTheShownYear();
    void paintsAtBothScales();
};

void TestCalendarViews::workingWeekDrawing()
{
    GridSession f;
    f.session.holidays.dates[0].clear(); // a stale Easter must be replaced
    CalendarArea area(f.session);
    const DrawResult result = area.NahrejKalendar();
    QCOMPARE(result.caption, QStringLiteral("Lomvida pro rok: 2007"));
    QVERIFY(!result.pracEnabled);
    QVERIFY(result.nepEnabled);
    QCOMPARE(f.session.holidays.dates[0], QStringLiteral("9.4"));
    // 251 working days plus 114 free days gives 365, so every day of the year is counted as one or
    // the other.
    QCOMPARE(result.status.workDays, QStringLiteral("251"));
    QCOMPARE(result.status.freeDays, QStringLiteral("114"));
    QCOMPARE(result.status.dailyHours, QStringLiteral("7,5"));
    QCOMPARE(result.legend, area.grid().legend);
    QCOMPARE(area.grid().viewMode, 0);
    QCOMPARE(backOf(area.grid(), QDate(2007, 4, 9)), 0x0000FFu); // Easter Monday
    // No appointments and the list not shown: only "ter" state to report.
    QVERIFY(!result.appointments.comboVisible);
    QVERIFY(!result.appointments.armReminder);
}

void TestCalendarViews::vacationOnlyForCurrentAndNextYear_data()
{
    QTest::addColumn<QString>("shownYear");
    QTest::addColumn<bool>("listRebuilt");
    QTest::addColumn<QDate>("vacationDay");
    // Slots 1 to 40 hold the current year's vacations and 41 to 80 the next year's; any other
    // shown year leaves the list alone.
    QTest::newRow("current year, slots 1..40") << "2007" << true << QDate(2007, 7, 16);
    QTest::newRow("next year, slots 41..80") << "2008" << true << QDate(2008, 1, 2);
    QTest::newRow("year after next") << "2009" << false << QDate(2009, 1, 2);
    QTest::newRow("past year") << "2006" << false << QDate(2006, 7, 17);
}

void TestCalendarViews::vacationOnlyForCurrentAndNextYear()
{
    QFETCH(QString, shownYear);
    QFETCH(bool, listRebuilt);
    QFETCH(QDate, vacationDay);
    GridSession f;
    UserRecord& r = f.record();
    r.ShowVacationOnPanel[0] = -1;
    r.VacationDates[1 * 2].set(QStringLiteral("16.7."));
    r.VacationDates[2 * 2].set(QStringLiteral("18.7."));
    r.VacationDates[41 * 2].set(QStringLiteral("2.1."));
    r.VacationDates[42 * 2].set(QStringLiteral("4.1."));
    // A marker entry that shows whether the drawing rebuilt the list or left it as it was.
    f.session.VacationDayList = QStringList { QStringLiteral("earlier") };
    f.session.ShownYear = shownYear;
    CalendarArea area(f.session);
    const DrawResult result = area.NahrejKalendar();

    QCOMPARE(result.vacationButtons.has_value(), listRebuilt);
    if (listRebuilt) {
        // The marker is gone, replaced by three entries built from the two vacation periods.
        QCOMPARE(f.session.VacationDayList.size(), 3);
        QVERIFY(!result.vacationButtons->dovEnabled);
        QVERIFY(result.vacationButtons->notDovEnabled);
        QCOMPARE(backOf(area.grid(), vacationDay), 0xC0C000u);
    } else {
        QCOMPARE(f.session.VacationDayList, QStringList { QStringLiteral("earlier") });
        QVERIFY(backOf(area.grid(), vacationDay) != 0xC0C000u);
    }
}

void TestCalendarViews::shiftCycleAcrossYears_data()
{
    QTest::addColumn<QString>("shownYear");
    QTest::addColumn<int>("firstCycleDay");
    QTest::addColumn<quint32>("firstColor");
    // Cycle 1,1,2,2,3,3,5,5; 1 January 2007 is cycle day 2. Default shift colours.
    QTest::newRow("2006") << "2006" << 5 << 0xFFFF80u;
    QTest::newRow("2007") << "2007" << 2 << 0x8080FFu;
    QTest::newRow("2008") << "2008" << 7 << 0x00FF00u;
    QTest::newRow("2009") << "2009" << 5 << 0xFFFF80u;
}

void TestCalendarViews::shiftCycleAcrossYears()
{
    QFETCH(QString, shownYear);
    QFETCH(int, firstCycleDay);
    QFETCH(quint32, firstColor);
    // The fixture's current day; the 2007 case later expects that day's cell to have a border.
    GridSession f(QDate(2007, 12, 12));
    f.setCycle({ 1, 1, 2, 2, 3, 3, 5, 5 }, 2, QStringLiteral("2007"));
    f.session.ShownYear = shownYear;
    // A stale value, which the drawing must overwrite with the cycle day of the shown year's first
    // day.
    f.session.YearCycleStartIndex = 1; // whatever the caller left
    CalendarArea area(f.session);
    const DrawResult result = area.NahrejNepretrzity();

    QCOMPARE(
        result.caption, QStringLiteral("Kalendář nepřetržitého provozu pro rok: ") + shownYear);
    QVERIFY(result.pracEnabled);
    QVERIFY(!result.nepEnabled);
    QCOMPARE(f.session.YearCycleStartIndex, firstCycleDay);
    const int year = shownYear.toInt();
    QCOMPARE(backOf(area.grid(), QDate(year, 1, 1)), firstColor);
    QCOMPARE(area.grid().viewMode, 1);
    // The record's anchor is not touched.
    QCOMPARE(f.record().CycleStartIndex, 2);
    QCOMPARE(f.record().CycleYear.text(), QStringLiteral("2007"));
    if (year == 2007) {
        // That day is day 346 of 2007, so (1 + 345) mod 8 + 1 = 3, and cycle days 3 and 4 are
        // shift 2.
        QCOMPARE(backOf(area.grid(), QDate(2007, 12, 12)), 0x80FFFFu); // cycle day 3, second shift
        QVERIFY(area.grid().Lb1[std::size_t(cellOf(area.grid(), QDate(2007, 12, 12)))].border);
    }
    // Shifts 1 and 3 occur in the cycle and shift 4 does not, so only their legend strips are
    // shown.
    QVERIFY(result.legend.strip[1].visible && result.legend.strip[3].visible);
    QVERIFY(!result.legend.strip[4].visible);
}

void TestCalendarViews::shiftViewWithEmptyCycle()
{
    GridSession f;
    f.session.YearCycleStartIndex = 0;
    CalendarArea area(f.session);
    const DrawResult result = area.NahrejNepretrzity();
    // The empty cycle still lays out whole rows of 11 cells, at least 61 of them.
    QCOMPARE(area.grid().usedCells % 11, 0);
    QVERIFY(area.grid().usedCells >= 61 * 11);
    QCOMPARE(backOf(area.grid(), QDate(2007, 3, 14)), 0xFFFFFFu);
    QVERIFY(!result.legend.strip[1].visible);
    // A click on a day of the empty cycle still opens the panel, with no working-day sum.
    QVERIFY(area.openDayPanel(cellOf(area.grid(), QDate(2007, 3, 14))));
    auto* text1 = area.findChild<QLineEdit*>(QStringLiteral("Text1"));
    // Entering five working days adds no date to the label, because the empty cycle has no working
    // days to count.
    text1->setText(QStringLiteral("5"));
    QCOMPARE(area.findChild<QLabel*>(QStringLiteral("Label9_5"))->text(),
        QStringLiteral("Součet vybraného data a pracovních dní je : "));
}

void TestCalendarViews::shiftVacationUsesItsOwnSlots()
{
    GridSession f;
    f.setCycle({ 1, 2, 3, 5 }, 1, QStringLiteral("2007"));
    UserRecord& r = f.record();
    // Vacation only in the working-week slots: the shift calendar shows none.
    r.ShowVacationOnPanel[1] = -1;
    r.VacationDates[1 * 2].set(QStringLiteral("16.7."));
    r.VacationDates[2 * 2].set(QStringLiteral("18.7."));
    CalendarArea area(f.session);
    DrawResult result = area.NahrejNepretrzity();
    QVERIFY(f.session.VacationDayList.isEmpty());
    QVERIFY(backOf(area.grid(), QDate(2007, 7, 16)) != 0xC0C000u);
    // The vacation buttons are reported even when the shift list is empty.
    QVERIFY(result.vacationButtons.has_value());

    r.VacationDates[1 * 2 + 1].set(QStringLiteral("16.7."));
    r.VacationDates[2 * 2 + 1].set(QStringLiteral("18.7."));
    result = area.NahrejNepretrzity();
    QCOMPARE(f.session.VacationDayList.size(), 3);
    QCOMPARE(backOf(area.grid(), QDate(2007, 7, 16)), 0xC0C000u);
}

void TestCalendarViews::clickOpensDayPanelBesideTheHalf_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("panelX");
    // The panel is placed over the other half of the year: at x 482 for a day in the first half
    // and at x 16 for a day in the second.
    QTest::newRow("left half") << QDate(2007, 4, 9) << 482;
    QTest::newRow("last day of the left half") << QDate(2007, 6, 30) << 482;
    QTest::newRow("right half") << QDate(2007, 7, 1) << 16;
}

void TestCalendarViews::clickOpensDayPanelBesideTheHalf()
{
    QFETCH(QDate, date);
    QFETCH(int, panelX);
    GridSession f;
    CalendarArea area(f.session);
    area.NahrejKalendar();
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy opened(&area, &CalendarArea::dayPanelOpened);
    QSignalSpy closed(&area, &CalendarArea::dayPanelClosed);

    const int index = cellOf(area.grid(), date);
    QTest::mouseClick(area.gridWidget(), Qt::LeftButton, {}, area.gridWidget()->cellCenter(index));
    QVERIFY(area.dayPanelOpen());
    QCOMPARE(opened.count(), 1);
    // Only x depends on the half; y is always 100.
    QCOMPARE(area.dayPanel()->pos(), QPoint(panelX, 100));
    QCOMPARE(area.dayPanel()->selectedDate(), date);

    // Another day while open refills the panel without a second "opened".
    QTest::mouseClick(area.gridWidget(), Qt::LeftButton, {},
        area.gridWidget()->cellCenter(cellOf(area.grid(), QDate(2007, 1, 2))));
    QCOMPARE(area.dayPanel()->selectedDate(), QDate(2007, 1, 2));
    QCOMPARE(opened.count(), 1);

    QTest::mouseClick(area.findChild<QPushButton*>(QStringLiteral("ComZavriInfo")), Qt::LeftButton);
    QVERIFY(!area.dayPanelOpen());
    QCOMPARE(closed.count(), 1);
}

void TestCalendarViews::clickOnEmptyCellDoesNothing()
{
    GridSession f;
    CalendarArea area(f.session);
    area.NahrejKalendar();
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy opened(&area, &CalendarArea::dayPanelOpened);
    const YearGrid& grid = area.grid();
    const int februaryMonday = 5 * 11 + 1; // before 1 February 2007
    const int afterJanuary = 4 * 11 + 5; // after 31 January
    const int julyLeading = grid.CellMonth[0] + 1; // before 1 July 2007 (a Sunday)
    const int weekCell = 8; // column "T"
    // Leading and trailing cells around a month and the week column show no date, so neither a
    // click nor openDayPanel opens the panel.
    for (int index : { februaryMonday, afterJanuary, julyLeading, weekCell }) {
        QTest::mouseClick(
            area.gridWidget(), Qt::LeftButton, {}, area.gridWidget()->cellCenter(index));
        QVERIFY2(!area.dayPanelOpen(), qPrintable(QString::number(index)));
        QVERIFY(!area.openDayPanel(index));
    }
    // A hidden cell and the month boxes are no cells at all.
    QVERIFY(!area.openDayPanel(GridGeometry::CellCount));
    QTest::mouseClick(area.gridWidget(), Qt::LeftButton, {}, QPoint(300, 100));
    QCOMPARE(opened.count(), 0);
    QVERIFY(!area.dayPanelOpen());
}

void TestCalendarViews::slovakLabelFollowsHolidaySet()
{
    GridSession f;
    CalendarArea area(f.session);
    area.NahrejKalendar();
    QVERIFY(!area.grid().Label14.visible);
    // Passing false selects the Slovak holiday set, which shows the Slovak label.
    f.session.setHolidaySet(false);
    const DrawResult result = area.NahrejKalendar();
    QVERIFY(area.grid().Label14.visible);
    QCOMPARE(area.grid().Label14.text, QStringLiteral("Slovenské státní svátky "));
    QCOMPARE(f.session.holidays.dates[14], QStringLiteral("6.4")); // Good Friday 2007
    QCOMPARE(backOf(area.grid(), QDate(2007, 4, 6)), 0x0000FFu);
    // Hiding the label touches only its visibility, without redrawing.
    area.setSlovakLabelVisible(false);
    QVERIFY(!area.grid().Label14.visible);
    Q_UNUSED(result);
}

void TestCalendarViews::bothCalendarsFollowTheLawOfTheShownYear_data()
{
    QTest::addColumn<bool>("czech");
    QTest::addColumn<bool>("byLaw");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("dayOff");
    QTest::addColumn<QString>("workDays"); // of the date's year
    QTest::addColumn<QString>("freeDays");
    // Counts are for the year of the date. Czech 2026 by law gains Good Friday as a day off (250 +
    // 115 = 365); with the older rules it stays a working day (251 + 114). The Slovak rows move
    // the other way for 17.11.
    QTest::newRow("Czech Good Friday 2026 by law")
        << true << true << QDate(2026, 4, 3) << true << "250"
        << "115";
    QTest::newRow("Czech Good Friday 2026 as in 2002")
        << true << false << QDate(2026, 4, 3) << false << "251"
        << "114";
    QTest::newRow("Czech Good Friday 2015 by law")
        << true << true << QDate(2015, 4, 3) << false << "251"
        << "114";
    QTest::newRow("Slovak 17.11.2026 by law")
        << false << true << QDate(2026, 11, 17) << false << "254"
        << "111";
    QTest::newRow("Slovak 17.11.2026 as in 2002")
        << false << false << QDate(2026, 11, 17) << true << "250"
        << "115";
    QTest::newRow("Slovak 8.5.2027 by law") << false << true << QDate(2027, 5, 8) << true << "253"
                                            << "112";
}

void TestCalendarViews::bothCalendarsFollowTheLawOfTheShownYear()
{
    QFETCH(bool, czech);
    QFETCH(bool, byLaw);
    QFETCH(QDate, date);
    QFETCH(bool, dayOff);
    QFETCH(QString, workDays);
    QFETCH(QString, freeDays);
    GridSession f(QDate(2026, 5, 15));
    f.session.settings.display.SvatkyPodleZakona = byLaw;
    f.session.setHolidaySet(czech);
    f.session.ShownYear = QString::number(date.year());
    f.setCycle({ 1, 1, 2, 2, 3, 3, 5, 5 }, 2, QStringLiteral("2026"));
    f.record().ShowHolidaysInShiftCalendar = -1;
    CalendarArea area(f.session);
    // Holiday cells are recognised by the colour configured in the settings, not by a fixed value.
    const quint32 holidayColor = f.session.settings.colors.BarvaStSvatek;

    const DrawResult week = area.NahrejKalendar();
    QCOMPARE(week.status.workDays, workDays);
    QCOMPARE(week.status.freeDays, freeDays);
    QCOMPARE(backOf(area.grid(), date) == holidayColor, dayOff);
    // The holiday table records which set and which rules it was built from.
    QCOMPARE(f.session.holidays.rules(), (HolidayRules { czech, byLaw }));

    // With ShowHolidaysInShiftCalendar set, the shift calendar must mark the same day the same
    // way.
    area.NahrejNepretrzity();
    QCOMPARE(backOf(area.grid(), date) == holidayColor, dayOff);
}

void TestCalendarViews::paintsAtBothScales()
{
    // The painter covers the whole area and keeps one-pixel gaps between cells at 1x and 2x.
    GridSession f;
    CalendarArea area(f.session);
    area.resize(area.sizeHint());
    area.NahrejKalendar();
    for (int dpr : { 1, 2 }) {
        QImage image(area.size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::magenta);
        area.gridWidget()->render(&image);
        // The top-left pixel lies outside every cell and shows the grey background.
        QCOMPARE(image.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0));
        // Cell 1 (1 January, a red holiday) spans logical x 44..65, y 53..68.
        QCOMPARE(image.pixelColor(50 * dpr, 55 * dpr), QColor(Qt::red));
        // dpr / 2 is 0 at 1x and 1 at 2x, so at 2x the second device pixel of logical column 65 is
        // tested; the gap must stay grey at both scales.
        QCOMPARE(image.pixelColor(65 * dpr + dpr / 2, 60 * dpr), QColor(0xC0, 0xC0, 0xC0));
        // The next cell starts at logical x 66, right after the one-pixel gap.
        QCOMPARE(image.pixelColor(66 * dpr, 55 * dpr), QColor(Qt::white)); // 2 January
    }
}

QTEST_MAIN(TestCalendarViews)
#include "tst_calendarviews.moc"
