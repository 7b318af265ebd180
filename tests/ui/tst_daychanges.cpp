/*
 * Drives the running program through day changes of a shift calendar. Each test builds a Program
 * fixture, which writes a user with a six-day cycle, starts RunningProgram and shows its main
 * window. The day menu is reached through a synthetic context-menu event or keys. The modal change
 * dialog is filled through inModal. Results are checked in two places: the 2024 changes read back
 * from the session's store, and the grid model's cells, month boxes and status sums. Message
 * questions are answered, and shown messages are recorded, through p.test.dialogs.
 */
#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "store/Database.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/DayChangeCommands.h"
#include "ui/main/DayChangeList.h"
#include "ui/main/CalendarViewport.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/InfoPanels.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGridAccessible.h"
#include "ui/main/YearGridWidget.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

// Day changes in the running program: the day's context menu, the change dialog, the grid
// and its sums, the day panel, the symbol legend and the list window.
class TestDayChanges : public QObject {
    Q_OBJECT
private slots:
    // Puts QStandardPaths in test mode, so the program's files go to test locations and not to the
    // user's own ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void changeThroughTheMenuAndClearItAgain();
    void keyboardOpensTheMenuOnTheCursorDay();
    void workingWeekCalendarOffersNoMenu();
    void dialogRefusesBadNotesAndCancelStoresNothing_data();
    void dialogRefusesBadNotesAndCancelStoresNothing();
    void changeEqualToThePlanStoresNothing();
    void dayPanelAndLegendTellTheChange();
    void listFollowsYearAndDeletesSelectedRows();
    void closedDatabaseRefusesWithAMessage();
    void screenshots();
};

namespace {

// 15.5.2024 (a Wednesday) is day 1 of the cycle 1,1,2,2,5,5: Ranní 15. and 16.5.,
// Odpolední 17. and 18.5., Volno 19. and 20.5., Ranní again 21.5.
void writeShiftUser(RunningProgram& program, const QString& name = QStringLiteral("Eva"))
{
    program.writeUser(name, [](UserRecord& r) {
        setShiftCycle(r, { 1, 1, 2, 2, 5, 5 });
        // Worked check of the cycle comment above: with 1.1.2024 as cycle day 4, 15.5. is 135 days
        // later, and (3 + 135) mod 6 = 0, which is cycle day 1.
        r.CycleStartIndex = 4; // 1.1.2024
        r.CycleYear.set(QStringLiteral("2024"));
        r.LastViewMode = 1;
        // Codes 3 and 4 get no name here; only the screenshots use them.
        r.ShiftNames[1].set(QStringLiteral("Ranní"));
        r.ShiftNames[2].set(QStringLiteral("Odpolední"));
        r.ShiftNames[5].set(QStringLiteral("Volno"));
    });
}

struct Program {
    Program()
    {
        // The user and the setting are written before start(), so the started program reads them.
        writeShiftUser(p);
        p.setting("Novinky", "False");
        p.start();
        p.window().show();
        // Kept as a plain pointer; the widget belongs to the window, which lives as long as p.
        grid = p.window().calendarArea()->gridWidget();
    }
    const YearGrid& model() { return p.window().calendarArea()->grid(); }
    // cellOfDate gives an int index into Lb1, so it is cast before indexing.
    GridCell cell(QDate date) { return model().Lb1[std::size_t(cellOfDate(model(), date))]; }
    void rightClick(QDate date)
    {
        // The event carries both the local point at the cell's centre and its global point, as a
        // real right-click would.
        const QPoint at = grid->cellCenter(cellOfDate(model(), date));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
        QApplication::sendEvent(grid, &event);
    }
    // Null when no day menu exists; the tests use this to mean "no menu offered".
    QMenu* menu() { return p.window().dayChanges()->dayMenu(); }
    QStringList menuItems()
    {
        // Yields an empty list when there is no menu, so comparisons fail cleanly instead of
        // crashing.
        QStringList names;
        if (QMenu* m = menu())
            for (QAction* a : m->actions())
                names.append(a->objectName());
        return names;
    }
    // Opens the change dialog of date from its menu and lets `act` fill it.
    bool changeDay(QDate date, const std::function<void(QWidget&)>& act)
    {
        rightClick(date);
        // No menu means the day cannot be changed, and the caller gets false.
        if (!menu())
            return false;
        // The action is looked for first among the menu's direct children and only then anywhere
        // in the window.
        QAction* edit = menu()->findChild<QAction*>(
            QStringLiteral("me_ZmenitDen"), Qt::FindDirectChildrenOnly);
        if (!edit)
            edit = p.window().findChild<QAction*>(QStringLiteral("me_ZmenitDen"));
        // inModal triggers the action, runs act on the dialog that opens, and returns whether that
        // worked.
        return inModal([&] { edit->trigger(); }, act);
    }
    // Reads stored changes for 2024 from the session, so checks see what was written and not only
    // what is drawn.
    ShiftChanges stored() { return shiftChangesOfYear(p.session(), 2024); }

