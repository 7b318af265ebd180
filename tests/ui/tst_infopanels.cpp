/*
 * Exercises the information panels of CalendarArea, namely the symbol legend and the Czech and
 * Slovak holiday overviews, which are built only when first asked for, and also LegendStrip and
 * HolidayOverviewPanel on their own. Each test prepares a GridSession, adjusts its session
 * settings, builds a CalendarArea on that session and calls writeHolidayOverviews, NahrejKalendar
 * or NahrejNepretrzity before reading panel lines, label texts, palette colours, geometry or
 * rendered pixels. Widgets are found by object name, so names such as Frame1_1 to Frame1_3 and
 * their row prefixes are part of what is checked. Each data-driven test pairs a _data function of
 * rows with a body that fetches them.
 */
#include "tst_yeargrid_fixture.h"

#include "ui/main/CalendarArea.h"
#include "ui/main/InfoPanels.h"
#include "ui/main/LegendStrip.h"
#include "ui/main/YearGridWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestInfoPanels : public QObject {
    Q_OBJECT

private slots:
    // Keeps any settings the session writes in Qt's test locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void panelsToggleIndependently_data();
    void panelsToggleIndependently();
    void overviewsWithEasterOfTheCurrentYear_data();
    void overviewsWithEasterOfTheCurrentYear();
    void overviewsFollowTheLawOfTheStartYear_data();
    void overviewsFollowTheLawOfTheStartYear();
    void panelsOpenedAfterAZoomMatchThoseOpenedBefore();
    void symbolLegendFollowsTheShownCalendar();
    void legendStripTakesTheLegend();
    void holidayIconInsideTheFrameCorner_data();
    void holidayIconInsideTheFrameCorner();
};

// Each row gives a panel's object name, its close button, the expected position and size, and the
// caption with its leading and trailing blanks.
void TestInfoPanels::panelsToggleIndependently_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("closeButton");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("caption"); // with its blanks
    QTest::newRow("symbols") << "Frame1_1"
                             << "cmdOK" << QPoint(56, 12) << QSize(305, 464)
                             << QStringLiteral(" Vysvětlivky použitých symbolů ");
    QTest::newRow("Czech holidays")
        << "Frame1_2"
        << "ComStatniSvatky" << QPoint(34, 10) << QSize(425, 414)
        << QStringLiteral(" Státní svátky a dny volna České republiky  ");
    QTest::newRow("Slovak holidays")
        << "Frame1_3"
        << "ComStatniSvatkySK" << QPoint(506, 10) << QSize(425, 412)
        << QStringLiteral(" Státní svátky a dny volna Slovenské republiky  ");
}

void TestInfoPanels::panelsToggleIndependently()
{
    QFETCH(QString, panel);
    QFETCH(QString, closeButton);
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    QFETCH(QString, caption);
    GridSession f;
    CalendarArea area(f.session);
    area.NahrejKalendar();
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QStringList names { QStringLiteral("Frame1_1"), QStringLiteral("Frame1_2"),
        QStringLiteral("Frame1_3") };
    // A panel not opened yet is not built yet either.
    auto shown = [&](const QString& name) {
        const QWidget* frame = area.findChild<QWidget*>(name);
        return frame && !frame->isHidden();
    };
    // findChild returns null for a panel not yet built, and shown counts that as hidden.
    for (const QString& name : names)
        QVERIFY(!shown(name));

    // Open all three, close one: the others stay.
    area.showSymbolLegend();
    // true opens the Czech overview (Frame1_2) and false the Slovak one (Frame1_3).
    area.showHolidayOverview(true);
    area.showHolidayOverview(false);
    for (const QString& name : names)
        QVERIFY(shown(name));
    QWidget* frame = area.findChild<QWidget*>(panel);
    QCOMPARE(frame->pos(), place);
    QCOMPARE(frame->size(), size);
    QCOMPARE(qobject_cast<PanelFrame*>(frame)->caption(), caption);
    auto* close = frame->findChild<QPushButton*>(closeButton);
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("&Zavřít"));
    // Clicking the close button hides only its own panel; the other two stay visible.
    QTest::mouseClick(close, Qt::LeftButton);
    for (const QString& name : names)
        QCOMPARE(shown(name), name != panel);
    // Shown again on demand, over the grid.
    if (panel == QStringLiteral("Frame1_1"))
        area.showSymbolLegend();
    else
        area.showHolidayOverview(panel == QStringLiteral("Frame1_2"));
    QVERIFY(shown(panel));
    // The widget found at the panel's centre is not the grid, so the reopened panel lies above it.
    QVERIFY(area.childAt(frame->geometry().center()) != static_cast<QWidget*>(area.gridWidget()));
}

