/*
 * Drives the settings window through clicks and typing, then checks what it shows, what it stores
 * and what the main window does afterwards. Program wraps a RunningProgram started for one user
 * and opens the window non-modally, so a test can act step by step. inSettingsWindow instead
 * queues a step for the modal window that the main window's setup action opens. Stored settings
 * are observed through the fixture's write log, which Program clears after start. Dialogs are
 * answered by the fixture's scripted answers. ProbePanel records the argument a panel is opened
 * with, and cellsWithBack counts visible cells of one colour.
 */
#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "support/ByteFixture.h"
#include "support/RunningProgram.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/ControlLock.h"
#include "ui/common/Translation.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGrid.h"
#include "ui/settings/HoursPanels.h"
#include "ui/settings/PalettePanel.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/TwoRowTabs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QtTest>

namespace {
// A check or option box reacts to clicks on its mark and caption, not beside them.
void clickButton(QAbstractButton* button)
{
    // QVERIFY on failure returns from this void helper only. A missing button therefore ends the
    // helper without a click, the failure is recorded, and the calling test goes on.
    QVERIFY(button);
    const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    // For check and option boxes the click lands 8 pixels in, half way down, where the mark is.
    // Other buttons are clicked at their centre.
    QTest::mouseClick(button, Qt::LeftButton, {},
        box ? QPoint(8, button->height() / 2) : button->rect().center());
}

// Types as the keyboard would; QTest knows only ASCII keys, so others come as text.
void typeText(QWidget* field, const QString& text)
{
    // Characters below 128 go through keyClick, so the field gets a real key. Any other character
    // is sent as a press and release pair with an unknown key code and the character as the event
    // text, which a line edit inserts.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(field, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

// A program with the user "Novák" shown, started on a fixed day.
struct Program {
    // The write log is cleared after start(), so each test sees only the writes caused by its own
    // steps.
    explicit Program(const std::function<void(UserRecord&)>& edit = {})
    {
        p.writeUser(QStringLiteral("Novák"), edit);
        p.start();
        p.test.settings.writes.clear();
    }
    // The settings window as the main window opens it, but not modal, so a test can act.
    SettingsWindow& open(const SettingsEditors& editors = {})
    {
        // Before the window is built, EditMode is set from ViewMode and RedrawAfterSettings is
        // reset, as when the main window opens it. The window has the main window as its parent
        // but is held by unique_ptr, and a second open() replaces the earlier window.
        p.session().EditMode = p.session().ViewMode;
        p.session().RedrawAfterSettings = false;
        window = std::make_unique<SettingsWindow>(p.session(), editors, &p.window());
        window->show();
        return *window;
    }
    template <typename T> T* find(const QString& name)
    {
        // findChild searches all descendants. A miss only warns and returns null, so callers that
        // dereference the result need the name to exist.
        T* widget = window->findChild<T*>(name);
        if (!widget)
            qWarning("no %s", qPrintable(name));
        return widget;
    }
    void click(const QString& name) { clickButton(find<QAbstractButton>(name)); }
    void tab(int index)
    {
        TwoRowTabs* tabs = window->tabs();
        // Tabs are changed by clicking the centre of the tab's rectangle, which goes through the
        // same mouse path a user takes rather than setting the index.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    QStringList messages() const { return p.test.dialogs.messageTexts(); }
    bool locked() const { return window->lock().isLocked(); }

    RunningProgram p;
    std::unique_ptr<SettingsWindow> window;
};

// Runs `step` in the modal settings window once it is open; a window left open is closed.
void inSettingsWindow(const std::function<void(SettingsWindow&)>& step)
{
    // The zero-delay timer fires once an event loop runs, which happens inside the modal loop that
    // trigger() starts. The step therefore runs while the window is open. Rejecting a window that
    // is still visible ends that loop, so trigger() returns.
    QTimer::singleShot(0, [step] {
        auto* window = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget());
        if (!window) {
            // QFAIL returns from this lambda only. The checks after trigger() then run without the
            // step having happened.
            QFAIL("no settings window");
            return;
        }
        step(*window);
        if (window->isVisible())
            window->done(QDialog::Rejected);
    });
}

// A panel of another class, plugged in as the editors are.
class ProbePanel : public SettingsPanel {
public:
    using SettingsPanel::SettingsPanel;
    // Records each argument before passing it on, so a test can check what the window opened the
    // panel with.
    void openFor(int argument) override
    {
        arguments.append(argument);
        SettingsPanel::openFor(argument);
    }
    QList<int> arguments;
};

int cellsWithBack(const YearGrid& grid, quint32 back)
{
    // Hidden cells are not counted; each match adds the bool as 0 or 1.
    int n = 0;
    for (const GridCell& cell : grid.Lb1)
        n += !cell.hidden && cell.back == back;
    return n;
}
}

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void opensFromMainWindowAndWritesNothing();
    void hoursHelpNamesTheCalendarItWasOpenedFrom();
    void switchThenClose_data();
    void switchThenClose();
    void workingWeekHours_data();
    void workingWeekHours();
    void shiftHours();
    void panelsAreExclusive();
    void paletteHeadingStandsClear();
    void dayColorRefusesBlackAndLocksWhileOpen();
    void paletteColors();
    void defaultPaletteThenPanelClose();
    void favouriteChosenThenCancelled();
    void printHeaderForThisRunOnly();
    void printerChosenForThisRun();
    void okRedrawsWithNewColours();
    void missingEditorsShowNothing();
    void editorsPlugIn();
    void czechStandardDialogs();
    void screenshots_data();
    void screenshots();
};

