/*
 * Tests the day panel of CalendarArea on a GridSession fixture. OpenPanel sets the shown year to
 * the date's year and loads either the plain calendar or the shift one. It then shows the area and
 * clicks the date's cell, which opens the panel with its Label9_N labels and the Text1 box. The
 * tests check the day's description, the holiday name under the Czech or Slovak set and under the
 * law setting, the sums of all days and of working days for a typed count, and the key filter of
 * Text1.
 */
#include "tst_yeargrid_fixture.h"

#include "ui/common/PanelFrame.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/YearGridWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Label prefixes; the resulting date is appended after the colon and blank, and nothing is
// appended while there is no valid count.
const QString AllDays = QStringLiteral("Součet vybraného data a všech dní je : ");
const QString WorkDays = QStringLiteral("Součet vybraného data a pracovních dní je : ");

// Cells are numbered from 1 to CellCount; 0 means the date is not in the drawn grid.
int cellOf(const YearGrid& grid, QDate date)
{
    for (int i = 1; i <= GridGeometry::CellCount; ++i) {
        if (grid.dateOf(i) == date)
            return i;
    }
    return 0;
}

// The area shown, with the calendar of the date's year drawn and the date clicked.
struct OpenPanel {
    OpenPanel(GridSession& f, QDate date, bool shift)
        : area(f.session)
    {
        f.session.ShownYear = QString::number(date.year());
        // Chooses the shift calendar or the plain calendar before the click, so each test can pick
        // its sums.
        if (shift)
            area.NahrejNepretrzity();
        else
            area.NahrejKalendar();
        area.show();
        // Waits until the window is exposed, so the simulated click below reaches a visible grid.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTest::mouseClick(area.gridWidget(), Qt::LeftButton, {},
            area.gridWidget()->cellCenter(cellOf(area.grid(), date)));
        text1 = area.findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(area.dayPanelOpen());
        QVERIFY(text1);
    }
    QString label(int index) const
    {
        return area.findChild<QLabel*>(QStringLiteral("Label9_%1").arg(index))->text();
    }

    CalendarArea area;
    QLineEdit* text1 = nullptr;
};

} // namespace

class TestDayInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void describesTheDay_data();
    void describesTheDay();
    void sums_data();
    void sums();
    void keyFilter_data();
    void keyFilter();
    void crossingTheYearLeavesShownHolidaysAlone();
    void holidaysOfTheLawOfTheShownYear_data();
    void holidaysOfTheLawOfTheShownYear();
};

void TestDayInfo::describesTheDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("czech");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("dayOfYear");
    QTest::addColumn<QString>("holiday");
    // Day 99 = 31 + 28 + 31 + 9 for 9.4.2007.
    QTest::newRow("Easter Monday")
        << QDate(2007, 4, 9) << true << QStringLiteral("pondělí   -  9.duben 2007")
        << QStringLiteral("Pořadí dne v roce  99,  číslo týdne 15")
        << QStringLiteral("Velikonoční pondělí");
    QTest::newRow("ordinary day") << QDate(2007, 4, 10) << true
                                  << QStringLiteral("úterý   -  10.duben 2007")
                                  << QStringLiteral("Pořadí dne v roce  100,  číslo týdne 15")
                                  << QString();
    // 31.12.2007 is a Monday, so by ISO numbering it falls in week 1 of 2008; the panel must show
    // 1 and not 53.
    QTest::newRow("week 1 of the next year")
        << QDate(2007, 12, 31) << true << QStringLiteral("pondělí   -  31.prosinec 2007")
        << QStringLiteral("Pořadí dne v roce  365,  číslo týdne 1") << QString();
    // czech = false picks the Slovak set, which has Good Friday 6.4.2007 as a holiday.
    QTest::newRow("Slovak Good Friday")
        << QDate(2007, 4, 6) << false << QStringLiteral("pátek   -  6.duben 2007")
        << QStringLiteral("Pořadí dne v roce  96,  číslo týdne 14")
        << QStringLiteral("Veľký piatok");
}

void TestDayInfo::describesTheDay()
{
    QFETCH(QDate, date);
    QFETCH(bool, czech);
    QFETCH(QString, longText);
    QFETCH(QString, dayOfYear);
    QFETCH(QString, holiday);
    GridSession f;
    f.session.setHolidaySet(czech);
    OpenPanel panel(f, date, false);
    QCOMPARE(panel.label(1), longText);
    QCOMPARE(panel.label(2), dayOfYear);
    QCOMPARE(panel.label(0), holiday);
    QCOMPARE(panel.label(3), QStringLiteral("Zadejte počet dní, jako přírustek k vybranému datu"));
    QCOMPARE(panel.label(6), QStringLiteral("dnu  [max. 999]"));
    QCOMPARE(panel.area.findChild<PanelFrame*>(QStringLiteral("Frame2"))->caption(),
        QStringLiteral(" Informace o vybraném dni "));
    QCOMPARE(panel.area.findChild<PanelFrame*>(QStringLiteral("Frame3"))->caption(),
        QStringLiteral(" Výpočet přírustku "));
    QCOMPARE(panel.label(4), AllDays);
    QCOMPARE(panel.label(5), WorkDays);
    QVERIFY(panel.text1->text().isEmpty());
    // The date text has no leading zeros, for example 6.4.2007.
    QCOMPARE(panel.area.dayPanel()->selectedDateText(),
        QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year()));
}

