/*
 * Drives the settings window's appointment panels, the shift cycle editor and the vacation editor
 * through clicks, typing and scripted dialog answers, then checks the fields, the messages and the
 * user record. Program wraps a started RunningProgram with one user whose record a test can edit
 * first. open() builds the settings window in a given edit mode, and find() looks in the two
 * panels before the rest of the window. Dialog answers must be queued before the click that raises
 * the dialog. Regular and vacation dates sit at entry × 2 + column, where column 0 belongs to the
 * working-week tab and column 1 to the continuous-operation tab.
 */
#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/ControlLock.h"
#include "ui/common/DayMonthField.h"
#include "ui/common/WeekdayLabel.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/TwoRowTabs.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

namespace {
// A program with the user "Jana" shown on 15 May 2024, and its settings window.
struct Program {
    explicit Program(const std::function<void(UserRecord&)>& edit = {})
    {
        // The edit is applied to the stored record before start, so the program loads the edited
        // user.
        p.writeUser(QStringLiteral("Jana"), edit);
        p.start();
        // Clearing the dialog log means only messages raised by the test itself are compared.
        p.test.dialogs.clear();
    }
    SettingsWindow& open(int editMode = 0)
    {
        // The edit mode is set on the session before the window is built from it.
        p.session().EditMode = editMode;
        window
            = std::make_unique<SettingsWindow>(p.session(), lomvidaSettingsEditors(), &p.window());
        window->show();
        return *window;
    }
    // The panels' controls first: other panels of the window reuse some names.
    template <typename T> T* find(const QString& name)
    {
        T* widget = nullptr;
        for (QWidget* panel :
            { (QWidget*)window->regularPanel(), (QWidget*)window->irregularPanel() }) {
            if (!widget && panel)
                widget = panel->findChild<T*>(name);
        }
        if (!widget)
            widget = window->findChild<T*>(name);
        // Warns with the missing name and returns null.
        if (!widget)
            qWarning("no %s", qPrintable(name));
        return widget;
    }
    void click(const QString& name) { find<QAbstractButton>(name)->click(); }
    void type(const QString& name, const QString& text) { typeText(find<QWidget>(name), text); }
    void tab(int index)
    {
        TwoRowTabs* tabs = window->tabs();
        // Clicks the centre of the tab's rectangle, as a user would.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    UserRecord& record() { return p.session().store.record; }
    ScriptedDialogs& dialogs() { return p.test.dialogs; }

    RunningProgram p;
    std::unique_ptr<SettingsWindow> window;
};
}

class TestAppointmentPanels : public QObject {
    Q_OBJECT
private slots:
    void regularPanel()
    {
        Program t([](UserRecord& r) {
            // The June date is in the working-week column and the September date in the
            // continuous-operation column, so each tab below sees only its own date.
            r.RegularDates[6 * 2 + 0].set("12.6.2023");
            r.RegularDates[9 * 2 + 1].set("3.9.2023");
        });
        SettingsWindow& w = t.open(0);
        t.tab(4);
        t.click("ComTerminy");
        QWidget* panel = w.regularPanel();
        // Opening the panel locks the settings window and already marks the settings as changed.
        QVERIFY(panel->isVisible() && w.lock().isLocked());
        QVERIFY(w.model().SettingsChanged);
        QCOMPARE(t.find<DayMonthField>("Text3_6")->text(), QString("12"));
        // Each month's range follows the shown year: February 2024 has 29 days and April has 30.
        QCOMPARE(t.find<QLabel>("Label11_2")->text(), QString("( 1 - 29 )"));
        QCOMPARE(t.find<QLabel>("Label11_4")->text(), QString("( 1 - 30 )"));
        QVERIFY(t.find<QCheckBox>("Check20")->isEnabled());

        // An invalid day raises one exclamation message and empties the field.
        t.type("Text3_4", "31x");
        QCOMPARE(t.dialogs().messageTexts(),
            QStringList { "Datum nemá korektní tvar, napište jej znovu, prosím" });
        QCOMPARE(t.dialogs().messages().first().icon, MessageIcon::Exclamation);
        QVERIFY(t.find<DayMonthField>("Text3_4")->text().isEmpty());
        // Day 16 in March becomes 16 March 2024, a Saturday, so the label is flagged as a weekend.
        t.type("Text3_3", "16");
        QCOMPARE(t.find<WeekdayLabel>("Label8")->text(), QString(" 16. 3. 2024 -  sobota"));
        QVERIFY(t.find<WeekdayLabel>("Label8")->showsWeekend());

        t.dialogs().clear();
        // The Yes answer goes to the question about the incomplete year, which saves the dates
        // anyway, closes the panel and unlocks the window.
        t.dialogs().answerMessage(MessageResult::Yes);
        t.click("ComOK_Termin");
        QCOMPARE(t.dialogs().messageTexts(),
            QStringList {
                "Není zadáno včech 12 položek v roce. Chcete termíny uložit v této podobě?" });
        QVERIFY(!panel->isVisible() && !w.lock().isLocked());
        QCOMPARE(t.record().RegularDates[3 * 2].text(), QString("16.3.2024"));
        // The stored 2023 June date is written back with the shown year, 2024.
        QCOMPARE(t.record().RegularDates[6 * 2].text(), QString("12.6.2024"));

        // From the other tab the panel shows the continuous-operation calendar's days.
        t.tab(5);
        t.click("CommNepretrzitaTerniny");
        QVERIFY(t.find<DayMonthField>("Text3_6")->text().isEmpty());
        QCOMPARE(t.find<DayMonthField>("Text3_9")->text(), QString("3"));
        // Emptying the last day unticks both boxes in the record at once.
        t.find<QCheckBox>("Check21")->click();
        QCOMPARE(t.record().RemindRegularDate[1], 0);
        t.find<QCheckBox>("Check21")->click();
        QCOMPARE(t.record().RemindRegularDate[1], -1);
        t.type("Text3_9", "");
        QVERIFY(!t.find<QCheckBox>("Check21")->isEnabled());
        // Clearing the last date disables the reminder box and sets its record value back to 0,
        // where -1 meant ticked.
        QCOMPARE(t.record().RemindRegularDate[1], 0);
        t.click("ComZrusit_Termin");
        QVERIFY(!panel->isVisible());
        // Cancelling leaves the record's 2023 date as it was.
        QCOMPARE(t.record().RegularDates[9 * 2 + 1].text(), QString("3.9.2023"));
    }