    RunningProgram p;
    YearGridWidget* grid = nullptr;
};

void choose(QWidget& dialog, int kind, const QString& note)
{
    // Radio names end in the shift code; for example, OptionZmena_5 picks code 5, which ShiftNames
    // calls Volno.
    dialog.findChild<QRadioButton*>(QStringLiteral("OptionZmena_%1").arg(kind))->click();
    typeText(dialog.findChild<QLineEdit*>(QStringLiteral("TextPoznamka")), note);
    dialog.findChild<QAbstractButton*>(QStringLiteral("ComOKZmena"))->click();
}

} // namespace

void TestDayChanges::changeThroughTheMenuAndClearItAgain()
{
    Program t;
    QCOMPARE(t.p.session().ViewMode, 1);
    const QDate day(2024, 5, 17); // cycle day 3: Odpolední
    // Snapshots of the cell, May's box and the status sums, taken before any change; the last part
    // of the test compares against them.
    const GridCell before = t.cell(day);
    const MonthBox may = t.model().months[5];
    const StatusFigures status = t.model().status;

    t.rightClick(day);
    QVERIFY(t.menu());
    // An unchanged day offers only the change action.
    QCOMPARE(t.menuItems(), QStringList { "me_ZmenitDen" });
    // Closed first because changeDay right-clicks again to open a fresh menu.
    t.menu()->close();

    QVERIFY(t.changeDay(day, [](QWidget& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("FormZmenaDne"));
        QCOMPARE(dialog.findChild<QLabel*>("LabelPlan")->text(),
            QStringLiteral("Podle plánu: Odpolední"));
        // The dialog preselects the planned code, 2 for 17.5.
        QVERIFY(dialog.findChild<QRadioButton*>("OptionZmena_2")->isChecked());
        QCOMPARE(dialog.findChild<QRadioButton*>("OptionZmena_5")->text(), QStringLiteral("Volno"));
        choose(dialog, 5, QStringLiteral("výměna s Petrem"));
    }));
    QCOMPARE(t.stored().value(day), (ShiftChange { 5, QStringLiteral("výměna s Petrem") }));
    // Drawn at once: the free day's colour and the mark; one shift less in May and the year.
    const GridCell after = t.cell(day);
    QVERIFY(after.changed);
    QVERIFY(!before.changed);
    QCOMPARE(after.back, quint32(t.p.session().store.record.ShiftColors[5]));
    // Only inequality is checked: the sums must move, with no exact figure tied to them.
    QVERIFY(t.model().months[5].Label10 != may.Label10);
    QVERIFY(t.model().status.workDays != status.workDays);
    QVERIFY(accessibleDayName(t.model(), day)
                .contains(QStringLiteral("změněno na Volno, výměna s Petrem")));

    // The menu of a changed day can take the change back.
    t.rightClick(day);
    // The second action appears only once the day holds a change.
    QCOMPARE(t.menuItems(), (QStringList { "me_ZmenitDen", "me_ZrusitZmenuDne" }));
    t.p.window().findChild<QAction*>("me_ZrusitZmenuDne")->trigger();
    // Clearing must bring the store, the cell and both sums back to the snapshots exactly.
    QVERIFY(t.stored().isEmpty());
    QCOMPARE(t.cell(day).back, before.back);
    QVERIFY(!t.cell(day).changed);
    QCOMPARE(t.model().months[5].Label10, may.Label10);
    QCOMPARE(t.model().status.workDays, status.workDays);
}

