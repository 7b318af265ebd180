/*
 * Tests how the keyboard works in the year grid and in the overlay panels, by driving a running
 * program with real key and mouse events. `Program` writes one user with an eight-day shift cycle,
 * starts the program, shows the window and gives the grid the focus. `press()` turns
 * space-separated key names into key clicks, using `keyNamed()`. Each key goes to whichever widget
 * holds the focus at that moment, so one sequence can open a panel and then type into it. The
 * tests then read the cursor date, the window caption, the session's shown year, the recorded
 * messages and the focus widget to see where the keys landed.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NewsPanel.h"
#include "ui/main/YearGridWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

namespace {

// The note with the default holidays, those of each year's law.
const QString easterNote
    = QStringLiteral("  Program vypočte Velikonoce jen pro léta 1900 - 2099 \n"
                     "Státní svátky jsou nastaveny podle zákona platného v každém roce, "
                     "známého do r.2026 ");

// Keys by the names the tables use.
int keyNamed(const QString& name)
{
    // Built once on the first call, and holds only the names the tests' key strings use.
    static const QHash<QString, int> keys { { QStringLiteral("Left"), Qt::Key_Left },
        { QStringLiteral("Right"), Qt::Key_Right }, { QStringLiteral("Up"), Qt::Key_Up },
        { QStringLiteral("Down"), Qt::Key_Down }, { QStringLiteral("PgUp"), Qt::Key_PageUp },
        { QStringLiteral("PgDn"), Qt::Key_PageDown }, { QStringLiteral("Home"), Qt::Key_Home },
        { QStringLiteral("Enter"), Qt::Key_Enter }, { QStringLiteral("Return"), Qt::Key_Return },
        { QStringLiteral("Space"), Qt::Key_Space }, { QStringLiteral("Esc"), Qt::Key_Escape } };
    // An unknown name gives 0, and `press()` then fails the test with that name instead of sending
    // a key with code 0.
    return keys.value(name, 0);
}

// The program with one user, Adam, its window shown and the grid holding the keys.
struct Program : RunningProgram {
    // Every row in `cursorKeys_data` except the 2099 rows relies on this default of 15 May 2024.
    explicit Program(QDate today = QDate(2024, 5, 15))
        : RunningProgram(today)
    {
        writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            // The loop fills `ShiftCycle[1]` to `ShiftCycle[8]` from `kinds[0]` to `kinds[7]`, so
            // slot 0 is never written.
            const int kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
            for (int d = 1; d <= 8; ++d)
                r.ShiftCycle[d] = qint16(kinds[d - 1]);
            r.CycleStartIndex = 2;
            r.CycleYear.set(QStringLiteral("2024"));
        });
        // "False" keeps the news panel hidden at start, as the "False" row of the main window's
        // news test shows.
        setting("Novinky", "False");
        start();
        // The window is shown before focus is set, and the grid then holds the focus that
        // `gridTakesFocusAndStartsOnToday` checks.
        window().show();
        grid()->setFocus();
    }
    YearGridWidget* grid() { return window().calendarArea()->gridWidget(); }
    CalendarArea* area() { return window().calendarArea(); }
    void press(const QString& keys)
    {
        // Empty parts are skipped, so a string such as "Down Down " with a trailing blank sends
        // exactly two Down keys.
        for (const QString& name : keys.split(u' ', Qt::SkipEmptyParts)) {
            const int key = keyNamed(name);
            QVERIFY2(key != 0, qPrintable(name));
            // Each key is sent to the current focus widget. After Return opens the day panel, the
            // next key goes to the panel's field; the grid gets the key only when nothing in the
            // window has focus.
            QWidget* target = window().focusWidget() ? window().focusWidget() : grid();
            QTest::keyClick(target, Qt::Key(key));
        }
    }
    QWidget* focus() { return window().focusWidget(); }
};

} // namespace

// The keyboard in the year grid and the overlay panels.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void gridTakesFocusAndStartsOnToday()
    {
        Program program;
        QCOMPARE(program.grid()->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(program.grid()->cursorDate(), QDate(2024, 5, 15));
        QCOMPARE(program.focus(), program.grid());
    }

    void cursorKeys_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("cursor");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("easterNotes");
        // The week and month rows step by seven days: Up goes from 15.5. to 8.5., and Down goes
        // from 29.5. to 5.6.
        const QDate today(2024, 5, 15);
        const QString y2024 = QStringLiteral("Lomvida pro rok: 2024");
        QTest::newRow("Right") << today << today << "Right" << QDate(2024, 5, 16) << y2024 << 0;
        QTest::newRow("Left over a month's start")
            << today << QDate(2024, 5, 1) << "Left" << QDate(2024, 4, 30) << y2024 << 0;
        QTest::newRow("Up a week") << today << today << "Up" << QDate(2024, 5, 8) << y2024 << 0;
        QTest::newRow("Down into the next month")
            << today << QDate(2024, 5, 29) << "Down" << QDate(2024, 6, 5) << y2024 << 0;
        // Crossing a year boundary redraws the other year, so the caption and the shown year
        // follow the cursor.
        QTest::newRow("Right from 31 December draws the next year")
            << today << QDate(2024, 12, 31) << "Right" << QDate(2025, 1, 1)
            << "Lomvida pro rok: 2025" << 0;
        QTest::newRow("Left from 1 January draws the year before")
            << today << QDate(2024, 1, 1) << "Left" << QDate(2023, 12, 31)
            << "Lomvida pro rok: 2023" << 0;
        QTest::newRow("Up from the first week")
            << today << QDate(2024, 1, 3) << "Up" << QDate(2023, 12, 27) << "Lomvida pro rok: 2023"
            << 0;
        QTest::newRow("Down from the last week")
            << today << QDate(2024, 12, 28) << "Down" << QDate(2025, 1, 4)
            << "Lomvida pro rok: 2025" << 0;
        // PgUp and PgDn move a whole year and keep the day and month. From 29.2.2024, PgUp lands
        // on 28.2.2023, because 2023 has no 29 February.
        QTest::newRow("PgDn keeps the day")
            << today << today << "PgDn" << QDate(2025, 5, 15) << "Lomvida pro rok: 2025" << 0;
        QTest::newRow("PgUp from 29 February")
            << today << QDate(2024, 2, 29) << "PgUp" << QDate(2023, 2, 28)
            << "Lomvida pro rok: 2023" << 0;
        // Trace: from 1.8.2024, PgDn gives 1.8.2025, Right gives 2.8.2025, PgDn gives 2.8.2026,
        // and Home brings the cursor back to today, 15.5.2024.
        QTest::newRow("two years on and Home")
            << today << QDate(2024, 8, 1) << "PgDn Right PgDn Home" << today << y2024 << 0;
        QTest::newRow("Home in today's year")
            << today << QDate(2024, 9, 1) << "Home" << today << y2024 << 0;
        // PgDn goes from 1.6.2099 to 1.6.2100, and Right then goes to 2.6.2100. Only one of the
        // two steps ends up showing the Easter note, so it is counted once.
        QTest::newRow("PgDn from 2099 warns once")
            << QDate(2099, 6, 1) << QDate(2099, 6, 1) << "PgDn Right" << QDate(2100, 6, 2)
            << "Lomvida pro rok: 2100" << 1;
        // Right leaves 2099 for 1.1.2100, which shows the note; Left returns to 31.12.2099. That
        // makes one note, and the caption shows 2099 again.
        QTest::newRow("Right from 31 December 2099 warns")
            << QDate(2099, 6, 1) << QDate(2099, 12, 31) << "Right Left" << QDate(2099, 12, 31)
            << "Lomvida pro rok: 2099" << 1;
    }
    void cursorKeys()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QString, keys);
        QFETCH(QDate, cursor);
        QFETCH(QString, caption);
        QFETCH(int, easterNotes);
        Program program(today);
        program.grid()->moveCursorTo(from);
        // This confirms the starting cell before any key is sent, so a failure later points at the
        // keys.
        QCOMPARE(program.grid()->cursorDate(), from);

        program.press(keys);
        QCOMPARE(program.grid()->cursorDate(), cursor);
        QCOMPARE(program.window().windowTitle(), caption);
        QCOMPARE(program.session().shownYear(), cursor.year());
        QCOMPARE(program.grid()->grid()->year, cursor.year());
        // `count()` counts exact matches only, so the note has to be the whole message text.
        QCOMPARE(program.test.dialogs.messageTexts().count(easterNote), easterNotes);
        // The cursor always stands on a day cell of the drawn year.
        QCOMPARE(program.grid()->grid()->dateOf(program.grid()->cursorCell()), cursor);
        // "dnes" is enabled only while the drawn year differs from today's year.
        QCOMPARE(program.action("dnes")->isEnabled(), cursor.year() != today.year());
    }

    void cursorWalksEveryDayOfTheYear()
    {
        Program program;
        program.grid()->moveCursorTo(QDate(2024, 1, 1));
        // In the leap year 2024 this walks 366 cells. It stops at 31 December before a Right that
        // would draw 2025.
        for (QDate expected(2024, 1, 1); expected.year() == 2024; expected = expected.addDays(1)) {
            QCOMPARE(program.grid()->grid()->dateOf(program.grid()->cursorCell()), expected);
            if (expected.month() == 12 && expected.day() == 31)
                break;
            QTest::keyClick(program.grid(), Qt::Key_Right);
        }
        QCOMPARE(program.session().shownYear(), 2024);
    }

    void continuousCalendarStepsLikeTheToolbar()
    {
        Program program;
        // Triggering the action may move the focus, so the focus is set back on the grid before
        // the keys are sent.
        program.action("nep")->trigger();
        program.grid()->setFocus();
        program.grid()->moveCursorTo(QDate(2024, 12, 31));
        program.press(QStringLiteral("Right"));
        QCOMPARE(program.window().windowTitle(),
            QStringLiteral("Kalendář nepřetržitého provozu pro rok: 2025"));
        QCOMPARE(program.grid()->cursorDate(), QDate(2025, 1, 1));
        // The cycle is re-aligned as "rokPlus" does: the same drawing as the button's.
        Program byButton;
        byButton.action("nep")->trigger();
        byButton.action("rokPlus")->trigger();
        QCOMPARE(program.session().YearCycleStartIndex, byButton.session().YearCycleStartIndex);
        // The drawing reached by the key and the drawing reached by the button have to agree in
        // `back` on every cell from 1 to 715.
        for (int i = 1; i <= 715; ++i)
            QCOMPARE(program.grid()->grid()->Lb1[std::size_t(i)].back,
                byButton.grid()->grid()->Lb1[std::size_t(i)].back);
    }

    void enterOpensTheDayPanel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Return") << "Return";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Space") << "Space";
    }
    void enterOpensTheDayPanel()
    {
        QFETCH(QString, key);
        Program program;
        // Two Downs move from 15.5. to 29.5., and then the key under test opens that day.
        program.press(QStringLiteral("Down Down ") + key);
        DayInfoPanel* panel = program.area()->dayPanel();
        QVERIFY(program.area()->dayPanelOpen());
        QCOMPARE(panel->selectedDate(), QDate(2024, 5, 29));
        // The day count takes the keys at once.
        auto* text1 = panel->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QCOMPARE(program.focus(), text1);
        // Esc closes the panel and gives the focus back to the grid. It also unlocks the toolbar
        // and the menus, which are locked while the panel is open.
        program.press(QStringLiteral("Esc"));
        QVERIFY(!program.area()->dayPanelOpen());
        QCOMPARE(program.focus(), program.grid());
        QVERIFY(program.window().findChild<QToolBar*>(QStringLiteral("Toolbar1"))->isEnabled());
        QVERIFY(program.window().menuBar()->isEnabled());
    }

    void clickFocusesTheDayCount()
    {
        Program program;
        YearGridWidget* grid = program.grid();
        // `cellOfDate()` gives the grid index of the date, and `cellCenter()` turns that index
        // into the point to click.
        const int cell = cellOfDate(*grid->grid(), QDate(2024, 7, 4));
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellCenter(cell));
        QVERIFY(program.area()->dayPanelOpen());
        QCOMPARE(grid->cursorDate(), QDate(2024, 7, 4));
        QCOMPARE(program.focus()->objectName(), QStringLiteral("Text1"));
        // "Zavřít" gives the keys back to the grid too.
        QTest::mouseClick(program.area()->findChild<QPushButton*>(QStringLiteral("ComZavriInfo")),
            Qt::LeftButton);
        QCOMPARE(program.focus(), grid);
    }

    void yearsStayWhileTheDayPanelIsOpen()
    {
        Program program;
        program.press(QStringLiteral("Return"));
        QVERIFY(program.area()->dayPanelOpen());
        // Keys that reach the grid while the toolbar is locked do not change the year.
        QTest::keyClick(program.grid(), Qt::Key_PageDown);
        program.grid()->moveCursorTo(QDate(2024, 12, 31));
        QTest::keyClick(program.grid(), Qt::Key_Right);
        QCOMPARE(program.session().shownYear(), 2024);
        // `moveCursorTo()` still moves the cursor within the year. Right on 31 December is then
        // refused, so the year stays 2024.
        QCOMPARE(program.grid()->cursorDate(), QDate(2024, 12, 31));
    }

    void escClosesTheOverlayPanels_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("close");
        // The first two rows reach the same panel from two different menu items.
        QTest::newRow("symbol legend") << "me_info"
                                       << "Frame1_1"
                                       << "cmdOK";
        QTest::newRow("from the help menu") << "miInfo"
                                            << "Frame1_1"
                                            << "cmdOK";
        QTest::newRow("Czech holidays") << "me_statniSvatky"
                                        << "Frame1_2"
                                        << "ComStatniSvatky";
        QTest::newRow("Slovak holidays") << "me_statniSvatky_SR"
                                         << "Frame1_3"
                                         << "ComStatniSvatkySK";
    }
    void escClosesTheOverlayPanels()
    {
        QFETCH(QString, item);
        QFETCH(QString, panel);
        QFETCH(QString, close);
        Program program;
        // `action()` takes a `const char*`, so the `QString` is converted here.
        program.action(item.toUtf8().constData())->trigger();
        auto* frame = program.area()->findChild<QWidget*>(panel);
        QVERIFY(frame->isVisible());
        // Opening a panel gives the focus to its close button.
        QCOMPARE(program.focus()->objectName(), close);
        program.press(QStringLiteral("Esc"));
        QVERIFY(frame->isHidden());
        QCOMPARE(program.focus(), program.grid());

        // With the grid holding the keys, Esc closes the panel on top, one at a time.
        program.action("me_statniSvatky")->trigger();
        program.action(item.toUtf8().constData())->trigger();
        program.grid()->setFocus();
        QTest::keyClick(program.grid(), Qt::Key_Escape);
        QVERIFY(frame->isHidden());
        auto* czech = program.area()->findChild<QWidget*>(QStringLiteral("Frame1_2"));
        QCOMPARE(czech->isVisible(), panel != QStringLiteral("Frame1_2"));
    }

    void ctrlQEndsAsKonec()
    {
        Program program;
        program.action("nep")->trigger();
        program.window().activateWindow();
        // Ctrl+Q is a window shortcut, so the window has to be active before the key is sent.
        QVERIFY(QTest::qWaitForWindowActive(&program.window()));
        QTest::keyClick(program.grid(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!program.window().isVisible());
        // The calendar choice is saved, as "&Konec" saves it.
        QCOMPARE(program.readUser(QStringLiteral("Adam")).LastViewMode, qint16(1));
    }

    void tabGoesFromTheUserListToTheGrid()
    {
        Program program;
        // Tab order: the grid follows the user list directly.
        QCOMPARE(program.window().userList()->nextInFocusChain(), program.grid());
    }

    // Esc reaches the news panel even though the grid holds the focus.
    void escClosesTheNews()
    {
        Program program;
        program.action("miNovinkyProgramu")->trigger();
        QWidget* news = program.window().newsPanel();
        QVERIFY(news->isVisible());
        QTest::keyClick(program.grid(), Qt::Key_Escape);
        QVERIFY(news->isHidden());
        QCOMPARE(program.focus(), program.grid());
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