void TestSettingsWindow::opensFromMainWindowAndWritesNothing()
{
    Program t;
    // The user file's bytes are read before the window opens, so the end of the test can show that
    // nothing was written to it.
    const QByteArray before = Fixture::readFile(t.p.test.userFile("Novák"));
    bool ran = false;
    inSettingsWindow([&](SettingsWindow& w) {
        ran = true;
        QVERIFY(w.isModal());
        QCOMPARE(w.objectName(), QString("Form4"));
        QCOMPARE(w.windowTitle(), QString(" Nastavení programu Lomvida "));
        QCOMPARE(w.size(), QSize(650, 463));
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(w.findChild<QLabel*>("Label9")->text(), QString("Novák"));
        TwoRowTabs* tabs = w.tabs();
        const QStringList captions { " Při startu ", " Nastavit zobrazení ", " Barvy dnů ",
            " Oblíbený ", " Lomvida ", " Nepřetržitý provoz ", " Nastavení tisku " };
        QCOMPARE(tabs->count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(tabs->currentIndex(), 0);
        // Two rows of four, one selection across both.
        QCOMPARE(tabs->tabRect(3).top(), tabs->tabRect(0).top());
        QVERIFY(tabs->tabRect(4).top() > tabs->tabRect(0).top());
        QCOMPARE(tabs->tabRect(4).left(), tabs->tabRect(0).left());
        // Visiting every tab, the print tab included, writes nothing.
        for (int i : { 1, 2, 3, 4, 5, 6, 0, 6 }) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QCOMPARE(tabs->currentIndex(), i);
        }
        // Closing with this button must hide the window; the helper's own done() call is then
        // skipped.
        QTest::mouseClick(w.findChild<QPushButton*>("ComZavriNastaveni"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    });
    // trigger() returns only after the modal window has closed, so every check below sees the
    // state the window left behind.
    t.p.action("setup")->trigger();
    QVERIFY(ran);
    QVERIFY(!QApplication::activeModalWidget());
    // Visiting tabs must not write settings, change the user file, ask for a redraw or change the
    // print header mode.
    QVERIFY(t.p.test.settings.writes.isEmpty());
    QCOMPARE(Fixture::readFile(t.p.test.userFile("Novák")), before);
    QCOMPARE(t.p.session().RedrawAfterSettings, false);
    QCOMPARE(t.p.session().PrintHeaderMode, 0);
}

void TestSettingsWindow::hoursHelpNamesTheCalendarItWasOpenedFrom()
{
    Program t([](UserRecord& r) {
        // LastViewMode 1 makes the program start in calendar 1, and open() copies that into
        // EditMode.
        r.ShiftCycle[1] = 1;
        r.ShiftCycle[2] = 5;
        r.CycleStartIndex = 1;
        r.LastViewMode = 1;
    });
    QCOMPARE(t.p.session().ViewMode, 1);
    SettingsWindow& w = t.open();
    // The help text is read once at opening and compared again after the tab changes.
    const QString help = t.find<QLabel>("Label1_15")->text();
    // The range is never broken across two lines: no-break spaces hold it together.
    QVERIFY(
        help.endsWith(QString::fromUtf8(" Rozsah nastavení je 1\u00A0-\u2060\u00A024\u00A0hod.")));
    // Entering the working-week tab does not change a text set at opening.
    t.tab(4);
    // Tab 4 sets EditMode to 0 and tab 5 sets it to 1, yet the help label keeps the text it got at
    // opening.
    QCOMPARE(t.p.session().EditMode, 0);
    QCOMPARE(t.find<QLabel>("Label1_15")->text(), help);
    t.tab(5);
    QCOMPARE(t.p.session().EditMode, 1);
    w.reject();
}

// memoryAtOnce marks the one switch whose new value reaches the running session's settings as soon
// as it is clicked. The other switches are stored, but the session keeps their old values after
// the window closes.
void TestSettingsWindow::switchThenClose_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("memoryAtOnce");
    QTest::newRow("Dekada") << 1 << "Check5"
                            << "Dekada" << false;
    QTest::newRow("DnesniDen") << 1 << "Check2"
                               << "DnesniDen" << false;
    QTest::newRow("Start") << 0 << "Check3"
                           << "Start" << false;
    QTest::newRow("AutoStart") << 0 << "Check4"
                               << "AutoStart" << true;
}

void TestSettingsWindow::switchThenClose()
{
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(bool, memoryAtOnce);
    Program t;
    const ProgramSettings before = t.p.session().settings;
    inSettingsWindow([&](SettingsWindow& w) {
        QTest::mouseClick(w.tabs(), Qt::LeftButton, {}, w.tabs()->tabRect(tab).center());
        auto* box = w.findChild<QCheckBox*>(control);
        QVERIFY(box);
        // The stored value follows the box's new state as the text True or False, and it is the
        // only write.
        const bool was = box->isChecked();
        clickButton(box);
        QCOMPARE(t.p.stored(qPrintable(key)), QString(was ? "False" : "True"));
        QCOMPARE(t.p.test.settings.writes, QStringList { key });
        // Check3 also switches Option2 and Option3, which are enabled exactly when the box has
        // just become checked.
        if (control == "Check3") {
            QCOMPARE(w.findChild<QRadioButton*>("Option2")->isEnabled(), !was);
            QCOMPARE(w.findChild<QRadioButton*>("Option3")->isEnabled(), !was);
        }
        QTest::mouseClick(w.findChild<QPushButton*>("ComZavriNastaveni"), Qt::LeftButton);
    });
    t.p.action("setup")->trigger();
    const ProgramSettings& now = t.p.session().settings;
    const ProgramSettings stored = ProgramSettings::read(t.p.test.settings);
    // For AutoStart the session must match what was stored; for the others it must match the state
    // before the window opened.
    if (memoryAtOnce)
        QCOMPARE(now.AutoStart, stored.AutoStart);
    else
        QCOMPARE(now.AutoStart, before.AutoStart);
    QCOMPARE(now.display.Dekada, before.display.Dekada);
    QCOMPARE(now.display.DnesniDen, before.display.DnesniDen);
    QCOMPARE(now.Start, before.Start);
    QCOMPARE(t.p.session().RedrawAfterSettings, false);
}

// Keys are typed into Text1 while its text 7.5 is selected, so the first key replaces it, and
// shown is what the field holds afterwards. 0.5 and 16.5 fall outside 1 to 16. A comma and a
// letter are filtered out, leaving 75, which is refused, and 8, which is accepted. 1.2.3 is
// accepted and stored as typed.
void TestSettingsWindow::workingWeekHours_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("7.25") << "7.25"
                          << "7.25" << true;
    QTest::newRow("0.5") << "0.5"
                         << "0.5" << false;
    QTest::newRow("16.5") << "16.5"
                          << "16.5" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("a comma cannot be typed") << "7,5"
                                             << "75" << false;
    QTest::newRow("letters cannot be typed") << "8h"
                                             << "8" << true;
    QTest::newRow("stored as typed") << "1.2.3"
                                     << "1.2.3" << true;
}

