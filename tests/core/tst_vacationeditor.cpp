/*
 * Drives VacationEditor over a UserRecord with scripted prompts, checking date parsing, day
 * counts, the weekday display, leap years per tab, refusal of swapped periods, write-back on OK,
 * clearing a year, the flags and shared vacation. Fields are numbered 1 to 80 in start/end pairs
 * (odd starts, even ends). Fields 1 to 40 belong to the current year's tab, and 41 to 80 to the
 * next year's. The record holds both calendars interleaved, so each test sets record_ and prompts_
 * before open(), drives the editor, and then compares prompts_.asked and record_.
 */
#include "core/VacationEditor.h"
#include "support/ScriptedPrompts.h"

#include <QtTest>

namespace {
// The exact prompt texts the editor must show, compared verbatim.
const QString swapMessage
    = QStringLiteral("Máte prohazen začátek a konec dovolené. Opravte jej prosím.");
const QString badDate = QStringLiteral("Datum nemá korektní tvar. Opravte jej prosím.");
const QString partial = QStringLiteral("Uloženy budou pouze párné a platné údaje!");
}

class TestVacationEditor : public QObject {
    Q_OBJECT

    UserRecord record_;
    // Records every prompt shown and supplies the answers set through answer(); a fresh one in
    // init clears the previous test's prompts.
    ScriptedPrompts prompts_;
    std::unique_ptr<VacationEditor> editor_;

    // The current year 2024 unless a test says otherwise.
    VacationEditor& open(int editMode = 0, int currentYear = 2024)
    {
        // Built anew on each call. open() may already show prompts for stored data, so record_ and
        // prompts_ must be ready beforehand.
        editor_ = std::make_unique<VacationEditor>(
            VacationEditor::Context { record_, editMode, currentYear, prompts_.asker() });
        editor_->open();
        return *editor_;
    }

    void store(int editMode, int slot, const char* text)
    {
        // The two calendars alternate in VacationDates: slot 1 of mode 0 is index 2, slot 1 of
        // mode 1 is index 3.
        record_.VacationDates[slot * 2 + editMode].set(QString::fromUtf8(text));
    }
    QString stored(int editMode, int slot) const
    {
        return record_.VacationDates[slot * 2 + editMode].text();
    }

private slots:
    void init()
    {
        // Defaults for 2024 plus Initialized -1 make the record look like an already-saved user.
        record_ = UserRecord();
        ApplyNewUserDefaults(record_, 2024);
        record_.Initialized = -1;
        prompts_ = ScriptedPrompts();
    }