void TestDayInfo::sums_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("allDays");
    QTest::addColumn<QString>("workDays");
    // Friday 27.4.2007: two days later is 29.4; the working days are 30.4 and then 2.5, because
    // 1.5 is a holiday.
    QTest::newRow("over May Day") << false << QDate(2007, 4, 27) << "2"
                                  << "29.duben  2007"
                                  << "2.květen  2007";
    // From Friday 21.12.2007: 24, 25 and 26 are holidays, so the three working days are 27, 28 and
    // 31.12.
    QTest::newRow("over Christmas") << false << QDate(2007, 12, 21) << "3"
                                    << "24.prosinec  2007"
                                    << "31.prosinec  2007";
    // 31.12.2007 is one working day and 1.1.2008 is a holiday, so the second working day is
    // 2.1.2008.
    QTest::newRow("into the next year") << false << QDate(2007, 12, 28) << "2"
                                        << "30.prosinec  2007"
                                        << "2.leden  2008";
    // From 1.3.2007, 365 days reach 29.2.2008 because 2008 is a leap year.
    QTest::newRow("to a leap day") << false << QDate(2007, 3, 1) << "365"
                                   << "29.únor  2008"
                                   << "12.srpen  2008";
    // 2.5 gives the same dates as 2, so the count is rounded to 2, half to even.
    QTest::newRow("half rounds to even") << false << QDate(2007, 4, 27) << "2.5"
                                         << "29.duben  2007"
                                         << "2.květen  2007";
    // A lone point or a zero is no count; both sums stay empty.
    QTest::newRow("point only") << false << QDate(2007, 4, 27) << "."
                                << ""
                                << "";
    QTest::newRow("zero") << false << QDate(2007, 4, 27) << "0"
                          << ""
                          << "";
    // Cycle 1,1,2,2,3,3,5,5 with 1 January 2007 on cycle day 2: 6 and 7 January are free.
    QTest::newRow("shift days") << true << QDate(2007, 1, 1) << "5"
                                << "6.leden  2007"
                                << "8.leden  2007";
    // Before the cycle's year 2007, one day on gives the same date for both sums.
    QTest::newRow("shift days of a past year") << true << QDate(2006, 1, 1) << "1"
                                               << "2.leden  2006"
                                               << "2.leden  2006";
}

void TestDayInfo::sums()
{
    QFETCH(bool, shift);
    QFETCH(QDate, date);
    QFETCH(QString, typed);
    QFETCH(QString, allDays);
    QFETCH(QString, workDays);
    GridSession f;
    // The cycle starts on cycle day 2 in 2007; the last line of sums_data relies on this.
    f.setCycle({ 1, 1, 2, 2, 3, 3, 5, 5 }, 2, QStringLiteral("2007"));
    OpenPanel panel(f, date, shift);
    QTest::keyClicks(panel.text1, typed);
    // Confirms that every typed character got past the key filter, so the sums were computed from
    // the whole input.
    QCOMPARE(panel.text1->text(), typed);
    QCOMPARE(panel.label(4), AllDays + allDays);
    QCOMPARE(panel.label(5), WorkDays + workDays);

    // Reopening empties the box and the sums.
    QTest::mouseClick(panel.area.gridWidget(), Qt::LeftButton, {},
        panel.area.gridWidget()->cellCenter(cellOf(panel.area.grid(), date)));
    QVERIFY(panel.text1->text().isEmpty());
    QCOMPARE(panel.label(4), AllDays);
}

void TestDayInfo::keyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The filter keeps only digits and the point, at most three characters.
    QTest::newRow("letters rejected") << "a1b2c"
                                      << "12";
    QTest::newRow("at most three characters") << "12345"
                                              << "123";
    QTest::newRow("comma, minus and blank rejected") << ",-1 0"
                                                     << "10";
    QTest::newRow("point passes") << "1.5"
                                  << "1.5";
}

