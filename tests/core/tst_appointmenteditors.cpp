/*
 * Tests two appointment editors without any window: a regular one holding one day per month for
 * two edit modes, and an irregular one holding fields 1 to 20 in each of two named, coloured sets.
 * Before each test, init() resets the shared user record, the scripted prompts and the irregular
 * working copies. Each test then builds a fresh editor through regular() or irregular(), types
 * with setText, and checks field texts and states, what was written back to the record or working
 * copies, and the exact list of prompts asked. Answers must be queued with answer() before the
 * action that asks.
 */
#include "core/IrregularAppointmentEditor.h"
#include "core/RegularAppointmentEditor.h"
#include "support/ScriptedPrompts.h"

#include <QtTest>

namespace {
// This variant ends with a blank and is the one expected for "0" and a lone point. The variant
// without the blank is expected for days past the month's end.
const QString dayRefusedBlank
    = QStringLiteral("Datum nemá korektní tvar, napište jej znovu, prosím. ");
const QString dayRefused = QStringLiteral("Datum nemá korektní tvar, napište jej znovu, prosím");
// Asked as a question when only some of the twelve months hold a day.
const QString partialYear
    = QStringLiteral("Není zadáno včech 12 položek v roce. Chcete termíny uložit v této podobě?");
// Shown with the Critical icon for irregular texts that are complete but name no real date, such
// as 31.4.
const QString badDate = QStringLiteral("Datum nemá korektní tvar. Opravte jej prosím.");
// Shown for a duplicate within the edited set; a duplicate in the other set gets a message built
// inline in duplicatesWithinAndAcrossSets.
const QString twiceInSet
    = QStringLiteral("Tento termím byl již jednou zapsán. Opravte jej prosím.");
// The long form follows pickColor; the short form below follows reset.
const QString colorTwiceLong
    = QStringLiteral("Nelze použít dvakrát stéjnou barvu pro označení dnů "
                     "NEPRAVIDELNÝCH TERMÍNŮ. Vyberte si jinou barvu z palety.");
const QString colorTwiceShort = QStringLiteral(
    "Nelze použít dvakrát stéjnou barvu pro označení dnů. Vyberte si jinou barvu z palety.");
const QString noName
    = QStringLiteral("Není zadáno pojmenování pro tyto termíny. Opravte jej prosím.");
}

// The tests read record_, dates_, colors_, names_ and settingsChanged_ after each action to see
// what the editors wrote back, so these members must outlive the editors built from them.
class TestAppointmentEditors : public QObject {
    Q_OBJECT

    UserRecord record_;
    // Each editor gets prompts_.asker(); tests compare prompts_.asked and queue answers through
    // it.
    ScriptedPrompts prompts_;
    std::unique_ptr<RegularAppointmentEditor> regular_;

    // The irregular working copies of the settings window.
    std::array<std::array<QString, 21>, 2> dates_;
    std::array<quint32, 2> colors_ {};
    std::array<QString, 2> names_;
    int editedSet_ = 0;
    bool settingsChanged_ = false;
    std::unique_ptr<IrregularAppointmentEditor> irregular_;

    // shownYear 0 means today's year. Days are checked against today's year but weekdays are shown
    // for the shown year: regular(0, 15 May 2024, 2025) accepts 29 February yet shows no weekday
    // for it.
    RegularAppointmentEditor& regular(
        int editMode = 0, QDate today = QDate(2024, 5, 15), int shownYear = 0)
    {
        regular_ = std::make_unique<RegularAppointmentEditor>(RegularAppointmentEditor::Context {
            record_, shownYear != 0 ? shownYear : today.year(), today, prompts_.asker() });
        // Fills the fields from the record for the given edit mode; filling asks nothing and
        // changes no switch of the record.
        regular_->NactiTerminy(editMode);
        return *regular_;
    }

