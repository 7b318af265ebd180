/*
 * Checks what a screen reader is told about the main window: the name of each day and of each
 * month and quarter box in the year grid, how the grid's children map back to indices, parents and
 * points, how the focused child follows the day cursor into a new year, the names in the user list
 * and toolbar, and the settings window's tab strip. Each test builds a Program with a fixed today
 * and one user, can edit that user's record first, then runs it. The grid's children are the days,
 * at day of year minus one, followed by twelve month boxes and four quarter boxes.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "support/RunningProgram.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGridAccessible.h"
#include "ui/main/YearGridWidget.h"
#include "ui/settings/SettingsPanel.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/TwoRowTabs.h"

#include <QAccessible>
#include <QComboBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// 13 December 2026 is today: a Sunday. Adam has a seven-day cycle with 1 January 2026 as
// its first day (so the 1st is a first shift, the 3rd a second shift, the 5th a free day)
// and vacation from 20 to 22 July 2026.
struct Program : RunningProgram {
    // The edit runs after the defaults below are written, so a test can override any of them, as
    // dayNames does with a shift name.
    explicit Program(const std::function<void(UserRecord&)>& edit = {})
        : RunningProgram(QDate(2026, 12, 13))
    {
        writeUser(QStringLiteral("Adam"), [&edit](UserRecord& r) {
            // The kind is chosen by the day's offset from 1 January modulo 7. For 13 December
            // 2026, the day of year is 347, the offset is 346, and 346 mod 7 is 3, so kinds[3] = 2
            // gives the second shift that the "shift today" row expects.
            const int kinds[] = { 1, 1, 2, 2, 5, 5, 5 };
            // ShiftCycle is filled from index 1 to 7, not from 0.
            for (int d = 1; d <= 7; ++d)
                r.ShiftCycle[d] = qint16(kinds[d - 1]);
            r.CycleStartIndex = 1;
            r.CycleYear.set(QStringLiteral("2026"));
            r.ShowVacationOnPanel[0] = -1;
            r.VacationDates[1 * 2].set(QStringLiteral("20.7."));
            r.VacationDates[2 * 2].set(QStringLiteral("22.7."));
            if (edit)
                edit(r);
        });
        // "False" keeps the news panel from showing over the window.
        setting("Novinky", "False");
    }
    void run()
    {
        start();
        window().show();
    }
    YearGridWidget* grid() { return window().calendarArea()->gridWidget(); }
    // The interface is queried afresh on each call. Tests compare child->parent() with this
    // pointer, which works because Qt hands back the same cached interface for a widget.
    QAccessibleInterface* gridInterface() { return QAccessible::queryAccessibleInterface(grid()); }
    QString nameOf(QDate date)
    {
        QAccessibleInterface* grid = gridInterface();
        // Day children sit at day of year minus one. A missing child gives an empty name, so
        // QCOMPARE fails with a message rather than a crash.
        QAccessibleInterface* child = grid->child(date.dayOfYear() - 1);
        return child ? child->text(QAccessible::Name) : QString();
    }
};

} // namespace

// What a screen reader finds in the main window.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, away from the user's real data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void dayNames_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("holiday") << 0 << QDate(2026, 9, 28)
                                 << "pondělí 28. září 2026, státní svátek Den české státnosti";
        QTest::newRow("Easter Monday of the shown year")
            << 0 << QDate(2026, 4, 6) << "pondělí 6. dubna 2026, státní svátek Velikonoční pondělí";
        QTest::newRow("weekend day") << 0 << QDate(2026, 12, 12) << "sobota 12. prosince 2026";
        QTest::newRow("today") << 0 << QDate(2026, 12, 13) << "neděle 13. prosince 2026, dnes";
        QTest::newRow("vacation") << 0 << QDate(2026, 7, 21) << "úterý 21. července 2026, dovolená";
        QTest::newRow("vacation on a weekday only")
            << 0 << QDate(2026, 7, 23) << "čtvrtek 23. července 2026";
        // The cycle starts on 1 January at index 1, so the 1st gets kind 1, the 3rd is offset 2
        // and gets kind 2, and the 5th is offset 4 and gets kind 5.
        QTest::newRow("first shift on a holiday")
            << 1 << QDate(2026, 1, 1)
            << "čtvrtek 1. ledna 2026, státní svátek Den obnovy samostatného českého státu, Nový "
               "rok, První směna";
        QTest::newRow("second shift, trailing blank of the name dropped")
            << 1 << QDate(2026, 1, 3) << "sobota 3. ledna 2026, Druhá směna";
        QTest::newRow("free day") << 1 << QDate(2026, 1, 5) << "pondělí 5. ledna 2026, Volný den";
        QTest::newRow("shift today")
            << 1 << QDate(2026, 12, 13) << "neděle 13. prosince 2026, Druhá směna, dnes";
    }
    void dayNames()
    {
        QFETCH(int, viewMode);
        QFETCH(QDate, date);
        QFETCH(QString, name);
        // The second shift's name is stored with a trailing blank, which the expected names show
        // trimmed.
        Program program([](UserRecord& r) { r.ShiftNames[2].set(QStringLiteral("Druhá směna ")); });
        program.run();
        // The "nep" action switches the grid to the shift view.
        if (viewMode == 1)
            program.action("nep")->trigger();
        QCOMPARE(program.nameOf(date), name);
    }

    void boxNames_data()
    {
        QTest::addColumn<bool>("holidaysStarred");
        QTest::addColumn<int>("box"); // 0..11 months, 12..15 quarters
        QTest::addColumn<QString>("name");
        // Hours are days times 7.5: 21 × 7.5 = 157.5, and with the starred holiday 22 × 7.5 = 165.
        // July has 23 weekdays, minus the holiday on 6 July and the 3 vacation days from 20 to 22
        // July, which leaves 19 × 7.5 = 142.5.
        QTest::newRow("January") << false << 0 << "leden: 21 dnů, 157,5 hodin";
        QTest::newRow("February") << false << 1 << "únor: 20 dnů, 150 hodin";
        QTest::newRow("January with its paid holiday")
            << true << 0 << "leden: 21 dnů + 1 svátek, 157,5 hodin, se svátky 165 hodin";
        QTest::newRow("July with vacation")
            << false << 6 << "červenec: 19 dnů, 142,5 hodin, dovolená 3 dny, 22,5 hodin";
        QTest::newRow("first quarter") << false << 12 << "1. čtvrtletí: 63 dnů, 472,5 hodin";
    }
    void boxNames()
    {
        QFETCH(bool, holidaysStarred);
        QFETCH(int, box);
        QFETCH(QString, name);
        Program program;
        // "StSvatky" set to "True" adds the paid holiday count and the hours that include holidays
        // to a box's name.
        program.setting("StSvatky", holidaysStarred ? "True" : "False");
        program.run();
        QAccessibleInterface* grid = program.gridInterface();
        QAccessibleInterface* child = grid->child(365 + box);
        QVERIFY(child);
        QCOMPARE(child->text(QAccessible::Name), name);
        // Boxes are static text, while days are list items.
        QCOMPARE(child->role(), QAccessible::StaticText);
    }

    void walkTheGrid()
    {
        Program program;
        program.run();
        QAccessibleInterface* grid = program.gridInterface();
        QVERIFY(grid);
        QCOMPARE(grid->role(), QAccessible::List);
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Lomvida pro rok: 2026"));
        // Every day of the year, then twelve months and four quarters.
        QCOMPARE(grid->childCount(), 365 + 16);
        QDate date(2026, 1, 1);
        // Each child is checked to lead back to its own index, to the grid as its parent, to a
        // non-empty name and rectangle, and to itself through childAt at its centre.
        for (int i = 0; i < grid->childCount(); ++i) {
            QAccessibleInterface* child = grid->child(i);
            QVERIFY(child && child->isValid());
            QCOMPARE(grid->indexOfChild(child), i);
            QCOMPARE(child->parent(), grid);
            QVERIFY(!child->text(QAccessible::Name).isEmpty());
            QVERIFY(!child->rect().isEmpty());
            // A point of the child leads back to it.
            QCOMPARE(grid->childAt(child->rect().center().x(), child->rect().center().y()), child);
            // Only the first 365 children are days. They run in date order from 1 January, so each
            // name contains its day number followed by ". ".
            if (i < 365) {
                QCOMPARE(child->role(), QAccessible::ListItem);
                QVERIFY(child->text(QAccessible::Name)
                            .contains(QString::number(date.day()) + QStringLiteral(". ")));
                date = date.addDays(1);
            }
        }
        // A leap year has one day more; the boxes follow it.
        program.action("rokMinus")->trigger();
        // Two steps back from 2026 reach 2024. The same grid interface now reports 366 + 16
        // children, child 59 (day of year 60) is 29 February, and the month boxes start at 366.
        program.action("rokMinus")->trigger();
        QCOMPARE(grid->childCount(), 366 + 16);
        QCOMPARE(
            grid->child(59)->text(QAccessible::Name), QStringLiteral("čtvrtek 29. února 2024"));
        QVERIFY(grid->child(366)->text(QAccessible::Name).startsWith(QStringLiteral("leden: ")));
    }

    void cursorDayIsTheFocusedChild()
    {
        Program program;
        program.run();
        // Without an active window setFocus would not give the grid focus, and focusChild would
        // have nothing to report.
        program.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.window()));
        program.grid()->setFocus();
        QVERIFY(program.grid()->hasFocus());
        QAccessibleInterface* grid = program.gridInterface();
        // The cursor starts on today.
        QCOMPARE(grid->focusChild()->text(QAccessible::Name),
            QStringLiteral("neděle 13. prosince 2026, dnes"));

        // Moving the cursor one day left moves the focused child with it. That child is both
        // focused and selected, and today's child loses focus.
        QTest::keyClick(program.grid(), Qt::Key_Left);
        QAccessibleInterface* focused = grid->focusChild();
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("sobota 12. prosince 2026"));
        QCOMPARE(grid->indexOfChild(focused), QDate(2026, 12, 12).dayOfYear() - 1);
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().selected);
        QVERIFY(!grid->child(QDate(2026, 12, 13).dayOfYear() - 1)->state().focused);

        // Into the next year: the focused child is a day of the new grid.
        program.grid()->moveCursorTo(QDate(2026, 12, 31));
        // Stepping right from 31 December moves into the next year's grid, and the interface
        // queried before the move answers for it.
        QTest::keyClick(program.grid(), Qt::Key_Right);
        QCOMPARE(grid->focusChild()->text(QAccessible::Name),
            QStringLiteral("pátek 1. ledna 2027, státní svátek Den obnovy samostatného českého "
                           "státu, Nový rok"));
    }

    void userListAndToolbarNames()
    {
        Program program;
        // The second user gives the list two entries. Each entry's accessible text must equal its
        // shown text without surrounding blanks.
        program.writeUser(QStringLiteral("Eva"));
        program.run();
        QComboBox* users = program.window().userList();
        QCOMPARE(users->count(), 2);
        for (int i = 0; i < users->count(); ++i) {
            const QString name = users->itemData(i, Qt::AccessibleTextRole).toString();
            QCOMPARE(name, users->itemText(i).trimmed());
            QVERIFY(!name.isEmpty());
        }
        QCOMPARE(users->accessibleName(), QStringLiteral("Seznam uživatelů"));
        // Toolbar buttons are read by their tool tips.
        auto* toolbar = program.window().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        // widgetForAction finds the button that the toolbar made for the action, whose interface
        // is then asked for its name.
        QWidget* rokPlus = toolbar->widgetForAction(program.action("rokPlus"));
        QCOMPARE(QAccessible::queryAccessibleInterface(rokPlus)->text(QAccessible::Name),
            QStringLiteral("Plus jeden rok"));
    }

    // The settings window's two-row tab strip names its tabs and lets a reader choose one.
    void settingsTabsAreNamedTabs()
    {
        Program program;
        program.run();
        // The settings window is shown without a modal loop, so the test can query it directly.
        SettingsWindow settings(program.session(), lomvidaSettingsEditors(), &program.window());
        settings.show();
        TwoRowTabs* tabs = settings.tabs();
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabs);
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QVERIFY(strip->childCount() > tabs->count()); // the tabs and the page area
        for (int i = 0; i < tabs->count(); ++i) {
            QAccessibleInterface* tab = strip->child(i);
            QVERIFY(tab);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), tabs->tabText(i).trimmed());
            QVERIFY(!tab->text(QAccessible::Name).isEmpty());
            // Only the current tab reports itself as selected.
            QCOMPARE(tab->state().selected, i == tabs->currentIndex());
            QCOMPARE(strip->indexOfChild(tab), i);
            QCOMPARE(tab->parent(), strip);
            // The tab's rectangle is in screen coordinates, so its centre is mapped back into the
            // strip before the containment check.
            QVERIFY(tabs->rect().contains(tabs->mapFromGlobal(tab->rect().center())));
        }
        QAccessibleInterface* last = strip->child(tabs->count() - 1);
        // The press action makes the last tab current, as a click would. Afterwards only that tab
        // is selected.
        last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs->currentIndex(), tabs->count() - 1);
        QVERIFY(last->state().selected);
        QVERIFY(!strip->child(0)->state().selected);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