void TestSettingsWindow::workingWeekHours()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(bool, accepted);
    Program t;
    SettingsWindow& w = t.open();
    // Activation is awaited so that setFocus below really gives keyboard focus, and with it the
    // selection of the whole text.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    t.tab(4);
    t.click("ComPracovniDoba");
    QVERIFY(w.workingWeekHoursPanel()->isVisible());
    QVERIFY(t.locked());
    // Opening the hours panel already locks the rest of the window and marks the settings changed.
    QVERIFY(w.model().SettingsChanged);

    auto* text1 = t.find<QLineEdit>("Text1");
    QCOMPARE(text1->text(), QString("7.5"));
    text1->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(text1->selectedText(), QString("7.5")); // the whole text is selected
    // Backspace on the selected text empties the field, which is then refused.
    if (keys.isEmpty())
        QTest::keyClick(text1, Qt::Key_Backspace);
    else
        QTest::keyClicks(text1, keys);
    QCOMPARE(text1->text(), shown);
    t.click("CommPracovniDobaOK");
    // An accepted value closes the panel, unlocks the window and goes into the session's record
    // without any message.
    if (accepted) {
        QVERIFY(t.messages().isEmpty());
        QVERIFY(!w.workingWeekHoursPanel()->isVisible());
        QVERIFY(!t.locked());
        QCOMPARE(t.p.session().store.record.WorkHours.text(), shown);
        return;
    }
    // The refusal is an Information message.
    QCOMPARE(t.messages(),
        QStringList {
            "Zadaná pracovní doba je mimo limit 1 - 16 hod.\nTento údaj nemůže být uložen" });
    QCOMPARE(t.p.test.dialogs.messages().first().icon, MessageIcon::Information);
    // After the refusal the field shows 7.5 again and has focus, the panel stays open and the
    // record still holds 7.5.
    QCOMPARE(text1->text(), QString("7.5"));
    QCOMPARE(QApplication::focusWidget(), text1);
    QVERIFY(w.workingWeekHoursPanel()->isVisible());
    QCOMPARE(t.p.session().store.record.WorkHours.text(), QString("7.5"));

    // Zavřít stores nothing, but the typed text waits for the next opening.
    QTest::keyClicks(text1, "9");
    t.click("CommPracovniDobaZavrit");
    QVERIFY(!t.locked());
    QCOMPARE(t.p.session().store.record.WorkHours.text(), QString("7.5"));
    t.click("ComPracovniDoba");
    // The field shows 9 and not 7.59, so the key typed after the refusal replaced the restored
    // text instead of being added to it.
    QCOMPARE(text1->text(), QString("9"));
}