void TestDayChanges::keyboardOpensTheMenuOnTheCursorDay()
{
    Program t;
    t.grid->setFocus();
    QTest::keyClick(t.grid, Qt::Key_Right); // 16.5.
    // Both the Menu key and Shift+F10 must open the menu.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Menu, Qt::NoModifier },
             std::pair { Qt::Key_F10, Qt::ShiftModifier } }) {
        QTest::keyClick(t.grid, key, modifiers);
        QVERIFY(t.menu());
        QVERIFY(t.menu()->isVisible());
        // The menu must overlap the cursor cell, in global coordinates, grown by 40 px on each
        // side; that is, it must open at the cursor day and not at the mouse.
        QVERIFY(t.menu()->geometry().intersects(
            QRect(t.grid->mapToGlobal(t.grid->cellRect(t.grid->cursorCell()).topLeft()),
                t.grid->cellRect(t.grid->cursorCell()).size())
                .adjusted(-40, -40, 40, 40)));
        t.menu()->close();
    }
    // F10 alone is not the menu.
    QTRY_VERIFY_WITH_TIMEOUT(!t.menu(), 60000);
    QTest::keyClick(t.grid, Qt::Key_F10);
    QVERIFY(!t.menu());
}

void TestDayChanges::workingWeekCalendarOffersNoMenu()
{
    Program t;
    // The prac action switches to ViewMode 0; there a right-click gives no menu and the legend
    // hides the change mark.
    t.p.action("prac")->trigger();
    QCOMPARE(t.p.session().ViewMode, 0);
    t.rightClick(QDate(2024, 5, 17));
    QVERIFY(!t.menu());
    QVERIFY(!t.p.window().calendarArea()->symbolPanel()->changeMarkShown());
}

void TestDayChanges::dialogRefusesBadNotesAndCancelStoresNothing_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("refused");
    // Forty characters is the longest note accepted; one more, a tab or U+202E must each be
    // refused.
    QTest::newRow("forty characters") << QString(40, u'x') << false;
    QTest::newRow("forty-one characters") << QString(41, u'x') << true;
    QTest::newRow("a control character") << QStringLiteral("a\tb") << true;
    QTest::newRow("a direction control") << QString::fromUtf8("a\u202Eb") << true;
}