    void irregularPanel()
    {
        Program t([](UserRecord& r) {
            // IrregularDates sit at slot × 2 + set. Set 1 has no name, so its panel shows the
            // default "Příklad #2" and the default colour 0x80C0FF.
            r.IrregularSetNames[0].set("Školení");
            r.IrregularDates[4 * 2 + 0].set("1.5.");
            r.IrregularDates[1 * 2 + 1].set("24.12.");
        });
        SettingsWindow& w = t.open(0);
        t.tab(4);
        // Unlike the regular panel, opening this one does not mark the settings as changed.
        QVERIFY(!w.model().SettingsChanged);
        t.click("ComNepravidelny_1");
        QWidget* panel = w.irregularPanel();
        QVERIFY(panel->isVisible());
        QVERIFY(!w.model().SettingsChanged);
        QCOMPARE(t.find<DayMonthField>("Text4_1")->text(), QString("24.12."));
        QCOMPARE(t.find<DayMonthField>("Text6")->text(), QString("Příklad #2"));
        QCOMPARE(t.find<ColorSwatch>("Label30")->color(), 0x80C0FFu);
        QCOMPARE(t.find<ColorSwatch>("Label30")->text(), QString("Příklad #2"));
        QVERIFY(t.find<QPushButton>("ComOKNepravidelne")->isEnabled());

        // The incomplete "1.5" only turns the field light red. The final dot completes "1.5.",
        // which set 0 already holds, so the field is emptied with a message.
        t.type("Text4_2", "1.5");
        QVERIFY(t.find<DayMonthField>("Text4_2")->isLightRed());
        QTest::keyClick(t.find<QWidget>("Text4_2"), '.');
        QCOMPARE(t.dialogs().messageTexts(),
            QStringList { "Tento termím byl již jednou zapsán v: Školení        \n"
                          "Nelze použít dvakrát stéjné datum." });
        QVERIFY(t.find<DayMonthField>("Text4_2")->text().isEmpty());
        t.type("Text4_2", "3.1.");
        QVERIFY(!t.find<DayMonthField>("Text4_2")->isLightRed());
        // 3 January 2024 is a Wednesday.
        QCOMPARE(t.find<WeekdayLabel>("Label23")->text(), QString("3.1.2024 - středa"));
        t.click("CommVymazatData_1");
        QVERIFY(t.find<DayMonthField>("Text4_1")->text().isEmpty());

        t.dialogs().clear();
        t.dialogs().answerColor(0xFF80FF); // set 0's colour
        // The colour already used by set 0 is refused with a critical message, and the swatch
        // keeps its colour.
        t.click("ComNepravBarva");
        QCOMPARE(t.dialogs().messages().last().icon, MessageIcon::Critical);
        QCOMPARE(t.find<ColorSwatch>("Label30")->color(), 0x80C0FFu);
        t.dialogs().answerColor(0x00AA00);
        t.click("ComNepravBarva");
        QCOMPARE(t.find<ColorSwatch>("Label30")->color(), 0x00AA00u);

        t.type("Text6", "Lékař");
        QCOMPARE(t.find<ColorSwatch>("Label30")->text(), QString("Lékař"));
        t.click("ComOKNepravidelne");
        QVERIFY(!panel->isVisible());
        QVERIFY(w.model().SettingsChanged);
        // Only the settings window's OK writes the record.
        QCOMPARE(t.record().IrregularDates[1 * 2 + 1].text(), QString("24.12."));
        t.click("ComOK");
        QVERIFY(t.record().IrregularDates[1 * 2 + 1].isEmpty());
        // After OK the cleared slot 1 is empty, and the new date, name and colour of set 1 are
        // both in the record and on disk.
        QCOMPARE(t.record().IrregularDates[2 * 2 + 1].text(), QString("3.1."));
        QCOMPARE(t.record().IrregularSetNames[1].text(), QString("Lékař"));
        QCOMPARE(t.record().IrregularColors[1], 0x00AA00);
        QCOMPARE(t.p.readUser("Jana").IrregularSetNames[1].text(), QString("Lékař"));
    }