void TestSettingsWindow::shiftHours()
{
    Program t;
    SettingsWindow& w = t.open();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    t.tab(5);
    t.click("ComNepretrzitaPracovniDoba");
    QVERIFY(w.shiftHoursPanel()->isVisible());
    // The weekend frame starts disabled.
    QVERIFY(!t.find<QGroupBox>("Frame6")->isEnabled()); // weekend frame follows Check7

    // typed[0] is never used. Fields 1 to 8 get 24, 12, an empty text, and then 8 five times.
    const QStringList typed { "", "24", "12", "", "8", "8", "8", "8", "8" };
    for (int i = 1; i <= 8; ++i) {
        auto* field = t.find<QLineEdit>(QString("Text2_%1").arg(i));
        field->setText(typed[i]);
    }
    // Checking stops at the first refused field. Fields 1 and 2 are stored (24 is within the limit
    // of 24). Field 3 is empty, so the message appears, field 3 is reset to 7.5 and gets focus,
    // and fields from 4 on keep 7.5 in the record.
    t.click("CommandPracDobaOK");
    QCOMPARE(t.messages(),
        QStringList {
            "Zadaná pracovní doba je mimo limit 1 - 24 hod.\nTento údaj nemůže být uložen" });
    const UserRecord& r = t.p.session().store.record;
    QCOMPARE(r.ShiftHours[1].text(), QString("24"));
    QCOMPARE(r.ShiftHours[2].text(), QString("12"));
    QCOMPARE(r.ShiftHours[3].text(), QString("7.5"));
    QCOMPARE(r.ShiftHours[4].text(), QString("7.5"));
    QCOMPARE(t.find<QLineEdit>("Text2_3")->text(), QString("7.5"));
    QCOMPARE(QApplication::focusWidget(), t.find<QLineEdit>("Text2_3"));
    QVERIFY(w.shiftHoursPanel()->isVisible());

    // 24.5 in a disabled weekend field is refused all the same.
    t.p.test.dialogs.clear();
    // Now fields 4 to 6 are stored as 8 and field 7 is refused. Fields before the refused one are
    // stored, even though field 7 sits in a disabled frame.
    t.find<QLineEdit>("Text2_7")->setText("24.5");
    t.click("CommandPracDobaOK");
    QCOMPARE(t.messages().size(), 1);
    QCOMPARE(r.ShiftHours[6].text(), QString("8"));
    QCOMPARE(r.ShiftHours[7].text(), QString("7.5"));

    // Check7 writes the record at once and enables the weekend fields.
    t.click("Check7");
    // The record's WeekendHoursDiffer[1] becomes -1 as soon as the box is clicked, before any OK.
    QCOMPARE(r.WeekendHoursDiffer[1], int16_t(-1));
    QVERIFY(t.find<QGroupBox>("Frame6")->isEnabled());
    t.find<QLineEdit>("Text2_7")->setText("10");
    t.click("CommandPracDobaOK");
    QVERIFY(!w.shiftHoursPanel()->isVisible());
    // With 10 accepted, every field is stored and the panel closes.
    QCOMPARE(r.ShiftHours[8].text(), QString("8"));
    QCOMPARE(r.ShiftHours[7].text(), QString("10"));
    QVERIFY(!t.locked());
}

// The heading of the shift names stands on the frame's caption row: inside the frame,
// clear of its top line and of the first name field.
void TestSettingsWindow::paletteHeadingStandsClear()
{
    Program t;
    SettingsWindow& w = t.open();
    t.tab(5);
    t.click("CommBarvyNepretrzite");
    QVERIFY(w.palettePanel()->isVisible());
    const auto* frame = t.find<QGroupBox>("Frame4_0");
    const auto* heading = t.find<QLabel>("Label22");
    const auto* firstName = t.find<QLineEdit>("Text5_1");
    QCOMPARE(heading->parentWidget(), frame);
    QVERIFY(heading->y() >= 0);
    // At least 3 pixels must separate the heading's bottom edge from the first name field.
    QVERIFY2(heading->geometry().bottom() + 3 < firstName->y(),
        qPrintable(QString("%1 %2").arg(heading->geometry().bottom()).arg(firstName->y())));
    // On the caption's row: the same height as the frame's own caption.
    QStyleOptionGroupBox caption;
    // The caption rectangle is asked from the frame's own style with the frame's title, so the
    // expected row follows whatever style is in use.
    caption.initFrom(frame);
    caption.text = frame->title();
    caption.lineWidth = 1;
    caption.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect captionRect = frame->style()->subControlRect(
        QStyle::CC_GroupBox, &caption, QStyle::SC_GroupBoxLabel, frame);
    QCOMPARE(heading->y(), captionRect.top());
    QVERIFY(heading->geometry().right() < frame->width());
    // The heading starts at the caption's top but must not overlap the caption, so it sits beside
    // it on the same row.
    QVERIFY(!heading->geometry().intersects(
        QRect(captionRect.left(), captionRect.top(), captionRect.width(), captionRect.height())));
}