void TestDayChanges::dialogRefusesBadNotesAndCancelStoresNothing()
{
    QFETCH(QString, note);
    QFETCH(bool, refused);
    Program t;
    const QDate day(2024, 5, 20);
    bool stayedOpen = false;
    QVERIFY(t.changeDay(day, [&](QWidget& dialog) {
        auto* field = dialog.findChild<QLineEdit*>("TextPoznamka");
        // setText skips any filtering done on typed keys, so the refusal has to come from the OK
        // check itself.
        field->setText(note); // as pasted
        // Code 1 differs from the plan of 20.5. (Volno, code 5), so an accepted note does get
        // stored.
        dialog.findChild<QRadioButton*>("OptionZmena_1")->click();
        dialog.findChild<QAbstractButton*>("ComOKZmena")->click();
        // Read right after OK: a refused dialog stays visible and shows one message.
        stayedOpen = dialog.isVisible();
        if (stayedOpen)
            QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(t.p.test.dialogs.messages().size(), refused ? 1 : 0);
    QCOMPARE(t.stored().contains(day), !refused);
    if (!refused)
        QCOMPARE(t.stored().value(day).note, note);
}

void TestDayChanges::changeEqualToThePlanStoresNothing()
{
    Program t;
    const QDate day(2024, 5, 15); // Ranní by the plan
    // Code 2 differs from the planned Ranní, so one change is stored.
    QVERIFY(t.changeDay(day, [](QWidget& dialog) { choose(dialog, 2, {}); }));
    QCOMPARE(t.stored().size(), 1);
    // Back to the plan: the change is gone, nothing new is stored.
    QVERIFY(t.changeDay(day, [](QWidget& dialog) { choose(dialog, 1, QStringLiteral("zpět")); }));
    QVERIFY(t.stored().isEmpty());
    QVERIFY(!t.cell(day).changed);
}

void TestDayChanges::dayPanelAndLegendTellTheChange()
{
    Program t;
    CalendarArea* area = t.p.window().calendarArea();
    auto* legend = area->symbolPanel();
    // In the shift view the legend shows the change mark even before any day has a change.
    QVERIFY(legend->changeMarkShown());
    QVERIFY(legend->findChild<QWidget*>("LbZmena")->isVisibleTo(legend));

    const QDate day(2024, 5, 19); // cycle day 5: Volno
    QVERIFY(
        t.changeDay(day, [](QWidget& dialog) { choose(dialog, 1, QStringLiteral("za Petra")); }));
    // Baseline height, read before the panel is opened for a changed day.
    const int plainHeight = area->dayPanel()->height();
    // 18.5. has no change, so its panel must hide the change label and keep the baseline height.
    QVERIFY(area->openDayPanel(cellOfDate(t.model(), QDate(2024, 5, 18))));
    QVERIFY(area->dayPanel()->findChild<QLabel*>("LabelZmenaDne")->isHidden());
    QCOMPARE(area->dayPanel()->height(), plainHeight);
    area->closeDayPanel();
    QVERIFY(area->openDayPanel(cellOfDate(t.model(), day)));
    auto* note = area->dayPanel()->findChild<QLabel*>("LabelZmenaDne");
    QVERIFY(!note->isHidden());
    // Plan and change on the first line, the note on the second; the extra line makes the panel
    // taller.
    QCOMPARE(note->text(), QStringLiteral("Plán: Volno, změna: Ranní\nza Petra"));
    QVERIFY(area->dayPanel()->height() > plainHeight);

    // The sum with working days counts the changed day: from 18.5. the next working day is
    // the changed 19.5., not 21.5. of the plan.
    area->closeDayPanel();
    QVERIFY(area->openDayPanel(cellOfDate(t.model(), QDate(2024, 5, 18))));
    // One working day from 18.5.: 19.5. is now Ranní, so it counts, although the plan has it free.
    typeText(area->dayPanel()->findChild<QLineEdit*>("Text1"), "1");
    QVERIFY(area->dayPanel()
                ->findChild<QLabel*>("Label9_5")
                ->text()
                .endsWith(QStringLiteral("19.květen  2024")));
}

void TestDayChanges::listFollowsYearAndDeletesSelectedRows()
{
    Program t;
    for (const QDate day : { QDate(2024, 5, 16), QDate(2024, 5, 19), QDate(2024, 5, 21) })
        QVERIFY(t.changeDay(day, [day](QWidget& dialog) {
            // 16.5. Ranní -> Volno (given up), 19.5. Volno -> Ranní (extra), 21.5. Ranní ->
            // Odpolední (a swap: neither).
            choose(dialog, day.day() == 16 ? 5 : day.day() == 19 ? 1 : 2, {});
        }));
    QCOMPARE(t.stored().size(), 3);
    Session& session = t.p.session();
    // Written straight to the database, for 2025, to check that the list shows only the shown
    // year.
    QVERIFY(
        session.database.setDayChange(session.userKey(), { QDate(2025, 2, 3), 2, "příští rok" }));

    t.p.action("me_ZmenySmen")->trigger();
    DayChangeListWindow* list = t.p.window().dayChanges()->listWindow();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->objectName(), QStringLiteral("FormZmenySmen"));
    QTableWidget* table = list->table();
    // Only the three 2024 rows, sorted by date; 16.5.2024 is a Thursday.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("16.5.2024"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("čt"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Ranní"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Volno"));
    // 19.5. counts as an extra shift and 16.5. as a free day in place of a shift; the swap on
    // 21.5. counts in neither.
    QCOMPARE(list->findChild<QLabel*>("LabelSoucty")->text(),
        QStringLiteral("Směny navíc: 1, volno místo směny: 1"));

    // The next year: its own changes.
    t.p.action("rokPlus")->trigger();
    // The list follows the shown year: 2025 holds only the row written directly.
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("příští rok"));
    t.p.action("rokMinus")->trigger();
    QCOMPARE(table->rowCount(), 3);

    // Two rows deleted after one question; "No" keeps them.
    table->clearSelection();
    table->selectRow(0);
    // Multi-selection is switched on after the first row, so selectRow(2) adds 21.5. to 16.5.
    // instead of replacing it.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->selectRow(2);
    t.p.test.dialogs.answerMessage(MessageResult::No);
    list->findChild<QAbstractButton*>("ComSmazatZmeny")->click();
    // Answering No leaves all three changes stored.
    QCOMPARE(t.stored().size(), 3);
    t.p.test.dialogs.answerMessage(MessageResult::Yes);
    list->findChild<QAbstractButton*>("ComSmazatZmeny")->click();
    // One question per click, so two messages in all; the question gives the count of selected
    // rows.
    QCOMPARE(t.p.test.dialogs.messages().size(), 2);
    QCOMPARE(
        t.p.test.dialogs.messages().last().text, QStringLiteral("Smazat vybrané změny směn (2)?"));
    QCOMPARE(t.stored().keys(), QList<QDate> { QDate(2024, 5, 19) });
    QCOMPARE(table->rowCount(), 1);
    // The grid is redrawn after deleting: the kept day stays marked and the deleted one is plain
    // again.
    QVERIFY(t.cell(QDate(2024, 5, 19)).changed);
    QVERIFY(!t.cell(QDate(2024, 5, 16)).changed);

    // Enter on a row opens that day's dialog.
    table->setCurrentCell(0, 0);
    QVERIFY(inModal([&] { QTest::keyClick(table, Qt::Key_Return); },
        [](QWidget& dialog) {
            QVERIFY(dialog.findChild<QRadioButton*>("OptionZmena_1")->isChecked());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }));
}

void TestDayChanges::closedDatabaseRefusesWithAMessage()
{
    Program t;
    // The database is closed before the menu is opened, so the menu is built against a database
    // that cannot be written.
    t.p.session().database.close();
    t.rightClick(QDate(2024, 5, 20));
    QVERIFY(t.menu());
    // The menu still appears, but its change action is disabled.
    QVERIFY(!t.p.window().findChild<QAction*>("me_ZmenitDen")->isEnabled());
    t.menu()->close();
    // A direct editDay call fails too, stores nothing and shows exactly the one message.
    QVERIFY(!t.p.window().dayChanges()->editDay(QDate(2024, 5, 20)));
    QVERIFY(t.stored().isEmpty());
    QCOMPARE(t.p.test.dialogs.messageTexts(),
        QStringList {
            QStringLiteral("Změny směn jsou jen pro čtení: databázi změn nelze zapisovat.") });
}

// Pictures for a look by eye; written only when LOMVIDA_SCREENSHOTS names a folder.
void TestDayChanges::screenshots()
{
    const QString folder = qEnvironmentVariable("LOMVIDA_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("LOMVIDA_SCREENSHOTS not set");
    // Events are processed first so pending layout and painting are done before the render.
    auto save = [&](QWidget& widget, const QString& name, qreal scale) {
        QCoreApplication::processEvents();
        // The pixmap is sized in device pixels, and its ratio set to the scale, so render() draws
        // the widget at its logical size; at 2.0 a 960×660 window gives 1920×1320 pixels.
        QPixmap pixmap(widget.size() * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        widget.render(&pixmap);
        QVERIFY(pixmap.save(folder + QLatin1Char('/') + name
            + (scale > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png"))));
    };
    Program t;
    t.p.window().resize(960, 660);
    for (const auto& [day, kind, note] : { std::tuple { QDate(2024, 5, 16), 5, "výměna s Petrem" },
             std::tuple { QDate(2024, 5, 19), 1, "za Petra" },
             std::tuple { QDate(2024, 6, 5), 3, "" }, std::tuple { QDate(2024, 6, 6), 4, "" } })
        QVERIFY(enterShiftChange(t.p.session(), day, kind, QString::fromUtf8(note)).isEmpty());
    // Start() is called after the changes are written behind the window's back, before the first
    // picture.
    t.p.window().Start();
    for (qreal scale : { 1.0, 2.0 })
        save(t.p.window(), QStringLiteral("daychange-main"), scale);
    QVERIFY(t.changeDay(QDate(2024, 5, 16), [&](QWidget& dialog) {
        save(dialog, QStringLiteral("daychange-dialog"), 1.0);
        save(dialog, QStringLiteral("daychange-dialog"), 2.0);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    CalendarArea* area = t.p.window().calendarArea();
    QVERIFY(area->openDayPanel(cellOfDate(t.model(), QDate(2024, 5, 16))));
    save(t.p.window(), QStringLiteral("daychange-daypanel"), 1.0);
    area->closeDayPanel();
    t.p.window().action("me_info")->trigger();
    save(t.p.window(), QStringLiteral("daychange-legend"), 1.0);
    t.p.window().resize(1400, 960);
    t.p.window().viewport()->setZoom(140);
    area->showHolidayOverview(true);
    area->showHolidayOverview(false);
    save(t.p.window(), QStringLiteral("overviews-zoom"), 1.0);
    t.p.action("me_ZmenySmen")->trigger();
    save(*t.p.window().dayChanges()->listWindow(), QStringLiteral("daychange-list"), 1.0);
}

QTEST_MAIN(TestDayChanges)
#include "tst_daychanges.moc"