void TestDayInfo::keyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    GridSession f;
    OpenPanel panel(f, QDate(2007, 4, 27), false);
    QTest::keyClicks(panel.text1, typed);
    QCOMPARE(panel.text1->text(), shown);
    // Backspace is a control key and passes.
    QTest::keyClick(panel.text1, Qt::Key_Backspace);
    QCOMPARE(panel.text1->text(), shown.chopped(1));
    // So is Delete, which X11 sends with the DEL control character (0x7F) as its text.
    QTest::keyClick(panel.text1, Qt::Key_Home);
    // Home and then Delete removes the first character; for "1.5", Backspace gives "1." and Delete
    // gives ".".
    QTest::sendKeyEvent(QTest::Press, panel.text1, Qt::Key_Delete, QString(QChar(0x7F)), {});
    QTest::sendKeyEvent(QTest::Release, panel.text1, Qt::Key_Delete, QString(QChar(0x7F)), {});
    QCOMPARE(panel.text1->text(), shown.chopped(1).mid(1));
}

void TestDayInfo::crossingTheYearLeavesShownHolidaysAlone()
{
    // Working days summed from 2099 into 2100 use 2100's table (no Easter), and the
    // table of the shown year stays as drawn.
    GridSession f;
    OpenPanel panel(f, QDate(2099, 12, 30), false);
    // A copy of the shown year's table, to check that the sum into 2100 leaves it untouched.
    const HolidayTable before = f.session.holidays;
    QTest::keyClicks(panel.text1, QStringLiteral("80"));
    QCOMPARE(f.session.holidays.dates, before.dates);
    QCOMPARE(f.session.holidays.dates[0], QStringLiteral("13.4")); // Easter Monday 2099
    // 80 working days from 30 December 2099 without Easter Monday 2100 (29 March).
    QCOMPARE(panel.label(5), WorkDays + QStringLiteral("22.duben  2100"));
}

void TestDayInfo::holidaysOfTheLawOfTheShownYear_data()
{
    QTest::addColumn<bool>("czech");
    QTest::addColumn<bool>("byLaw");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("holiday");
    QTest::addColumn<bool>("dayOff"); // drawn in the holiday colour
    QTest::addColumn<QString>("nextWorkingDay"); // the date plus 1 working day
    const QString freedom = QStringLiteral("Deň boja za slobodu a demokraciu");
    // By law, Slovak 17.11.2026 keeps its name with the pracovní den mark but is a working day;
    // 16.11. is no holiday. The rules as in 2002 make 17.11. a day off, so the next working day
    // after 16.11. is 18.11.
    QTest::newRow("Slovak 17.11.2026 by law")
        << false << true << QDate(2026, 11, 17) << freedom + QStringLiteral(" (pracovní den)")
        << false << "18.listopad  2026";
    QTest::newRow("Slovak 16.11.2026 by law: the holiday is worked")
        << false << true << QDate(2026, 11, 16) << QString() << false << "17.listopad  2026";
    QTest::newRow("Slovak 17.11.2026 as in 2002")
        << false << false << QDate(2026, 11, 17) << freedom << true << "18.listopad  2026";
    QTest::newRow("Slovak 16.11.2026 as in 2002")
        << false << false << QDate(2026, 11, 16) << QString() << false << "18.listopad  2026";
    // By law Czech Good Friday 3.4.2026 is a day off, so one working day from 2.4. skips the
    // weekend and Easter Monday 6.4. and lands on 7.4.; as in 2002 it lands on 3.4.
    QTest::newRow("Czech Good Friday 2026 by law")
        << true << true << QDate(2026, 4, 3) << QStringLiteral("Velký pátek") << true
        << "7.duben  2026";
    QTest::newRow("Czech 2.4.2026 by law")
        << true << true << QDate(2026, 4, 2) << QString() << false << "7.duben  2026";
    QTest::newRow("Czech 2.4.2026 as in 2002")
        << true << false << QDate(2026, 4, 2) << QString() << false << "3.duben  2026";
}

void TestDayInfo::holidaysOfTheLawOfTheShownYear()
{
    QFETCH(bool, czech);
    QFETCH(bool, byLaw);
    QFETCH(QDate, date);
    QFETCH(QString, holiday);
    QFETCH(bool, dayOff);
    QFETCH(QString, nextWorkingDay);
    // The fixture is built on 15.5.2026, and the law setting must be in place before the holiday
    // set is chosen and the panel opened.
    GridSession f(QDate(2026, 5, 15));
    f.session.settings.display.SvatkyPodleZakona = byLaw;
    f.session.setHolidaySet(czech);
    OpenPanel panel(f, date, false);
    QCOMPARE(panel.label(0), holiday);
    const GridCell& cell = panel.area.grid().Lb1[std::size_t(cellOf(panel.area.grid(), date))];
    // A day off is told by the cell being drawn in BarvaStSvatek.
    QCOMPARE(cell.back == f.session.settings.colors.BarvaStSvatek, dayOff);
    QTest::keyClicks(panel.text1, QStringLiteral("1"));
    QCOMPARE(panel.label(5), WorkDays + nextWorkingDay);
}

QTEST_MAIN(TestDayInfo)
#include "tst_dayinfo.moc"