    void irregularOkStartsDisabledAndCloseKeepsTheDates()
    {
        Program t;
        SettingsWindow& w = t.open(0);
        t.tab(4);
        t.click("ComNepravidelny_0");
        // A set with no dates starts with OK disabled, and typing a date enables it.
        QVERIFY(!t.find<QPushButton>("ComOKNepravidelne")->isEnabled());
        t.type("Text4_5", "7.7.");
        QVERIFY(t.find<QPushButton>("ComOKNepravidelne")->isEnabled());
        t.type("Text6", "Jiný");
        t.click("ComZavriNepravidelne");
        // Closing keeps the typed date in the model's edit copy but not the typed name, which is
        // back to "Příklad #1" when the panel reopens.
        QCOMPARE(w.model().IrregularDatesEdit[0][5], QString("7.7."));
        QCOMPARE(w.model().IrregularSetNamesEdit[0], QString("Příklad #1"));
        t.click("ComNepravidelny_0");
        QCOMPARE(t.find<DayMonthField>("Text6")->text(), QString("Příklad #1"));
    }

    void emptiedCycleFallsBackToTheWorkingWeekCalendar()
    {
        // The user starts in the shift view with a two-day cycle.
        Program t([](UserRecord& r) {
            r.LastViewMode = 1;
            r.ShiftCycle[1] = 1;
            r.ShiftCycle[2] = 5;
            r.CycleYear.set("2024");
            r.CycleStartIndex = 1;
        });
        QCOMPARE(t.p.session().ViewMode, 1);
        // The cycle editor: "nove", Yes, OK; then the settings window's OK.
        QVERIFY(inModal([&] { t.p.action("setup")->trigger(); },
            [&](QWidget& settings) {
                auto* tabs = settings.findChild<TwoRowTabs*>();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
                QVERIFY(inModal([&] { settings.findChild<QAbstractButton*>("ComSmeny")->click(); },
                    [&](QWidget& editor) {
                        // The Yes answer goes to the question that "nove" asks before it empties
                        // the cycle.
                        t.dialogs().answerMessage(MessageResult::Yes);
                        editor.findChild<QAction*>("nove")->trigger();
                        editor.findChild<QAbstractButton*>("ComOK")->click();
                    }));
                settings.findChild<QAbstractButton*>("ComOK")->click();
            }));
        // An emptied cycle has length 0 and start index 0. The view falls back to the working-week
        // calendar (mode 0), and the stored cycle is cleared.
        QCOMPARE(t.p.session().store.CycleLength, 0);
        QCOMPARE(t.record().CycleStartIndex, 0);
        QCOMPARE(t.p.session().ViewMode, 0);
        QCOMPARE(t.p.readUser("Jana").ShiftCycle[1], 0);
    }

    void vacationEditorFromBothTabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("working-week") << 4 << "ComDovolena";
        QTest::newRow("continuous-operation") << 5 << "CommNepretrzitaDovolena";
    }
    void vacationEditorFromBothTabs()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        Program t;
        SettingsWindow& w = t.open(0);
        t.tab(tab);
        QVERIFY(inModal([&] { t.click(button); },
            [&](QWidget& editor) {
                QCOMPARE(editor.objectName(), QString("Form9"));
                typeText(editor.findChild<QWidget*>("Text4_1"), "2.2.");
                typeText(editor.findChild<QWidget*>("Text4_2"), "4.2.");
                editor.findChild<QAbstractButton*>("ComOK_Dovolena")->click();
            }));
        // mode is 0 for tab 4 and 1 for tab 5. The first vacation's start date lands in
        // VacationDates[2 + mode], and the other column stays empty.
        const int mode = tab - 4;
        QCOMPARE(t.record().VacationDates[1 * 2 + mode].text(), QString("2.2."));
        QVERIFY(t.record().VacationDates[1 * 2 + (1 - mode)].isEmpty());
        QVERIFY(w.model().SettingsChanged);
    }
};

QTEST_MAIN(TestAppointmentPanels)
#include "tst_appointmentpanels.moc"