    void dayCounts_data()
    {
        QTest::addColumn<int>("start"); // start field
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<QString>("count");
        // Counts are inclusive. 28.2. to 1.3. covers 3 days in 2024 and 2 in 2023. The next year's
        // rows use fields 41 and 79, so with the current year 2023 the range falls in leap 2024,
        // and with 2027 it falls in 2028, where 29.2. is valid.
        QTest::newRow("one day") << 1 << "1.5."
                                 << "1.5." << 2024 << "1";
        QTest::newRow("whole May") << 3 << "1.5."
                                   << "31.5." << 2024 << "31";
        QTest::newRow("leading zeros") << 5 << "01.05."
                                       << "10.05." << 2024 << "10";
        QTest::newRow("over 29 February") << 1 << "28.2."
                                          << "1.3." << 2024 << "3";
        QTest::newRow("common year") << 1 << "28.2."
                                     << "1.3." << 2023 << "2";
        // The next year's tab counts in the next year.
        QTest::newRow("next year's tab, leap") << 41 << "28.2."
                                               << "1.3." << 2023 << "3";
        QTest::newRow("next year's tab, common") << 79 << "28.2."
                                                 << "1.3." << 2024 << "2";
        QTest::newRow("next year's tab, 29.2. of a leap year") << 41 << "29.2."
                                                               << "1.3." << 2027 << "2";
    }
    // The count stays empty until the end is entered; Delete is enabled once the start has text,
    // and clearPeriod empties both fields.
    void dayCounts()
    {
        QFETCH(int, start);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, currentYear);
        QFETCH(QString, count);
        VacationEditor& e = open(0, currentYear);
        QVERIFY(!e.deleteEnabled(start));
        e.setText(start, from);
        QVERIFY(e.deleteEnabled(start));
        QVERIFY(e.dayCount(start).isEmpty());
        e.setText(start + 1, to);
        QCOMPARE(e.dayCount(start), count);
        QCOMPARE(e.accepted(start + 1), to);
        QVERIFY(!e.lightRed(start) && !e.lightRed(start + 1));
        QVERIFY(prompts_.asked.isEmpty());
        e.clearPeriod(start);
        QVERIFY(e.text(start).isEmpty() && e.text(start + 1).isEmpty());
        QVERIFY(e.dayCount(start).isEmpty());
        QVERIFY(!e.deleteEnabled(start));
    }

    // Shows the last field typed, with the tab's year appended and leading zeros kept as typed.
    // 4.5.2024 is a Saturday, so weekend() is true.
    void weekdayOfTheDayJustEntered()
    {
        VacationEditor& e = open(0, 2024);
        e.setText(1, "1.5.");
        QCOMPARE(e.weekday().text, QString("1.5.2024 - středa"));
        QVERIFY(!e.weekday().weekend());
        e.setText(2, "04.05.");
        QCOMPARE(e.weekday().text, QString("04.05.2024 - sobota"));
        QVERIFY(e.weekday().weekend());
        e.setText(3, "2"); // incomplete: the display goes empty
        QVERIFY(e.weekday().isEmpty());
        // The next year's tab names the next year's weekday.
        e.setText(41, "14.7.");
        QCOMPARE(e.weekday().text, QString("14.7.2025 - pondělí"));
    }

    // February of each tab is its own year's: 29.2. is refused on the tab of a common year
    // and taken on the tab of a leap year.
    void leapDayFollowsTheTab_data()
    {
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("taken");
        QTest::newRow("2024, this year") << 2024 << 1 << true;
        QTest::newRow("2024, next year") << 2024 << 41 << false;
        QTest::newRow("2027, this year") << 2027 << 1 << false;
        QTest::newRow("2027, next year") << 2027 << 41 << true;
        QTest::newRow("2027, next year's last field") << 2027 << 80 << true;
    }
    // yearOf gives the tab's year: 29.2.2024 falls on a Thursday and 29.2.2028 on a Tuesday. A
    // refused date also prompts the bad-date text.
    void leapDayFollowsTheTab()
    {
        QFETCH(int, currentYear);
        QFETCH(int, field);
        QFETCH(bool, taken);
        VacationEditor& e = open(0, currentYear);
        e.setText(field, "29.2.");
        QCOMPARE(e.accepted(field).isEmpty(), !taken);
        QCOMPARE(e.lightRed(field), !taken);
        QCOMPARE(prompts_.texts(), taken ? QStringList() : QStringList { badDate });
        if (taken)
            QCOMPARE(e.weekday().text,
                QString("29.2.%1 - %2").arg(e.yearOf(field)).arg(field > 40 ? "úterý" : "čtvrtek"));
    }

    // Incomplete or malformed input only turns light red, without a prompt. A well-formed but
    // impossible date also prompts, with the Information icon. Only a valid date is accepted.
    void fieldStates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lightRed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << false << QString();
        QTest::newRow("blanks") << "   " << false << QString();
        QTest::newRow("no final point") << "1.5" << true << QString();
        QTest::newRow("too short") << "1." << true << QString();
        QTest::newRow("too long") << "10.10.10" << true << QString();
        QTest::newRow("31.4.") << "31.4." << true << badDate;
        QTest::newRow("29.2. in a common year") << "29.2." << true << badDate;
        QTest::newRow("valid") << "24.12." << false << QString();
    }
    void fieldStates()
    {
        QFETCH(QString, text);
        QFETCH(bool, lightRed);
        QFETCH(QString, message);
        VacationEditor& e = open(0, 2023);
        e.setText(1, text);
        QCOMPARE(e.lightRed(1), lightRed);
        QCOMPARE(e.accepted(1).isEmpty(), text != "24.12.");
        QCOMPARE(prompts_.texts(), message.isEmpty() ? QStringList() : QStringList { message });
        if (!message.isEmpty())
            QCOMPARE(prompts_.asked[0].icon, EditorPrompt::Icon::Information);
    }

    void endBeforeStartIsRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("ten days before") << "20.5."
                                         << "10.5.";
        QTest::newRow("one day before") << "20.5."
                                        << "19.5.";
    }
    // An end before its start prompts the swap text; the end stays as typed but is not accepted,
    // not light red and gets no count. Later entries are refused too, and OK drops them with the
    // partial warning.
    void endBeforeStartIsRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        VacationEditor& e = open();
        e.setText(1, from);
        e.setText(2, to);
        QCOMPARE(prompts_.texts(), QStringList { swapMessage });
        QCOMPARE(e.text(2), to); // stays in its field
        QVERIFY(e.accepted(2).isEmpty());
        QVERIFY(!e.lightRed(2));
        QVERIFY(e.dayCount(1).isEmpty());

        // While the swapped period stands, every further entry is refused too, on both tabs.
        e.setText(43, "1.7.");
        QCOMPARE(prompts_.texts(), (QStringList { swapMessage, swapMessage }));
        QVERIFY(e.accepted(43).isEmpty());

        // OK drops the swapped period with the warning and keeps nothing of it.
        e.accept();
        QCOMPARE(prompts_.texts().last(), partial);
        QVERIFY(stored(0, 1).isEmpty() && stored(0, 2).isEmpty() && stored(0, 43).isEmpty());
    }

    // On open, field 1 is accepted and field 2 meets the swap. Fields 3 and 4 of the next period
    // each prompt again, giving three messages.
    void openingOnStoredBadDataShowsTheSwapMessage()
    {
        store(0, 1, "10.6.");
        store(0, 2, "5.6.");
        store(0, 3, "1.7.");
        store(0, 4, "3.7.");
        VacationEditor& e = open();
        // The end of period 1, and both fields of period 2 after it, meet the swapped period.
        QCOMPARE(prompts_.texts(), QStringList(3, swapMessage));
        QCOMPARE(e.accepted(1), QString("10.6."));
        QVERIFY(e.accepted(2).isEmpty() && e.accepted(3).isEmpty() && e.accepted(4).isEmpty());
        QCOMPARE(e.text(4), QString("3.7."));
    }

    // On OK only complete, valid periods are written: lone starts, light red fields and emptied
    // periods become empty. The partial warning comes once, the other calendar stays as it was,
    // and VacationYear becomes the current year.
    void okStoresOnlyCompleteValidPeriods()
    {
        store(0, 9, "1.1.");
        store(0, 10, "2.1.");
        store(1, 1, "9.9."); // the other calendar is left alone
        store(1, 2, "9.9.");
        VacationEditor& e = open(0);
        e.setText(1, "1.5.");
        e.setText(2, "3.5.");
        e.setText(3, "1.6."); // start only
        e.setText(5, "1.7.");
        e.setText(6, "2.7"); // no final point: stays light red, never taken
        QVERIFY(e.lightRed(6));
        e.setText(41, "5.1.");
        e.setText(42, "6.1.");
        e.setText(9, ""); // the stored period is emptied
        QVERIFY(prompts_.asked.isEmpty());
        e.accept();
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> { editorMessage(partial, EditorPrompt::Icon::Information) }));
        QCOMPARE(stored(0, 1), QString("1.5."));
        QCOMPARE(stored(0, 2), QString("3.5."));
        for (int slot : { 3, 4, 5, 6, 9, 10 })
            QVERIFY2(stored(0, slot).isEmpty(), qPrintable(QString::number(slot)));
        QCOMPARE(stored(0, 41), QString("5.1."));
        QCOMPARE(stored(0, 42), QString("6.1."));
        QCOMPARE(stored(1, 1), QString("9.9."));
        QCOMPARE(record_.VacationYear, 2024);
    }

    // With only complete periods, OK shows nothing and still sets VacationYear from 2022 to 2024.
    void completePeriodsNeedNoWarning()
    {
        record_.VacationYear = 2022;
        VacationEditor& e = open(1);
        e.setText(1, "2.2.");
        e.setText(2, "3.2.");
        e.accept();
        QVERIFY(prompts_.asked.isEmpty());
        QCOMPARE(stored(1, 1), QString("2.2."));
        QCOMPARE(record_.VacationYear, 2024);
    }

    void deletingAYearAsksWithTheCurrentYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("yes");
        QTest::newRow("this year, No") << 0 << false;
        QTest::newRow("this year, Yes") << 0 << true;
        QTest::newRow("next year, Yes") << 1 << true;
    }
    // The captions come from the record's VacationYear, but the question names the current year
    // plus the tab (2024 or 2025). Answering No leaves the fields filled, and the other tab is
    // never touched.
    void deletingAYearAsksWithTheCurrentYear()
    {
        QFETCH(int, year);
        QFETCH(bool, yes);
        record_.VacationYear = 2021; // the captions say 2021 and 2022
        store(0, 1, "1.3.");
        store(0, 2, "2.3.");
        store(0, 41, "1.4.");
        store(0, 42, "2.4.");
        VacationEditor& e = open();
        QCOMPARE(e.tabCaption(0), QString("Dovolená na rok 2021"));
        QCOMPARE(e.tabCaption(1), QString("Dovolená na rok 2022"));
        prompts_.answer(yes);
        e.clearYear(year);
        QCOMPARE(prompts_.asked,
            (QList<EditorPrompt> {
                editorQuestion(QString("Opravdu chcete vymazat celý rok %1 ?").arg(2024 + year),
                    EditorPrompt::Icon::Exclamation, false) }));
        const int first = year == 0 ? 1 : 41;
        const int other = year == 0 ? 41 : 1;
        QCOMPARE(e.text(first).isEmpty(), yes);
        QCOMPARE(e.text(first + 1).isEmpty(), yes);
        QCOMPARE(e.dayCount(first).isEmpty(), yes);
        QVERIFY(!e.text(other).isEmpty());
    }

    void flags_data()
    {
        QTest::addColumn<int>("editMode");
        QTest::newRow("working-week") << 0;
        QTest::newRow("continuous-operation") << 1;
    }
    // Flags are stored per calendar as -1 for ticked and 0 for unticked. onFreeDays is available
    // only in mode 0; in mode 1 it reads false and is written as 0 on OK. The other calendar keeps
    // its values.
    void flags()
    {
        QFETCH(int, editMode);
        const int other = 1 - editMode;
        record_.VacationOnFreeDays = { -1, -1 };
        record_.CountWorkedDaysOnly = { -1, -1 };
        record_.ShowVacationOnPanel = { 0, 0 };
        VacationEditor& e = open(editMode);
        QCOMPARE(e.onFreeDaysEnabled(), editMode == 0);
        QCOMPARE(e.onFreeDays, editMode == 0); // grey reads as not ticked
        QVERIFY(e.countWorkedDaysOnly && !e.showOnPanel && !e.sharedVacation);
        e.countWorkedDaysOnly = false;
        e.showOnPanel = true;
        e.onFreeDays = true;
        e.accept();
        QCOMPARE(record_.CountWorkedDaysOnly[editMode], 0);
        QCOMPARE(record_.ShowVacationOnPanel[editMode], -1);
        QCOMPARE(record_.VacationOnFreeDays[editMode], editMode == 0 ? -1 : 0);
        QCOMPARE(record_.CountWorkedDaysOnly[other], -1);
        QCOMPARE(record_.VacationOnFreeDays[other], -1);
        QCOMPARE(record_.SharedVacation, 0);
    }

    void sharedVacationOverwritesTheOtherCalendar_data() { flags_data(); }
    // On OK, a ticked shared vacation copies all 80 slots of the edited calendar over the other
    // one, so the other calendar's own entries are lost.
    void sharedVacationOverwritesTheOtherCalendar()
    {
        QFETCH(int, editMode);
        const int other = 1 - editMode;
        store(other, 1, "1.1.");
        store(other, 2, "3.1.");
        store(other, 79, "1.12.");
        store(other, 80, "2.12.");
        VacationEditor& e = open(editMode);
        e.setText(3, "5.8.");
        e.setText(4, "9.8.");
        e.sharedVacation = true;
        e.accept();
        QCOMPARE(record_.SharedVacation, -1);
        for (int slot = 1; slot <= 80; ++slot)
            QCOMPARE(stored(other, slot), stored(editMode, slot));
        QCOMPARE(stored(other, 3), QString("5.8."));
        QVERIFY(stored(other, 1).isEmpty() && stored(other, 79).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVacationEditor)
#include "tst_vacationeditor.moc"