void TestSettingsWindow::panelsAreExclusive()
{
    Program t;
    SettingsWindow& w = t.open();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    t.tab(5);
    t.click("CommBarvyNepretrzite");
    QVERIFY(w.palettePanel()->isVisible());
    QVERIFY(w.model().SettingsChanged);
    // While the panel is open, the window's OK and close buttons and SSTab2 are disabled.
    for (const char* name : { "ComOK", "ComZavriNastaveni", "SSTab2" })
        QVERIFY2(!t.find<QWidget>(name)->isEnabled(), name);

    // Only the panel's own buttons leave it: Esc and the close box do nothing.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // close() returns false when the close event is refused, so the window stays open.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    // A click on another tab leaves the current tab unchanged.
    QTest::mouseClick(w.tabs(), Qt::LeftButton, {}, w.tabs()->tabRect(0).center());
    QCOMPARE(w.tabs()->currentIndex(), 5);

    t.click("CommBarevnaPaletaOK");
    QVERIFY(!w.palettePanel()->isVisible());
    for (const char* name : { "ComOK", "ComZavriNastaveni", "SSTab2" })
        QVERIFY2(t.find<QWidget>(name)->isEnabled(), name);
    // Once the panel is closed, Esc reaches the dialog and rejects it.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestSettingsWindow::dayColorRefusesBlackAndLocksWhileOpen()
{
    Program t;
    SettingsWindow& w = t.open();
    t.tab(2);
    auto* swatch = t.find<ColorSwatch>("Label4_1");
    QCOMPARE(swatch->text(), QString("Sobota"));
    QCOMPARE(swatch->color(), 0x00FF00u);
    bool lockedDuringDialog = false;
    // The hook runs when the colour dialog is called and records whether OK and the tab bar were
    // disabled at that moment.
    t.p.test.dialogs.onCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Color)
            lockedDuringDialog
                = !t.find<QWidget>("ComOK")->isEnabled() && !t.find<QWidget>("SSTab2")->isEnabled();
    };
    // An answer of 0 leaves the swatch and the changed flag as they were and unlocks the window
    // again. The dialog was still offered the swatch's current colour.
    t.p.test.dialogs.answerColor(0); // black, or cancelled
    t.click("ComDny_1");
    QVERIFY(lockedDuringDialog);
    QVERIFY(!t.locked());
    QCOMPARE(t.p.test.dialogs.calls.last().initialColor, 0x00FF00u);
    QCOMPARE(swatch->color(), 0x00FF00u);
    QCOMPARE(w.model().SettingsChanged, false);

    // A colour already used by swatch 1 is accepted for swatch 6 here, while the shift palette
    // below refuses a repeated colour.
    t.p.test.dialogs.answerColor(0x00FF00); // Sunday's colour is allowed
    t.click("ComDny_6");
    QCOMPARE(t.find<ColorSwatch>("Label4_6")->color(), 0x00FF00u);
    QVERIFY(w.model().SettingsChanged);
    // ComPuvodniDny puts swatch 6 back to 0xFF00FF without any message.
    t.click("ComPuvodniDny");
    QCOMPARE(t.find<ColorSwatch>("Label4_6")->color(), 0xFF00FFu);
    QVERIFY(t.messages().isEmpty());
}

void TestSettingsWindow::paletteColors()
{
    Program t;
    SettingsWindow& w = t.open();
    t.tab(5);
    t.click("CommBarvyNepretrzite");
    auto* second = t.find<ColorSwatch>("Label3_2");
    QCOMPARE(second->color(), 0x80FFFFu);
    QCOMPARE(second->text(), QString("Druhá směna"));

    // 0x00FF00 is already in use, so it is refused with a Critical message, the swatch keeps
    // 0x80FFFF and the panel stays locked.
    t.p.test.dialogs.answerColor(0x00FF00); // the free day's
    t.click("ComRanni_2");
    QCOMPARE(t.messages(),
        QStringList { "Nelze použít dvakrát stéjnou barvu pro označení dnů. Vyberte si jinou barvu "
                      "z palety." });
    QCOMPARE(t.p.test.dialogs.messages().first().icon, MessageIcon::Critical);
    QCOMPARE(second->color(), 0x80FFFFu);
    QVERIFY(t.locked()); // the panel stays open

    t.p.test.dialogs.clear();
    // The swatch's own colour is not a repeat. Black leaves the swatch unchanged, and any other
    // new colour is taken.
    t.p.test.dialogs.answerColor(0x80FFFF); // its own
    t.click("ComRanni_2");
    QVERIFY(t.messages().isEmpty());
    t.p.test.dialogs.answerColor(0x000000);
    t.click("ComRanni_2");
    QCOMPARE(second->color(), 0x80FFFFu);
    t.p.test.dialogs.answerColor(0x404040);
    t.click("ComRanni_2");
    QCOMPARE(second->color(), 0x404040u);

    // Names typed show in the swatches; OK of the panel and of the window store them.
    auto* name = t.find<QLineEdit>("Text5_2");
    name->clear();
    // Text beyond what the field admits is dropped; the kept part appears in the swatch at once.
    QTest::keyClicks(name, "Odpoledne a noc xyz");
    QCOMPARE(name->text(), QString("Odpoledne a noc"));
    QCOMPARE(second->text(), QString("Odpoledne a noc"));
    t.click("CommBarevnaPaletaOK");
    QCOMPARE(t.p.session().store.record.ShiftColors[2], 0x80FFFF); // not before the window's OK
    t.click("ComOK");
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // readUser reads the stored file, so these values show that the window's OK wrote the colour
    // and the name.
    const UserRecord saved = t.p.readUser("Novák");
    QCOMPARE(saved.ShiftColors[2], 0x404040);
    QCOMPARE(saved.ShiftNames[2].text(), QString("Odpoledne a noc"));
    QVERIFY(t.p.session().RedrawAfterSettings);
}