// Rows pick a today whose Easter falls in one month (2007: Friday 6 and Monday 9 April) or spans
// two (2024: Friday 29 March, Monday 1 April).
void TestInfoPanels::overviewsWithEasterOfTheCurrentYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("czechEaster");
    QTest::addColumn<QString>("slovakFriday");
    QTest::addColumn<QString>("slovakMonday");
    QTest::newRow("2007") << QDate(2007, 4, 9)
                          << QStringLiteral("9.duben - Velikonoční pondělí   ( pohyblivý svátek )")
                          << QStringLiteral("6.duben - Veľký piatok   (pohyblivý svátek)")
                          << QStringLiteral("9.duben - Veľkonočný pondelok   ( pohyblivý svátek )");
    QTest::newRow("2024, two months")
        << QDate(2024, 5, 15)
        << QStringLiteral("1.duben - Velikonoční pondělí   ( pohyblivý svátek )")
        << QStringLiteral("29.březen - Veľký piatok   (pohyblivý svátek)")
        << QStringLiteral("1.duben - Veľkonočný pondelok   ( pohyblivý svátek )");
}

void TestInfoPanels::overviewsWithEasterOfTheCurrentYear()
{
    QFETCH(QDate, today);
    QFETCH(QString, czechEaster);
    QFETCH(QString, slovakFriday);
    QFETCH(QString, slovakMonday);
    GridSession f(today);
    f.session.ShownYear = QStringLiteral("2030"); // the overview follows the current year
    // The sets of 2002: the panels show their lines as they were laid out.
    f.session.settings.display.SvatkyPodleZakona = false;
    CalendarArea area(f.session);
    area.writeHolidayOverviews();
    const QStringList czech = area.holidayPanel(true)->lines();
    const QStringList slovak = area.holidayPanel(false)->lines();
    // With the law switch off the Czech panel has 12 lines and the Slovak one 15.
    QCOMPARE(czech.size(), 12);
    QCOMPARE(slovak.size(), 15);
    QCOMPARE(czech[0], QStringLiteral("1. leden - Den obnovy samostatného českého státu (1993)"));
    QCOMPARE(czech[1], czechEaster);
    QCOMPARE(czech[11], QStringLiteral("26. prosinec - 2. svátek vánoční "));
    QCOMPARE(slovak[2], slovakFriday);
    QCOMPARE(slovak[3], slovakMonday);
    QCOMPARE(slovak[10], QStringLiteral("1. listopadu - Sviatok všetkých svätých"));
    // The Slovak set in force changes nothing in the overviews.
    f.session.setHolidaySet(false);
    area.NahrejKalendar();
    QCOMPARE(area.holidayPanel(true)->lines().size(), 12);
    QCOMPARE(area.holidayPanel(true)->lines()[1], czechEaster);
    // Rows alternate white and light grey.
    const auto rows
        = area.findChild<QWidget*>(QStringLiteral("Frame1_3"))
              ->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Frame1_3_line")));
    QCOMPARE(rows.size(), 15);
    QCOMPARE(rows[0]->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(rows[1]->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
}

// An empty czechGoodFriday means no such line; slovakWorkingDays lists, in panel order, the Slovak
// lines ending in " (pracovní den)"; slovakLines is the Slovak line count.
void TestInfoPanels::overviewsFollowTheLawOfTheStartYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("byLaw");
    QTest::addColumn<QString>("czechGoodFriday"); // empty: no such line
    QTest::addColumn<QStringList>("slovakWorkingDays");
    QTest::addColumn<int>("slovakLines");
    const QString working = QStringLiteral(" (pracovní den)");
    const QString czechoslovakia = QStringLiteral("28. říjen - Deň vzniku Česko-Slovenska");
    const QString constitution = QStringLiteral("1. září - Deň Ústavy Slovenskej republiky");
    const QString freedom = QStringLiteral("17. listopad - Deň boja za slobodu a demokraciu");
    // With the law switch off, the 2026 overviews match 2002 (no Good Friday, 15 Slovak lines); by
    // law, 2015 still has no Good Friday while 2016 adds it.
    QTest::newRow("2026 as in 2002")
        << QDate(2026, 5, 15) << false << QString() << QStringList() << 15;
    QTest::newRow("2015 by law") << QDate(2015, 5, 15) << true << QString() << QStringList() << 15;
    QTest::newRow("2016 by law") << QDate(2016, 5, 15) << true
                                 << QStringLiteral("25.březen - Velký pátek   ( pohyblivý svátek )")
                                 << QStringList() << 15;
    // The one-off day off of 30 October 2018 is a line of its own that year.
    QTest::newRow("2018 by law") << QDate(2018, 5, 15) << true
                                 << QStringLiteral("30.březen - Velký pátek   ( pohyblivý svátek )")
                                 << QStringList() << 16;
    // From 2021 the Slovak 28 October is a state holiday that is not a day off.
    QTest::newRow("2025 by law") << QDate(2025, 5, 15) << true
                                 << QStringLiteral("18.duben - Velký pátek   ( pohyblivý svátek )")
                                 << QStringList { constitution + working, czechoslovakia + working,
                                        freedom + working }
                                 << 16;
    QTest::newRow("2026 by law")
        << QDate(2026, 5, 15) << true
        << QStringLiteral("3.duben - Velký pátek   ( pohyblivý svátek )")
        << QStringList { QStringLiteral("8. květen - Deň víťazstva nad fašizmom") + working,
               constitution + working,
               QStringLiteral("15. září - Sedembolestná Panna Mária") + working,
               czechoslovakia + working, freedom + working }
        << 16;
}

void TestInfoPanels::overviewsFollowTheLawOfTheStartYear()
{
    QFETCH(QDate, today);
    QFETCH(bool, byLaw);
    QFETCH(QString, czechGoodFriday);
    QFETCH(QStringList, slovakWorkingDays);
    QFETCH(int, slovakLines);
    GridSession f(today);
    f.session.settings.display.SvatkyPodleZakona = byLaw;
    CalendarArea area(f.session);
    area.writeHolidayOverviews();
    auto* czechPanel = area.holidayPanel(true);
    const QStringList czech = czechPanel->lines();
    const QStringList slovak = area.holidayPanel(false)->lines();
    // Good Friday stands before Easter Monday; every other Czech line stays.
    QCOMPARE(czech.size(), czechGoodFriday.isEmpty() ? 12 : 13);
    QCOMPARE(czech[0], QStringLiteral("1. leden - Den obnovy samostatného českého státu (1993)"));
    if (!czechGoodFriday.isEmpty())
        QCOMPARE(czech[1], czechGoodFriday);
    // Ten fixed lines follow Easter Monday, so size - 11 finds it: index 1 of 12 lines, index 2 of
    // 13.
    QVERIFY(czech[czech.size() - 11].endsWith(
        QStringLiteral("Velikonoční pondělí   ( pohyblivý svátek )")));
    QCOMPARE(czech.last(), QStringLiteral("26. prosinec - 2. svátek vánoční "));
    QCOMPARE(slovak.size(), slovakLines);
    // filter keeps the panel's order, so the expected list must be in calendar order.
    QCOMPARE(slovak.filter(QStringLiteral(" (pracovní den)")), slovakWorkingDays);
    QVERIFY(czech.filter(QStringLiteral(" (pracovní den)")).isEmpty());

    // Every line shown fits above the close button, the lines still alternating.
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Each panel is opened in turn, and its visible rows, including the goodFriday and day labels,
    // are sorted top to bottom so they can be compared line by line with lines().
    for (const bool czechSet : { true, false }) {
        area.showHolidayOverview(czechSet);
        const QString name = czechSet ? QStringLiteral("Frame1_2") : QStringLiteral("Frame1_3");
        auto* panel = area.findChild<HolidayOverviewPanel*>(name);
        const auto rows = panel->findChildren<QLabel*>(
            QRegularExpression(QStringLiteral("^%1_(line|goodFriday|day)").arg(name)));
        QList<QLabel*> shown;
        for (QLabel* row : rows) {
            if (row->isVisible())
                shown.append(row);
        }
        std::sort(shown.begin(), shown.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        const QStringList& lines = czechSet ? czech : slovak;
        QCOMPARE(shown.size(), lines.size());
        const QWidget* close = panel->findChild<QPushButton*>(
            czechSet ? QStringLiteral("ComStatniSvatky") : QStringLiteral("ComStatniSvatkySK"));
        // The lowest row must end above the top of the close button, so no line is hidden behind
        // it.
        QVERIFY(shown.last()->geometry().bottom() < close->y());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i]->text(), lines[i]);
            // Parity counts only visible rows, so an inserted line shifts the white and grey
            // pattern of every row below it.
            QCOMPARE(shown[i]->palette().color(QPalette::Window),
                i % 2 == 0 ? QColor(Qt::white) : QColor(0xE0, 0xE0, 0xE0));
        }
    }
}

