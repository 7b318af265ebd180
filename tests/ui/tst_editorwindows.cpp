/*
 * Drives the shift-cycle and vacation editor windows of a running program with simulated clicks
 * and typing, then checks the widgets and the stored user record. Each test calls start to write a
 * user record, edited if wanted, launch the program on a chosen date and copy its shift colours;
 * cleanup destroys the program after every test. Widgets are looked up by object name through
 * small helpers. Message boxes go through scripted dialogs, whose answers are queued before the
 * action that asks and whose texts are read back afterwards.
 */
#include "core/Session.h"
#include "support/ByteFixture.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/common/DayMonthField.h"
#include "ui/common/WeekdayLabel.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/ShiftCycleWindow.h"
#include "ui/settings/VacationWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace Fixture;

namespace {
// Looks a child up by type and object name. A missing one yields null and a warning naming it, so
// a failing test shows which name was not there.
template <typename T> T* find(QWidget& window, const QString& name)
{
    T* child = window.findChild<T*>(name);
    if (!child)
        qWarning("no %s", qPrintable(name));
    return child;
}

QCheckBox* tick(QWidget& w, int d)
{
    // Day d of the cycle is ticked by the box Check1_d.
    return find<QCheckBox>(w, QString("Check1_%1").arg(d));
}
QRadioButton* option(QWidget& w, int d, int k)
{
    // Kind k of day d is named Option1_ followed by 10 * d + k: kind 2 of day 7 is Option1_72, and
    // kind 5 of day 56 is Option1_565.
    return find<QRadioButton>(w, QString("Option1_%1").arg(10 * d + k));
}
QRadioButton* today(QWidget& w, int d)
{
    // The today mark of cycle day d.
    return find<QRadioButton>(w, QString("Option3_%1").arg(d));
}
DayMonthField* field(QWidget& w, int k)
{
    // Vacation date field k. Fields 1 and 2, 41 and 42, and 43 and 44 pair as start and end of a
    // period, whose day count shows in Label15_ followed by the first field's number.
    return find<DayMonthField>(w, QString("Text4_%1").arg(k));
}
// The action of a toolbar key.
QAction* key(QWidget& w, const char* name)
{
    return find<QAction>(w, QString::fromLatin1(name));
}
}

class TestEditorWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<RunningProgram> program_;
    // Index 0 is left unused; start fills entries 1 to 5 from the record's shift colours. The
    // cycle window gets this array and changes it, as loading a template shows.
    std::array<quint32, 6> palette_ {};

    Session& session() { return program_->session(); }
    ScriptedDialogs& dialogs() { return program_->test.dialogs; }

    // Builds the program afresh, so tests share no state. The dialogs are cleared last, so that
    // only messages raised by the test itself are counted.
    void start(const std::function<void(UserRecord&)>& edit = {}, QDate date = QDate(2024, 5, 15))
    {
        program_ = std::make_unique<RunningProgram>(date);
        program_->writeUser("Jana", edit);
        program_->start();
        for (int k = 1; k <= 5; ++k)
            palette_[k] = quint32(session().store.record.ShiftColors[k]);
        dialogs().clear();
    }