void TestSettingsWindow::defaultPaletteThenPanelClose()
{
    Program t([](UserRecord& r) {
        r.ShiftColors[1] = 0x111111;
        r.ShiftNames[1].set("Ranní");
    });
    SettingsWindow& w = t.open();
    t.tab(5);
    t.click("CommBarvyNepretrzite");
    QCOMPARE(t.find<QLineEdit>("Text5_1")->text(), QString("Ranní"));
    // ComBarva fills the panel with default colours and names; 0x8080FF and the fourth name are
    // examples checked.
    t.click("ComBarva");
    QCOMPARE(t.find<ColorSwatch>("Label3_1")->color(), 0x8080FFu);
    QCOMPARE(t.find<QLineEdit>("Text5_4")->text(), QString("Čtvrtá směna"));
    // Closing the panel puts the record's 0x111111 back in swatch 1, but field 1 and its swatch
    // keep the default name, and the window's OK then stores that name.
    t.click("CommZavriPaletu");
    QVERIFY(!w.palettePanel()->isVisible());
    QCOMPARE(t.find<ColorSwatch>("Label3_1")->color(), 0x111111u);
    QCOMPARE(t.find<QLineEdit>("Text5_1")->text(), QString("První směna"));
    QCOMPARE(t.find<ColorSwatch>("Label3_1")->text(), QString("První směna"));
    t.click("ComOK");
    const UserRecord saved = t.p.readUser("Novák");
    QCOMPARE(saved.ShiftColors[1], 0x111111);
    QCOMPARE(saved.ShiftNames[1].text(), QString("První směna"));
    QCOMPARE(saved.ShiftNames[4].text(), QString("Čtvrtá směna"));
}

void TestSettingsWindow::favouriteChosenThenCancelled()
{
    Program t;
    // A second user is written after start.
    t.p.writeUser("Adam");
    // No favourite is set, so the main window's favourite action starts disabled.
    QCOMPARE(t.p.action("oblibeny")->isEnabled(), false);
    SettingsWindow& w = t.open();
    t.tab(3);
    auto* label17 = t.find<QLabel>("Label17");
    QVERIFY(label17->isHidden());
    QVERIFY(!t.find<QPushButton>("CommZrusOblibeneho")->isEnabled());
    auto* list = t.find<QListWidget>("List1");
    QCOMPARE(list->count(), 1); // the list the program started with
    // A click on the list item stores it as the favourite at once, in the stored settings and in
    // the session, enables the action and shows Label17.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(t.p.stored("Oblibeny"), QString("Novák"));
    QCOMPARE(t.p.session().settings.Oblibeny, QString("Novák"));
    QVERIFY(t.p.action("oblibeny")->isEnabled());
    QVERIFY(!label17->isHidden());
    QCOMPARE(label17->text(), QString("Vybraný uživatel : Novák"));

    // Cancelling keeps the key in the stored settings with an empty value, hides Label17, disables
    // the button again and does not mark the settings changed.
    t.click("CommZrusOblibeneho");
    QVERIFY(t.p.test.settings.values.contains("Oblibeny"));
    QCOMPARE(t.p.stored("Oblibeny"), QString());
    QVERIFY(label17->isHidden());
    QVERIFY(!t.find<QPushButton>("CommZrusOblibeneho")->isEnabled());
    QCOMPARE(w.model().SettingsChanged, false);
    w.reject();
    // The main window's favourite check turns its button off at the next activation.
    t.p.activate();
    QCOMPARE(t.p.action("oblibeny")->isEnabled(), false);
}

void TestSettingsWindow::printHeaderForThisRunOnly()
{
    Program t;
    {
        SettingsWindow& w = t.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t.tab(6);
        auto* text7 = t.find<QLineEdit>("Text7");
        QVERIFY(t.find<QRadioButton>("Option1_0")->isChecked());
        QVERIFY(!text7->isEnabled());
        QVERIFY(!t.find<QLabel>("Label19")->isEnabled());
        // Option1_2 sets mode 2 in the session, enables Text7 and moves focus to it, so typing
        // goes straight into the field.
        t.click("Option1_2");
        QCOMPARE(t.p.session().PrintHeaderMode, 2);
        QVERIFY(text7->isEnabled());
        QCOMPARE(QApplication::focusWidget(), text7);
        typeText(text7, "Jan Novák st.");
        // Every edit reaches the session's PrintHeaderName at once, with no OK.
        QCOMPARE(t.p.session().PrintHeaderName, QString("Jan Novák st."));
        // setText respects the line edit's maximum length, so 40 characters are cut to 35.
        text7->setText(QString(40, 'x'));
        QCOMPARE(text7->text().size(), 35);
        text7->setText("Jan Novák st.");
        w.reject();
    }
    // Rejecting the window keeps mode 2 in the session.
    QCOMPARE(t.p.session().PrintHeaderMode, 2);
    {
        // The next visit shows the name; choosing mode 2 again starts from an empty field.
        t.open();
        t.tab(6);
        QVERIFY(t.find<QRadioButton>("Option1_2")->isChecked());
        QCOMPARE(t.find<QLineEdit>("Text7")->text(), QString("Jan Novák st."));
        t.click("Option1_1");
        QCOMPARE(t.p.session().PrintHeaderMode, 1);
        QVERIFY(!t.find<QLineEdit>("Text7")->isEnabled());
        // Leaving mode 2 and choosing it again clears both the field and the session's name.
        t.click("Option1_2");
        QCOMPARE(t.find<QLineEdit>("Text7")->text(), QString());
        QCOMPARE(t.p.session().PrintHeaderName, QString());
        typeText(t.find<QLineEdit>("Text7"), "Jiný");
        t.window->reject();
    }
    QVERIFY(t.p.test.settings.writes.isEmpty()); // never stored

    // The next start prints the user's name again.
    t.window.reset();
    t.p.app.reset();
    t.p.start();
    // After a restart, mode and name are back to their starting values, so they lived only in the
    // session.
    QCOMPARE(t.p.session().PrintHeaderMode, 0);
    QCOMPARE(t.p.session().PrintHeaderName, QString());
}