    // Today is fixed at 15 May 2024; open(set) fills the fields from dates_[set], trimming stored
    // blanks ("9.9.  " shows as "9.9.").
    IrregularAppointmentEditor& irregular(int set, int shownYear = 2024)
    {
        irregular_ = std::make_unique<IrregularAppointmentEditor>(
            IrregularAppointmentEditor::Context { record_, dates_, colors_, names_, editedSet_,
                settingsChanged_, shownYear, QDate(2024, 5, 15), prompts_.asker() });
        irregular_->open(set);
        return *irregular_;
    }

private slots:
    void init()
    {
        record_ = UserRecord();
        // The defaults include the set names the record stores, which the duplicate tests
        // overwrite.
        ApplyNewUserDefaults(record_, 2024);
        record_.Initialized = -1;
        // A fresh object so asked is empty and no answer is left over from a previous test.
        prompts_ = ScriptedPrompts();
        dates_ = {};
        // Two distinct colours; colourClash picks set 0's 0xFF80FF while editing set 1.
        colors_ = { 0xFF80FF, 0x80C0FF };
        names_ = { "Příklad #1", "Příklad #2" };
        editedSet_ = 0;
        settingsChanged_ = false;
    }

    // --- regular appointments ---

    void dayLimits_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("message"); // empty: accepted
        // February rows use these years to show that the limit follows today's year: 29 passes
        // with 2024 and is refused with 2023.
        const QDate leap(2024, 5, 15), common(2023, 5, 15);
        QTest::newRow("31 in January") << 1 << "31" << common << QString();
        QTest::newRow("31 in April") << 4 << "31" << common << dayRefused;
        QTest::newRow("30 in April") << 4 << "30" << common << QString();
        QTest::newRow("30 in February") << 2 << "30" << leap << dayRefused;
        QTest::newRow("29 in February, leap year") << 2 << "29" << leap << QString();
        QTest::newRow("29 in February, common year") << 2 << "29" << common << dayRefused;
        QTest::newRow("0") << 7 << "0" << common << dayRefusedBlank;
        QTest::newRow("a lone point") << 7 << "." << common << dayRefusedBlank;
        // The text is kept as typed, "05", not rewritten to "5".
        QTest::newRow("leading zero") << 7 << "05" << common << QString();
    }
    void dayLimits()
    {
        QFETCH(int, month);
        QFETCH(QString, day);
        QFETCH(QDate, today);
        QFETCH(QString, message);
        RegularAppointmentEditor& e = regular(0, today);
        // February's hint follows today's year: 2024 gives "( 1 - 29 )", 2023 gives "( 1 - 28 )".
        QCOMPARE(
            e.rangeHint(2), QString("( 1 - %1 )").arg(QDate::isLeapYear(today.year()) ? 29 : 28));
        e.setText(month, day);
        if (message.isEmpty()) {
            QVERIFY(prompts_.asked.isEmpty());
            QCOMPARE(e.text(month), day);
            QVERIFY(!e.weekday().isEmpty());
        } else {
            // A refusal asks exactly one Exclamation message and empties the field. No other month
            // holds a day here, so the check boxes end up disabled.
            QCOMPARE(prompts_.asked,
                (QList<EditorPrompt> { editorMessage(message, EditorPrompt::Icon::Exclamation) }));
            QVERIFY(e.text(month).isEmpty());
            QVERIFY(e.weekday().isEmpty());
            QVERIFY(!e.checksEnabled());
        }
    }

    void rangeHints()
    {
        RegularAppointmentEditor& e = regular();
        QCOMPARE(e.rangeHint(1), QString("( 1 - 31 )"));
        QCOMPARE(e.rangeHint(11), QString("( 1 - 30 )"));
        QCOMPARE(RegularAppointmentEditor::monthName(7), QString("Červenec"));
    }

    void weekdayDisplay()
    {
        // Today lies in a leap year, the shown year is a common one.
        RegularAppointmentEditor& e = regular(0, QDate(2024, 5, 15), 2025);
        // 3 May 2025 is a Saturday, so weekend() is true; the day and month are padded to two
        // characters.
        e.setText(5, "3");
        QCOMPARE(e.weekday().text, QString(" 3. 5. 2025 -  sobota"));
        QVERIFY(e.weekday().weekend());
        e.setText(6, "2");
        QCOMPARE(e.weekday().text, QString(" 2. 6. 2025 -  pondělí"));
        QVERIFY(!e.weekday().weekend());
        // 29 February is accepted by today's year but missing in the shown one.
        e.setText(2, "29");
        QVERIFY(prompts_.asked.isEmpty());
        QVERIFY(e.weekday().isEmpty());
    }

    void partialYearQuestion()
    {
        // Mode 1 edits the second entry of each month, at index month * 2 + 1; for March that is
        // 7.
        RegularAppointmentEditor& e = regular(1);
        e.setText(3, "15");
        e.setText(5, "1");
        // The question's third argument false means No is preselected; answering No leaves the
        // record unwritten and OK enabled.
        prompts_.answer(false);
        QVERIFY(!e.ComOK_Termin());
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> {
                editorQuestion(partialYear, EditorPrompt::Icon::Exclamation, false) }));
        QVERIFY(record_.RegularDates[3 * 2 + 1].isEmpty());
        QVERIFY(e.okEnabled());

        // Saving with Yes writes all twelve fields, so July, empty in the editor, clears this
        // entry.
        record_.RegularDates[7 * 2 + 1].set("7.7.2023"); // a month emptied in the panel
        prompts_.answer(true);
        QVERIFY(e.ComOK_Termin());
        // The saved text appends today's year to the typed day and month.
        QCOMPARE(record_.RegularDates[3 * 2 + 1].text(), QString("15.3.2024"));
        QCOMPARE(record_.RegularDates[5 * 2 + 1].text(), QString("1.5.2024"));
        QVERIFY(record_.RegularDates[7 * 2 + 1].isEmpty());
        QVERIFY(record_.RegularDates[3 * 2 + 0].isEmpty()); // the other calendar untouched
        // After a save, OK is disabled and Nove is enabled.
        QVERIFY(!e.okEnabled() && e.noveEnabled());
    }

    void allTwelveNeedNoQuestionAndCarryTodaysYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::newRow("31 December") << QDate(2024, 12, 31);
        QTest::newRow("2 January") << QDate(2025, 1, 2);
    }
    void allTwelveNeedNoQuestionAndCarryTodaysYear()
    {
        QFETCH(QDate, today);
        // Both dates are chosen near a year's end: the saved year is today's in either case, so on
        // 2 January 2025 February's "05" is saved as "5.2.2025".
        RegularAppointmentEditor& e = regular(0, today);
        for (int m = 1; m <= 12; ++m)
            e.setText(m, m == 2 ? "05" : "28");
        QVERIFY(e.ComOK_Termin());
        QVERIFY(prompts_.asked.isEmpty());
        QCOMPARE(record_.RegularDates[2 * 2].text(), QString("5.2.%1").arg(today.year()));
        QCOMPARE(record_.RegularDates[12 * 2].text(), QString("28.12.%1").arg(today.year()));
    }

    void checkBoxesFollowTheFields()
    {
        // Index 0 holds mode 0's switches; check20 follows ShowRegularDate and check21 follows
        // RemindRegularDate, -1 meaning ticked.
        record_.ShowRegularDate = { -1, 0 };
        record_.RemindRegularDate = { -1, -1 };
        record_.RegularDates[4 * 2].set("9.4.2023");
        RegularAppointmentEditor& e = regular(0);
        // The field shows only the stored day, not the month or the year.
        QCOMPARE(e.text(4), QString("9"));
        QVERIFY(e.checksEnabled() && e.check20() && e.check21());

        // Emptying the last filled day unticks both, in the record at once.
        e.setText(4, "");
        QVERIFY(!e.checksEnabled() && !e.check20() && !e.check21());
        QCOMPARE(record_.ShowRegularDate[0], 0);
        QCOMPARE(record_.RemindRegularDate[0], 0);
        // Mode 1's switch is left as it was.
        QCOMPARE(record_.RemindRegularDate[1], -1);
        // A day anywhere enables them again without ticking them.
        e.setText(8, "1");
        QVERIFY(e.checksEnabled() && !e.check20() && !e.check21());
        e.setCheck21(true);
        QCOMPARE(record_.RemindRegularDate[0], -1);
        e.setCheck20(true);
        QCOMPARE(record_.ShowRegularDate[0], -1);
    }

    void fillingFollowsTheEditModeOfTheMoment()
    {
        record_.RegularDates[6 * 2 + 0].set("12.6.2024");
        record_.RegularDates[9 * 2 + 1].set("3.9.2024");
        record_.RemindRegularDate = { -1, -1 };
        RegularAppointmentEditor& e = regular(0);
        QCOMPARE(e.text(6), QString("12"));
        // Switching to mode 1 refills from the second entries: month 6 holds a day only in mode 0,
        // month 9 only in mode 1.
        e.NactiTerminy(1);
        QVERIFY(e.text(6).isEmpty());
        QCOMPARE(e.text(9), QString("3"));
        // Filling is no typing: nothing is asked and no switch of the record changes.
        QVERIFY(prompts_.asked.isEmpty());
        QCOMPARE(record_.RemindRegularDate, (std::array<int16_t, 2> { -1, -1 }));
    }

    void noveEmptiesAllTwelve()
    {
        for (int m = 1; m <= 12; ++m)
            record_.RegularDates[m * 2].set(QString("%1.%2.2024").arg(m).arg(m));
        record_.ShowRegularDate[0] = -1;
        RegularAppointmentEditor& e = regular(0);
        e.ComNove_Termin();
        for (int m = 1; m <= 12; ++m)
            QVERIFY(e.text(m).isEmpty());
        QVERIFY(!e.checksEnabled() && !e.check20());
        QVERIFY(e.weekday().isEmpty());
        QVERIFY(e.ComOK_Termin()); // all empty: no question
        QVERIFY(prompts_.asked.isEmpty());
        for (int m = 1; m <= 12; ++m)
            QVERIFY(record_.RegularDates[m * 2].isEmpty());
    }

    // --- irregular appointments ---

    void irregularFieldStates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lightRed");
        QTest::addColumn<QString>("kept"); // what reaches the working copy
        QTest::addColumn<bool>("okEnabled");
        // kept is trimmed text; "01.05." and "1.5." are different texts, and a text needs its
        // final point and no year.
        QTest::newRow("1.5. is taken") << "1.5." << false << "1.5." << true;
        QTest::newRow("01.05. is another entry") << "01.05." << false << "01.05." << true;
        QTest::newRow("blanks around") << " 2.5. " << false << "2.5." << true;
        QTest::newRow("1.5 without point") << "1.5" << true << "" << false;
        QTest::newRow("emptied") << "" << true << "" << false;
        QTest::newRow("too long") << "1.5.2024" << true << "" << false;
        // A refused text stays in its field, so OK stays enabled, but it does not reach the
        // working copy.
        QTest::newRow("31.4. refused") << "31.4." << true << "" << true;
        // Its month is read from the leading digits: it would never mark 1 May.
        QTest::newRow("1. 5. refused") << "1. 5." << true << "" << true;
    }
    void irregularFieldStates()
    {
        QFETCH(QString, text);
        QFETCH(bool, lightRed);
        QFETCH(QString, kept);
        QFETCH(bool, okEnabled);
        dates_[0][1] = "9.9.  ";
        IrregularAppointmentEditor& e = irregular(0);
        QCOMPARE(e.text(1), QString("9.9."));
        QVERIFY(e.okEnabled()); // the fill left a complete text
        // A fresh editor over all-empty fields starts with OK disabled.
        irregular_.reset();
        dates_[0][1].clear();
        IrregularAppointmentEditor& fresh = irregular(0);
        QVERIFY(!fresh.okEnabled());
        // Typing "x" first makes the "emptied" row a real change by the user, which turns the
        // field light red; fields that open empty are white.
        fresh.setText(3, "x");
        fresh.setText(3, text);
        QCOMPARE(fresh.lightRed(3), lightRed);
        // The clear button follows whether the field holds any text, refused text included.
        QCOMPARE(fresh.clearEnabled(3), !text.isEmpty());
        QCOMPARE(dates_[0][3], kept);
        QCOMPARE(fresh.okEnabled(), okEnabled);
        if (text == "31.4." || text == "1. 5.") {
            QCOMPARE(prompts_.asked,
                (QList<EditorPrompt> { editorMessage(badDate, EditorPrompt::Icon::Critical) }));
        } else {
            QVERIFY(prompts_.asked.isEmpty());
        }
    }

    void duplicatesWithinAndAcrossSets()
    {
        record_.IrregularSetNames[0].set("Školení");
        dates_[0][4] = "1.5.  ";
        dates_[1][2] = "24.12.";
        IrregularAppointmentEditor& e = irregular(1);
        // Slot 2 of this set already holds "24.12.": the message uses the Information icon, slot 5
        // is emptied and marked, and slot 2 keeps its text.
        e.setText(5, "24.12.");
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> { editorMessage(twiceInSet, EditorPrompt::Icon::Information) }));
        QVERIFY(e.text(5).isEmpty());
        QVERIFY(e.lightRed(5));
        QCOMPARE(dates_[1][2], QString("24.12."));

        prompts_.clear();
        // Set 0's "1.5.  " still matches after trimming. The message names the set from
        // record_.IrregularSetNames, not from names_, padded to 15 characters: "Školení" plus
        // eight blanks.
        e.setText(6, "1.5.");
        // The other set's stored name, as a 15-character field.
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> {
                editorMessage(QString("Tento termím byl již jednou zapsán v: Školení        \n"
                                      "Nelze použít dvakrát stéjné datum."),
                    EditorPrompt::Icon::Exclamation) }));
        QVERIFY(e.text(6).isEmpty() && e.lightRed(6) && dates_[1][6].isEmpty());

        prompts_.clear();
        e.setText(6, "01.05."); // texts are compared as texts
        QVERIFY(prompts_.asked.isEmpty());
        QCOMPARE(dates_[1][6], QString("01.05."));
        // The weekday uses the typed text and the shown year; 1 May 2024 is a Wednesday.
        QCOMPARE(e.weekday().text, QString("01.05.2024 - středa"));
    }

    void duplicateStoredInTheSetIsReportedOnOpening()
    {
        dates_[0][1] = "3.3.";
        dates_[0][2] = "3.3.";
        IrregularAppointmentEditor& e = irregular(0);
        // Slot 2 still holds its stored text while slot 1 is checked: one of the two stays.
        QCOMPARE(prompts_.texts(), QStringList { twiceInSet });
        QVERIFY(e.text(1).isEmpty() && e.lightRed(1));
        QCOMPARE(e.text(2), QString("3.3."));
        QVERIFY(dates_[0][1].isEmpty());
        QCOMPARE(dates_[0][2], QString("3.3."));
    }

    void okDropsWhatIsNotADate()
    {
        IrregularAppointmentEditor& e = irregular(0);
        e.setText(1, "1.5"); // light red, never in the working copy
        e.setText(2, "31.4.");
        e.setText(3, "2.5.");
        prompts_.clear();
        // The question's third argument true means Yes is preselected; the queued No keeps the
        // text and points focus at field 2.
        prompts_.answer(false);
        IrregularAppointmentEditor::Outcome out = e.accept();
        QVERIFY(!out.closed);
        QCOMPARE(out.focus, 2);
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> {
                editorQuestion("Zadané datum: 31.4. nemá korektní tvar, chcete jej odstranit?",
                    EditorPrompt::Icon::Exclamation, true) }));
        QCOMPARE(e.text(2), QString("31.4."));
        QVERIFY(!settingsChanged_);

        e.setName("Lékař");
        prompts_.clear();
        // No answer is queued this time.
        out = e.accept(); // the preselected Yes removes it
        QVERIFY(out.closed);
        // Only 31.4. is asked about; slot 1's incomplete "1.5" never reached the working copy, so
        // it is dropped silently.
        QCOMPARE(prompts_.asked.size(), 1);
        QVERIFY(e.text(2).isEmpty() && !e.lightRed(2));
        QCOMPARE(names_[0], QString("Lékař"));
        QVERIFY(settingsChanged_);
        QCOMPARE(dates_[0][1], QString());
        QCOMPARE(dates_[0][3], QString("2.5."));
    }

    void emptyNameBlocksOk()
    {
        IrregularAppointmentEditor& e = irregular(1);
        QCOMPARE(e.name(), QString("Příklad #2"));
        // A name of blanks only counts as missing: accept refuses with focus 0 and names_ keeps
        // the old name.
        e.setName("   ");
        const IrregularAppointmentEditor::Outcome out = e.accept();
        QVERIFY(!out.closed);
        QCOMPARE(out.focus, 0);
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> { editorMessage(noName, EditorPrompt::Icon::Information) }));
        QCOMPARE(names_[1], QString("Příklad #2"));
    }

    void colourClash()
    {
        IrregularAppointmentEditor& e = irregular(1);
        e.pickColor(0xFF80FF); // set 0's colour
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> { editorMessage(colorTwiceLong, EditorPrompt::Icon::Critical) }));
        QCOMPARE(colors_[1], 0x80C0FFu);
        prompts_.clear();
        // 0 is taken as a cancelled pick, so nothing is asked and the colour stays.
        e.pickColor(0); // cancelled
        QVERIFY(prompts_.asked.isEmpty());
        QCOMPARE(colors_[1], 0x80C0FFu);
        e.pickColor(0x123456);
        QCOMPARE(e.color(), 0x123456u);
        QVERIFY(prompts_.asked.isEmpty());
    }

    void resetRefusesTheOtherSetsColour()
    {
        // Set 0 now holds 0x80C0FF, the colour that reset restores for set 1.
        colors_ = { 0x80C0FF, 0x00AA00 };
        dates_[1][7] = "8.8.";
        IrregularAppointmentEditor& e = irregular(1);
        e.setName("Moje");
        // Reset restores the default name and empties the fields and working copy, marking the
        // settings changed. It refuses the default colour because set 0 holds it, and keeps
        // 0x00AA00.
        e.reset();
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> { editorMessage(colorTwiceShort, EditorPrompt::Icon::Critical) }));
        QCOMPARE(colors_[1], 0x00AA00u);
        QCOMPARE(e.name(), QString("Příklad #2"));
        QVERIFY(e.text(7).isEmpty() && !e.lightRed(7) && dates_[1][7].isEmpty());
        QVERIFY(settingsChanged_ && e.okEnabled());

        colors_ = { 0xFF80FF, 0x00AA00 };
        // Once set 0 no longer uses it, reset restores 0x80C0FF.
        e.reset();
        QCOMPARE(colors_[1], 0x80C0FFu);
    }

    void emptyFieldsOpenWhite()
    {
        dates_[1][3] = "4.4.";
        IrregularAppointmentEditor& e = irregular(1);
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(e.lightRed(i), false);
        e.setText(5, "1.5"); // not complete: light red
        // The field held "4.4.", so emptying it is a change made by the user.
        e.setText(3, ""); // emptied by the user: light red too
        QVERIFY(e.lightRed(5) && e.lightRed(3));
        // Opening the other set refills every field from its working copy; the fill that
        // empties field 5 is a change like any other.
        IrregularAppointmentEditor& other = *irregular_;
        // Field 3 is already empty, so its fill is no change and it opens white again. Field 5
        // loses "1.5" to the fill and turns light red.
        other.open(0);
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(other.lightRed(i), i == 5);
            QVERIFY(other.text(i).isEmpty());
        }
        // Set 1 lost "4.4." because the user emptied slot 3; slot 5's incomplete text never
        // reached it.
        QVERIFY(dates_[1][5].isEmpty() && dates_[1][3].isEmpty());
    }

    void clearButtonEmptiesItsField()
    {
        IrregularAppointmentEditor& e = irregular(0);
        QVERIFY(!e.clearEnabled(4));
        e.setText(4, "6.6.");
        QVERIFY(e.clearEnabled(4));
        e.clearField(4);
        QVERIFY(e.text(4).isEmpty() && dates_[0][4].isEmpty() && !e.clearEnabled(4));
    }
};

// Runs the tests under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestAppointmentEditors)
#include "tst_appointmenteditors.moc"