void TestInfoPanels::symbolLegendFollowsTheShownCalendar()
{
    GridSession f;
    CalendarArea area(f.session);
    // The person count must be set before the panel is first built, since Label1_46 is asserted
    // right after that build.
    area.setUserCount(3);
    // Built when first asked for, after the count was given.
    area.symbolPanel();
    QCOMPARE(area.findChild<QLabel*>(QStringLiteral("Label1_46"))->text(),
        QStringLiteral("Počet osob v databázi je : 3"));
    auto caption = [&](int i) { return area.findChild<QLabel*>(QStringLiteral("Lbi_%1").arg(i)); };
    auto square = [&](int i) { return area.findChild<QLabel*>(QStringLiteral("LbN_%1").arg(i)); };
    // As designed before any drawing.
    QCOMPARE(caption(1)->text(), QStringLiteral("První směna"));
    QCOMPARE(caption(6)->text(), QStringLiteral("Plánovaná dovolená"));

    // With ZobrazitNep on, NahrejKalendar relabels caption 1, hides caption 2 and paints square 5
    // red.
    f.session.settings.display.ZobrazitNep = true;
    area.NahrejKalendar();
    QVERIFY(!caption(1)->isHidden());
    QCOMPARE(caption(1)->text().trimmed(), QStringLiteral("Příklad #1"));
    QVERIFY(caption(2)->isHidden());
    QCOMPARE(caption(4)->text(), QStringLiteral("Pravidelné termíny "));
    QCOMPARE(caption(5)->text(), QStringLiteral("Státní svátek"));
    QCOMPARE(square(5)->palette().color(QPalette::Window), QColor(Qt::red));

    // A three-day cycle drawn through NahrejNepretrzity restores the shift captions, hides
    // captions 3 and 4, and recolours squares 1 and 6.
    f.setCycle({ 1, 2, 5 }, 1, QStringLiteral("2007"));
    area.NahrejNepretrzity();
    QCOMPARE(caption(1)->text(), QStringLiteral("První směna"));
    QVERIFY(!caption(2)->isHidden());
    QVERIFY(caption(3)->isHidden());
    QVERIFY(caption(4)->isHidden());
    QCOMPARE(caption(5)->text(), QStringLiteral("Volný den"));
    QCOMPARE(square(1)->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(square(6)->palette().color(QPalette::Window), QColor(0x00, 0xC0, 0xC0));
}

void TestInfoPanels::legendStripTakesTheLegend()
{
    GridSession f;
    f.setCycle({ 1, 2, 5 }, 1, QStringLiteral("2007"));
    CalendarArea area(f.session);
    const DrawResult result = area.NahrejNepretrzity();
    LegendStrip strip;
    QCOMPARE(strip.objectName(), QStringLiteral("Picture3"));
    strip.setLegend(result.legend);
    QCOMPARE(strip.legend(), result.legend);
    // Kind 2 stands at x 2600 twips: its square is painted in the second shift's colour.
    QImage image(strip.size(), QImage::Format_RGB32);
    // A magenta fill means an unpainted pixel cannot pass for any expected colour.
    image.fill(Qt::magenta);
    strip.render(&image);
    // Twips become pixels by dividing by 15, 10 pixels in: x = 2600 / 15 + 10 = 183, y = 60 / 15 +
    // 10 = 14. The square at 1800 twips shows 0xFF8080, the colour the legend gives square 1.
    QCOMPARE(image.pixelColor(2600 / 15 + 10, 60 / 15 + 10), QColor(0xFF, 0xFF, 0x80));
    QCOMPARE(image.pixelColor(1800 / 15 + 10, 60 / 15 + 10), QColor(0xFF, 0x80, 0x80));
}

void TestInfoPanels::holidayIconInsideTheFrameCorner_data()
{
    QTest::addColumn<bool>("czech");
    QTest::newRow("Czech") << true;
    QTest::newRow("Slovak") << false;
}

// The icon must sit below the two-pixel etched top line, inside the right line, and within the
// caption band plus 2 pixels.
void TestInfoPanels::holidayIconInsideTheFrameCorner()
{
    QFETCH(bool, czech);
    HolidayOverviewPanel panel(czech);
    auto* icon = panel.findChild<QWidget*>(QStringLiteral("holidayIcon"));
    QVERIFY(icon);
    const QRect at = icon->geometry();
    const int line = panel.frameLineY();
    // Below the etched top line (dark and light) and left of the right one.
    QVERIFY(at.top() > line + 1);
    QVERIFY(at.right() < panel.width() - 2);
    QVERIFY(at.top() < panel.captionHeight() + 2); // still in the corner
    // Drawn, the top line runs unbroken above the icon.
    QImage image(panel.size(), QImage::Format_RGB32);
    panel.render(&image);
    // Every pixel of the top line across the icon's width must stay grey 0x808080, so the icon
    // does not cover it.
    for (int x = at.left(); x <= at.right(); ++x)
        QCOMPARE(QColor(image.pixel(x, line)), QColor(0x80, 0x80, 0x80));
}

// A panel built when first opened, after a zoom, looks as one built before the zoom: its
// rows keep their heights at the new scale.
void TestInfoPanels::panelsOpenedAfterAZoomMatchThoseOpenedBefore()
{
    GridSession f;
    // Collects each label's minimum height in findChildren order, so both panels must build their
    // labels in the same order.
    auto rowHeights = [](QWidget* panel) {
        QList<int> heights;
        for (const QLabel* row : panel->findChildren<QLabel*>())
            heights.append(row->minimumHeight());
        return heights;
    };
    CalendarArea before(f.session);
    before.NahrejKalendar();
    before.writeHolidayOverviews();
    // holidayPanel and symbolPanel build these panels here, before the zoom.
    QWidget* panelsBefore[]
        = { before.holidayPanel(true), before.holidayPanel(false), before.symbolPanel() };
    before.setScale(1.5);
    CalendarArea after(f.session);
    after.NahrejKalendar();
    after.writeHolidayOverviews();
    after.setScale(1.5);
    // These panels are first asked for after setScale, so they are built at the 1.5 scale.
    QWidget* panelsAfter[]
        = { after.holidayPanel(true), after.holidayPanel(false), after.symbolPanel() };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(panelsAfter[i]->size(), panelsBefore[i]->size());
        QCOMPARE(rowHeights(panelsAfter[i]), rowHeights(panelsBefore[i]));
    }
}

QTEST_MAIN(TestInfoPanels)
#include "tst_infopanels.moc"