void TestSettingsWindow::printerChosenForThisRun()
{
    Program t;
    t.open();
    t.tab(6);
    t.p.test.printing.chooseAnswer = false; // cancelled: nothing happens, nothing is said
    t.click("CommTisk");
    // chooseCount shows that the fixture's printer choice was asked for once per click.
    QCOMPARE(t.p.test.printing.chooseCount, 1);
    QVERIFY(t.p.test.dialogs.calls.isEmpty());
    // An accepted printer choice is not stored either and marks nothing as changed.
    t.p.test.printing.chooseAnswer = true;
    t.click("CommTisk");
    QCOMPARE(t.p.test.printing.chooseCount, 2);
    QVERIFY(t.p.test.settings.writes.isEmpty());
    QCOMPARE(t.window->model().SettingsChanged, false);
}

void TestSettingsWindow::okRedrawsWithNewColours()
{
    Program t;
    // The same program keeps running, so this grid reference is still valid after the window
    // closes, and it is read again after the redraw.
    const YearGrid& grid = t.p.window().calendarArea()->grid();
    QCOMPARE(cellsWithBack(grid, 0x123456), 0);
    t.p.test.dialogs.answerColor(0x123456);
    // The scripted colour answers the dialog opened by ComDny_1 on tab 2, and OK then accepts the
    // window.
    inSettingsWindow([](SettingsWindow& w) {
        QTest::mouseClick(w.tabs(), Qt::LeftButton, {}, w.tabs()->tabRect(2).center());
        QTest::mouseClick(w.findChild<QPushButton*>("ComDny_1"), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton*>("ComOK"), Qt::LeftButton);
    });
    t.p.action("setup")->trigger();
    // After OK the session asks for a redraw, holds the new colour and has stored it as a decimal
    // string.
    QVERIFY(t.p.session().RedrawAfterSettings);
    QCOMPARE(t.p.session().settings.colors.BarvaSobota, 0x123456u);
    QCOMPARE(t.p.stored("BarvaSobota"), QString::number(0x123456));
    // 2024 has 52 Saturdays; a few may carry a holiday's or today's colour instead.
    QVERIFY(cellsWithBack(grid, 0x123456) >= 50);
}