private slots:
    void cleanup() { program_.reset(); }

    void shiftCycleWindowShowsTheRecord()
    {
        start([](UserRecord& r) {
            // A five-day cycle with the kinds 1, 1, 2, 2 and 5.
            setShiftCycle(r, { 1, 1, 2, 2, 5 });
            r.CycleYear.set("2024");
            r.CycleStartIndex = 1; // 15 May: ((1 - 1 + 135) mod 5) + 1 = 1
            r.ShiftNames[2].set("Odpolední");
        });
        ShiftCycleWindow window(session(), palette_, &program_->window());
        window.show();
        QCOMPARE(window.windowTitle(), QString(" Nastavení nepřetržitého provozu"));
        QVERIFY(
            window.findChild<QLabel*>("Label1")->text().endsWith("aktuálně dnešní den v cyklu. "));
        auto* tabs = find<QTabWidget>(window, "SSTab1");
        // Four tabs of two weeks each: tick 15 is the first day of the second tab and tick 56 the
        // fourteenth of the fourth, so the labels count within a tab.
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(1), QString(" 3. - 4. týden"));
        QCOMPARE(tick(window, 15)->text(), QString("První den"));
        QCOMPARE(tick(window, 56)->text(), QString("Čtnáctý den"));
        QCOMPARE(option(window, 7, 2)->text(), QString("Odpolední"));
        QCOMPARE(option(window, 7, 5)->text(), QString("Volný den"));
        // Day 3 is ticked with kind 2 chosen, as the cycle says, and that chosen option is
        // disabled.
        QVERIFY(tick(window, 3)->isChecked() && option(window, 3, 2)->isChecked());
        QVERIFY(!option(window, 3, 2)->isEnabled());
        QCOMPARE(tick(window, 3)->palette().color(QPalette::Button),
            QColor(0xFF, 0xFF, 0x80)); // 0x80FFFF, light yellow
        // Only the day right after the last one can be added: with five days, tick 6 is enabled
        // and tick 7 is not. The three-day test sees the same with ticks 4 and 5.
        QVERIFY(tick(window, 6)->isEnabled() && !tick(window, 7)->isEnabled());
        QVERIFY(today(window, 1)->isChecked());
        QCOMPARE(today(window, 1)->text(), QString("Dnešní den"));
        QVERIFY(today(window, 2)->text().isEmpty());
        QVERIFY(find<QPushButton>(window, "ComOK")->isEnabled());
        // With a cycle present, new and save are available, while load and restore stay off in
        // this test.
        QVERIFY(key(window, "nove")->isEnabled() && key(window, "uloz")->isEnabled());
        QVERIFY(!key(window, "nacti")->isEnabled() && !key(window, "stare")->isEnabled());
        QCOMPARE(key(window, "uloz")->toolTip(), QString("Ulož data jako šablonu"));
        QCOMPARE(key(window, "nove")->toolTip(), QString("Nové nastavení "));
    }

    void threeDayCycleByClicks()
    {
        // An empty cycle: OK, new and save start disabled.
        start();
        ShiftCycleWindow window(session(), palette_, &program_->window());
        window.show();
        QVERIFY(!find<QPushButton>(window, "ComOK")->isEnabled());
        QVERIFY(!key(window, "nove")->isEnabled() && !key(window, "uloz")->isEnabled());
        // Ticking day d enables its kind options, and day d then gets kind d, giving the cycle 1,
        // 2, 3.
        for (int d = 1; d <= 3; ++d) {
            QVERIFY(tick(window, d)->isEnabled());
            QVERIFY(!option(window, d, 1)->isEnabled());
            tick(window, d)->click();
            QVERIFY(option(window, d, 1)->isEnabled());
            option(window, d, d)->click();
        }
        QVERIFY(tick(window, 4)->isEnabled() && !tick(window, 5)->isEnabled());
        QVERIFY(find<QPushButton>(window, "ComOK")->isEnabled());
        // A click on the chosen kind keeps it chosen.
        option(window, 2, 2)->click();
        QVERIFY(option(window, 2, 2)->isChecked());

        // OK without today's mark is refused with the message.
        find<QPushButton>(window, "ComOK")->click();
        QVERIFY(window.isVisible());
        QCOMPARE(dialogs().messageTexts(),
            QStringList { "Není zadán parametr dnešní den. Doplňte jej prosím!" });
        // Marking day 3 as today moves the label text from day 1 to day 3.
        today(window, 3)->click();
        QCOMPARE(today(window, 3)->text(), QString("Dnešní den"));
        QVERIFY(today(window, 1)->text().isEmpty());
        find<QPushButton>(window, "ComOK")->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const UserRecord& r = session().store.record;
        QCOMPARE(session().store.CycleLength, 3);
        // 15 May is day 3: 1 January, 135 days before, was day ((3 - 1 - 135) mod 3) + 1 = 3.
        QCOMPARE(r.CycleStartIndex, 3);
        QCOMPARE(session().YearCycleStartIndex, 3);
        QCOMPARE(r.ShiftCycle[3], 3);
    }

    void closeBringsTheOpeningCycleBack()
    {
        // A six-day cycle. Unticking day 4 cuts it to three days at once, and the session already
        // holds the shorter length while the window is open.
        start([](UserRecord& r) {
            setShiftCycle(r, { 1, 2, 3, 4, 5, 5 });
            r.CycleStartIndex = 2;
        });
        const UserRecord before = session().store.record;
        ShiftCycleWindow window(session(), palette_, &program_->window());
        window.show();
        tick(window, 4)->click(); // days 4..6 go
        QCOMPARE(session().store.CycleLength, 3);
        QVERIFY(!tick(window, 4)->isChecked() && tick(window, 4)->isEnabled());
        QVERIFY(!tick(window, 5)->isEnabled());
        // Closing rejects the dialog and brings back the record and length held when the window
        // opened.
        find<QPushButton>(window, "ComZavriNastaveni")->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(session().store.record.ShiftCycle, before.ShiftCycle);
        QCOMPARE(session().store.CycleLength, 6);
    }

    void templateThroughTheToolbar()
    {
        start([](UserRecord& r) {
            // Twelve days with start index 10: 15 May falls at ((10 - 1 + 135) mod 12) + 1 = 1.
            setShiftCycle(r, { 1, 1, 1, 2, 2, 2, 3, 3, 3, 5, 5, 5 });
            r.CycleYear.set("2024");
            r.CycleStartIndex = 10;
        });
        const QString path = session().templatePath();
        ShiftTemplate t;
        // A seven-day template: days 1 to 5 take kinds 1 to 5, and days 6 and 7 take kind 5. Kind
        // k gets the colour 0x102030 * k.
        for (int d = 1; d <= 7; ++d)
            t.TemplateCycle[d] = int16_t(d <= 5 ? d : 5);
        for (int k = 1; k <= 5; ++k)
            t.TemplateColors[k] = 0x102030 * k;
        QVERIFY(writeFile(path, encodeShiftTemplate(t)));

        ShiftCycleWindow window(session(), palette_, &program_->window());
        window.show();
        QVERIFY(key(window, "nacti")->isEnabled() && key(window, "vymazat")->isEnabled());
        // Loading puts in the template's seven days, writes its colours into palette_ and enables
        // restore. Tick 8, just after the new last day, is free to add.
        key(window, "nacti")->trigger();
        QCOMPARE(session().store.CycleLength, 7);
        QCOMPARE(session().store.record.CycleStartIndex, 3);
        QCOMPARE(palette_[4], quint32(0x102030 * 4));
        QVERIFY(key(window, "stare")->isEnabled());
        QVERIFY(!tick(window, 8)->isChecked() && tick(window, 8)->isEnabled());
        // Day 2 has kind 2, coloured 0x102030 * 2 = 0x204060. With red in the low byte, this is
        // QColor(0x60, 0x40, 0x20); only the RGB bits are compared.
        QCOMPARE(tick(window, 2)->palette().color(QPalette::Button).rgb() & 0xFFFFFF,
            QColor(0x60, 0x40, 0x20).rgb() & 0xFFFFFF);

        // Saving over the file asks first; No leaves it as it was.
        const QByteArray old = readFile(path);
        // The answer is queued before the action that asks for it.
        dialogs().answerMessage(MessageResult::No);
        key(window, "uloz")->trigger();
        QCOMPARE(readFile(path), old);
        const DialogCall asked = dialogs().messages().last();
        QCOMPARE(asked.text, QString("Opravdu chcete přepsat stávajíci šabolonu novými daty?"));
        QCOMPARE(asked.icon, MessageIcon::Information);
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.defaultButton, MessageResult::No);
        QCOMPARE(asked.title, QString("Lomvida"));

        dialogs().answerMessage(MessageResult::Yes);
        // With Yes queued, delete removes the template file, after which load and delete are
        // disabled.
        key(window, "vymazat")->trigger();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!key(window, "nacti")->isEnabled() && !key(window, "vymazat")->isEnabled());

        // Restore brings back the twelve-day cycle the window opened with, then disables itself.
        key(window, "stare")->trigger();
        QCOMPARE(session().store.CycleLength, 12);
        QVERIFY(!key(window, "stare")->isEnabled());
    }

    void runsModallyOverItsOwner()
    {
        start([](UserRecord& r) {
            setShiftCycle(r, { 1, 2 });
            r.CycleStartIndex = 1;
        });
        ShiftCycleWindow window(session(), palette_, &program_->window());
        // inModal runs exec and calls the second lambda once the modal window is up. Its clicks
        // must end the dialog, since exec blocks until then.
        QVERIFY(inModal([&] { window.exec(); },
            [&](QWidget& modal) {
                QCOMPARE(&modal, static_cast<QWidget*>(&window));
                // Yes answers the clearing question that new asks. OK then keeps the emptied
                // cycle, leaving both length and start index at 0.
                dialogs().answerMessage(MessageResult::Yes);
                key(modal, "nove")->trigger();
                find<QPushButton>(modal, "ComOK")->click();
            }));
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(session().store.CycleLength, 0);
        QCOMPARE(session().store.record.CycleStartIndex, 0);
        QCOMPARE(dialogs().messageTexts(),
            QStringList { "Opravdu chcete vymazat stávajíci nastavení dat?" });
    }

    void vacationWindowLayout_data()
    {
        QTest::addColumn<int>("editMode");
        QTest::newRow("working-week") << 0;
        QTest::newRow("continuous-operation") << 1;
    }
    void vacationWindowLayout()
    {
        QFETCH(int, editMode);
        start([](UserRecord& r) {
            r.VacationYear = 2024;
            // Both modes store -1. In working-week mode Check6 is enabled and shows this as
            // checked. In continuous mode the box is disabled and partially checked, and OK stores
            // 0 for that mode.
            r.VacationOnFreeDays = { -1, -1 };
        });
        VacationWindow window(session(), editMode, &program_->window());
        window.show();
        QCOMPARE(window.windowTitle(), QString(" Nastavení dovolené "));
        auto* tabs = find<QTabWidget>(window, "SSTab2");
        // The first two tabs are the record's vacation year and the year after it.
        QCOMPARE(tabs->tabText(0), QString("Dovolená na rok 2024"));
        QCOMPARE(tabs->tabText(1), QString("Dovolená na rok 2025"));
        QCOMPARE(tabs->tabText(2), QString("  Nastavení funkce  "));
        auto* check6 = find<QCheckBox>(window, "Check6");
        QCOMPARE(check6->isEnabled(), editMode == 0);
        QCOMPARE(check6->checkState(), editMode == 0 ? Qt::Checked : Qt::PartiallyChecked);
        QVERIFY(!find<QPushButton>(window, "CommVymazatDovolene_1")->isEnabled());
        QCOMPARE(find<QPushButton>(window, "CommVymazat2")->toolTip(),
            QString("Vymazat celý rok dovolené"));
        // Fields 1 to 40 belong to the first year's tab and 41 to 80 to the next year's tab.
        for (int k = 1; k <= 80; ++k)
            QVERIFY(field(window, k));
        find<QPushButton>(window, "ComOK_Dovolena")->click();
        QCOMPARE(session().store.record.VacationOnFreeDays[editMode], editMode == 0 ? -1 : 0);
    }

    void typingPeriods()
    {
        // Today is 10 February 2024, so the first tab is 2024 and the next-year tab is 2025.
        start({}, QDate(2024, 2, 10));
        VacationWindow window(session(), 0, &program_->window());
        window.show();
        typeText(field(window, 1), "28.2x.");
        QCOMPARE(field(window, 1)->text(), QString("28.2.")); // the letter never arrives
        QVERIFY(!field(window, 1)->isLightRed());
        auto* weekday = find<WeekdayLabel>(window, "Label8");
        QCOMPARE(weekday->text(), QString("28.2.2024 - středa"));
        QVERIFY(!weekday->showsWeekend());
        // Without its closing point, "1.3" is not a date yet: the field turns light red and the
        // weekday display empties.
        typeText(field(window, 2), "1.3");
        QVERIFY(field(window, 2)->isLightRed());
        QVERIFY(weekday->text().isEmpty());
        QTest::keyClick(field(window, 2), '.');
        // 28 February to 1 March 2024 counts 3 days, 29 February included, with both ends in.
        QCOMPARE(find<QLabel>(window, "Label15_1")->text(), QString("3"));
        QCOMPARE(weekday->text(), QString("1.3.2024 - pátek"));

        // The next year's tab makes its dates in the next year.
        typeText(field(window, 41), "9.3.");
        // 9 March 2025 is a Sunday, so the label shows a weekend.
        QCOMPARE(weekday->text(), QString("9.3.2025 - neděle"));
        QVERIFY(weekday->showsWeekend());
        // An end of 1 March before the start of 9 March gives the swapped-period message and no
        // count.
        typeText(field(window, 42), "1.3.");
        QCOMPARE(dialogs().messageTexts(),
            QStringList { "Máte prohazen začátek a konec dovolené. Opravte jej prosím." });
        QVERIFY(find<QLabel>(window, "Label15_41")->text().isEmpty());

        // A tab change empties the display; the functions tab hides it.
        auto* tabs = find<QTabWidget>(window, "SSTab2");
        // Index 2 is the functions tab.
        tabs->setCurrentIndex(2);
        QVERIFY(weekday->text().isEmpty() && weekday->isHidden());
        tabs->setCurrentIndex(0);
        QVERIFY(!weekday->isHidden());

        // Clearing period 1 empties both its fields and its count, and disables its clear button
        // again.
        find<QPushButton>(window, "CommVymazatDovolene_1")->click();
        QVERIFY(field(window, 1)->text().isEmpty() && field(window, 2)->text().isEmpty());
        QVERIFY(find<QLabel>(window, "Label15_1")->text().isEmpty());
        QVERIFY(!find<QPushButton>(window, "CommVymazatDovolene_1")->isEnabled());
    }

    void openingOnStoredBadDataAndOk()
    {
        start([](UserRecord& r) {
            r.VacationYear = 2024;
            // Field k is kept at VacationDates[2k + 1]. Fields 1 and 2 here hold 20 May and 10
            // May, a swapped pair; fields 3 and 4 hold a valid 1 to 14 August.
            r.VacationDates[1 * 2 + 1].set("20.5.");
            r.VacationDates[2 * 2 + 1].set("10.5.");
            r.VacationDates[3 * 2 + 1].set("1.8.");
            r.VacationDates[4 * 2 + 1].set("14.8.");
        });
        VacationWindow window(session(), 1, &program_->window());
        // The swapped period is reported while the window opens, and blocks the next one.
        QCOMPARE(dialogs().messageTexts(),
            QStringList(3, "Máte prohazen začátek a konec dovolené. Opravte jej prosím."));
        window.show();
        QCOMPARE(field(window, 2)->text(), QString("10.5."));
        typeText(field(window, 2), "25.5.");
        // 20 to 25 May counts 6 days, both ends included.
        QCOMPARE(find<QLabel>(window, "Label15_1")->text(), QString("6"));
        // The later period stays outside until its fields change again.
        QVERIFY(find<QLabel>(window, "Label15_3")->text().isEmpty());
        // Retyping the unchanged end date leaves the count of period 3 empty.
        typeText(field(window, 4), "14.8.");
        QCOMPARE(find<QLabel>(window, "Label15_3")->text(), QString());
        dialogs().clear();
        find<QPushButton>(window, "ComOK_Dovolena")->click();
        // Field 3 never passed: its period is dropped with the warning.
        QCOMPARE(
            dialogs().messageTexts(), QStringList { "Uloženy budou pouze párné a platné údaje!" });
        const UserRecord& r = session().store.record;
        // Period 1 is saved with its corrected end.
        QCOMPARE(r.VacationDates[1 * 2 + 1].text(), QString("20.5."));
        QCOMPARE(r.VacationDates[2 * 2 + 1].text(), QString("25.5."));
        QVERIFY(r.VacationDates[3 * 2 + 1].isEmpty());
    }

    // Another year shown than today's changes nothing: each tab keeps its own year.
    void shownYearPlaysNoPart()
    {
        // Today is 15 May 2026, and two clicks on rokPlus make the main window show 2028.
        start({}, QDate(2026, 5, 15));
        key(program_->window(), "rokPlus")->trigger();
        key(program_->window(), "rokPlus")->trigger();
        QCOMPARE(session().shownYear(), 2028);
        VacationWindow window(session(), 0, &program_->window());
        window.show();
        auto* weekday = find<WeekdayLabel>(window, "Label8");
        typeText(field(window, 1), "14.7.");
        // The tabs still give 2026 and 2027, whatever year the main window shows.
        QCOMPARE(weekday->text(), QString("14.7.2026 - úterý"));
        typeText(field(window, 41), "14.7.");
        QCOMPARE(weekday->text(), QString("14.7.2027 - středa"));
        // February of 2027, not of the shown leap year 2028.
        typeText(field(window, 43), "28.2.");
        typeText(field(window, 44), "1.3.");
        // 28 February to 1 March 2027 counts 2 days; in 2028 the same dates would count 3.
        QCOMPARE(find<QLabel>(window, "Label15_43")->text(), QString("2"));
        QVERIFY(dialogs().messageTexts().isEmpty());
    }

    void deletingTheNextYearAsks()
    {
        start([](UserRecord& r) {
            r.VacationYear = 2023;
            r.VacationDates[41 * 2].set("1.6.");
            r.VacationDates[42 * 2].set("2.6.");
        });
        // The roll-over brought 2023's next year into 2024; this year has nothing left after.
        VacationWindow window(session(), 0, &program_->window());
        window.show();
        // No is given to the question about 2025 and Yes to the one about 2024, which empties the
        // first tab's fields.
        dialogs().answerMessage(MessageResult::No);
        find<QPushButton>(window, "CommVymazat2")->click();
        const DialogCall asked = dialogs().messages().last();
        // The question names the year of the tab being cleared.
        QCOMPARE(asked.text, QString("Opravdu chcete vymazat celý rok 2025 ?"));
        QCOMPARE(asked.icon, MessageIcon::Exclamation);
        QCOMPARE(asked.defaultButton, MessageResult::No);
        dialogs().answerMessage(MessageResult::Yes);
        find<QPushButton>(window, "CommVymazat1")->click();
        QCOMPARE(
            dialogs().messages().last().text, QString("Opravdu chcete vymazat celý rok 2024 ?"));
        QVERIFY(field(window, 1)->text().isEmpty());
    }
};

QTEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"