void TestSettingsWindow::missingEditorsShowNothing()
{
    Program t;
    // An empty SettingsEditors sets no editor. Each button below must stay enabled and do nothing:
    // no lock, no new top-level window, no other modal widget, no dialog call and no change to the
    // record.
    SettingsWindow& w = t.open(SettingsEditors {});
    const UserRecord before = t.p.session().store.record;
    const QList<QPair<int, const char*>> buttons { { 4, "ComDovolena" }, { 4, "ComTerminy" },
        { 4, "ComNepravidelny_0" }, { 4, "ComNepravidelny_1" }, { 5, "ComSmeny" },
        { 5, "CommNepretrzitaTerniny" }, { 5, "CommNepretrzitaDovolena" } };
    // The count of top-level widgets is taken before the clicks, so any window a button creates
    // shows up at the end.
    const int topLevels = QApplication::topLevelWidgets().size();
    for (const auto& [tab, name] : buttons) {
        t.tab(tab);
        QPushButton* button = t.find<QPushButton>(name);
        QVERIFY2(button && button->isEnabled(), name);
        t.click(name);
        QVERIFY2(!t.locked(), name);
        QVERIFY2(
            !QApplication::activeModalWidget() || QApplication::activeModalWidget() == &w, name);
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
    QCOMPARE(w.model().SettingsChanged, false);
    QVERIFY(t.p.session().store.record == before);
    QVERIFY(t.p.test.dialogs.calls.isEmpty());
}

void TestSettingsWindow::editorsPlugIn()
{
    Program t;
    ProbePanel* irregular = nullptr;
    ProbePanel* regular = nullptr;
    int cycleRuns = 0;
    SettingsEditors editors;
    // Each factory gets the host and returns the panel it made. The pointers are kept so the test
    // can inspect what the window created.
    editors.irregularAppointments
        = [&](SettingsHost& host) { return irregular = new ProbePanel(host); };
    editors.regularAppointments
        = [&](SettingsHost& host) { return regular = new ProbePanel(host); };
    // The shift cycle editor is a plain function run on click, not a panel. It checks that its
    // host window is Form4 and changes the record directly.
    editors.shiftCycleEditor = [&](SettingsHost& host) {
        ++cycleRuns;
        QCOMPARE(host.window->objectName(), QString("Form4"));
        // The editor changes the record's colours, as loading a template does.
        host.session.store.record.ShiftColors[1] = 0x010101;
    };
    SettingsWindow& w = t.open(editors);
    QVERIFY(irregular && regular); // made when the window opens
    QCOMPARE(w.irregularPanel(), irregular);
    QVERIFY(!irregular->isVisible());

    t.tab(4);
    // ComNepravidelny_1 opens the irregular panel with argument 1, which also becomes EditedSet.
    // The panel covers its cover area and locks the window.
    t.click("ComNepravidelny_1");
    QCOMPARE(irregular->arguments, QList<int> { 1 });
    QCOMPARE(w.model().EditedSet, 1);
    QVERIFY(irregular->isVisible());
    QVERIFY(t.locked());
    QCOMPARE(irregular->geometry(), irregular->coverArea());
    QCOMPARE(w.model().SettingsChanged, false); // opening it marks nothing
    irregular->closePanel();
    QVERIFY(!t.locked());

    // Unlike the irregular panel, opening the regular panel marks the settings changed.
    t.click("ComTerminy");
    QCOMPARE(regular->arguments.size(), 1);
    QVERIFY(w.model().SettingsChanged);
    regular->closePanel();

    t.tab(5);
    t.click("ComSmeny");
    QCOMPARE(cycleRuns, 1);
    // The palette swatch shows the colour the editor put into the record, so the palette is filled
    // from the record after the editor runs.
    QCOMPARE(w.palettePanel()->findChild<ColorSwatch*>("Label3_1")->color(), 0x010101u);
}

void TestSettingsWindow::czechStandardDialogs()
{
    // Installing the translation must succeed for the button and menu texts below to match.
    QVERIFY(installCzechQtTranslation(*qApp));
    QtDialogs dialogs;

    QStringList buttons;
    bool ownDialog = false;
    // Each timer fires inside the modal loop of the dialog call that follows, reads the open
    // dialog and rejects it, so the call returns its cancelled result.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        ownDialog = dialog->testOption(QColorDialog::DontUseNativeDialog);
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons.append(button->text());
        dialog->reject();
    });
    // A cancelled colour choice returns 0, and the dialog must be Qt's own rather than the
    // platform's.
    QCOMPARE(dialogs.chooseColor(nullptr, 0x00FF00), 0u);
    QVERIFY(ownDialog);
    QVERIFY2(buttons.contains("Zrušit"), qPrintable(buttons.join('|')));

    bool pageRanges = true;
    QStringList printerButtons;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Page ranges are turned off, and the accept button text must not be a print button's.
        pageRanges = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            printerButtons.append(button->text());
        dialog->reject();
    });
    QPrinter printer;
    QVERIFY(!dialogs.choosePrinter(nullptr, printer));
    QVERIFY(!pageRanges);
    // It only chooses: its accept button says so.
    QVERIFY2(printerButtons.contains("Vybrat"), qPrintable(printerButtons.join('|')));
    QVERIFY(!printerButtons.contains("&Tisk") && !printerButtons.contains("Tisk"));

    QLineEdit field;
    // createStandardContextMenu hands ownership of the menu to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        items.append(action->text());
    QVERIFY2(items.contains("Vybrat vše\tCtrl+A"), qPrintable(items.join('|')));
}

void TestSettingsWindow::screenshots_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

void TestSettingsWindow::screenshots()
{
    // Without the folder variable the test is skipped, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("LOMVIDA_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("LOMVIDA_SCREENSHOTS not set");
    QFETCH(qreal, scale);
    const QString suffix = scale > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
    Program t([](UserRecord& r) { r.ShiftNames[4].set("Čtvrtá směna"); });
    t.p.writeUser("Adam");
    SettingsWindow& w = t.open();
    auto save = [&](const QString& name) {
        QCoreApplication::processEvents();
        // The pixmap is made scale times larger and given that device pixel ratio, so render()
        // draws the window at the higher density. The transparent fill keeps unpainted areas
        // empty.
        QPixmap pixmap(w.size() * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        w.render(&pixmap);
        QVERIFY(pixmap.save(folder + QLatin1Char('/') + name + suffix));
    };
    // The README's picture; every tab and panel with LOMVIDA_SCREENSHOTS_ALL=1.
    t.tab(2);
    save(QStringLiteral("settings"));
    // Only the tab 2 picture is saved unless LOMVIDA_SCREENSHOTS_ALL is set.
    if (qEnvironmentVariableIsEmpty("LOMVIDA_SCREENSHOTS_ALL"))
        return;
    for (int i = 0; i < 7; ++i) {
        t.tab(i);
        save(QStringLiteral("settings-tab%1").arg(i));
    }
    // Each panel is closed with its own button before the next one is opened, since an open panel
    // locks the rest of the window.
    t.tab(4);
    t.click("ComPracovniDoba");
    save(QStringLiteral("settings-hours"));
    t.click("CommPracovniDobaZavrit");
    t.tab(5);
    t.click("ComNepretrzitaPracovniDoba");
    save(QStringLiteral("settings-shift-hours"));
    t.click("Command2");
    t.click("CommBarvyNepretrzite");
    save(QStringLiteral("settings-palette"));
    t.click("CommZavriPaletu");
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
