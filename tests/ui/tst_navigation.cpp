/*
 * Qt Test suite that drives the running program through its named actions to check year
 * navigation, the Easter-range note, the continuous-operation calendar and the correction of the
 * system date. Each test builds a Program, which saves user Adam before starting, presses actions
 * by object name such as "rokPlus", "rokMinus" and "dnes", and then compares the window title, the
 * session's year fields and the dialogs the harness recorded. Each data-driven test pairs a _data
 * method that fills named columns with a body that fetches them by the same names and types, so
 * the two must be changed together.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "platform/Files.h"
#include "rules/ShiftCycle.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Expected when a step lands outside 1900–2099 while the holidays come from the 2002 sets. It is
// compared whole through messageTexts, so the leading and trailing spaces and the line break must
// match exactly.
const QString easterNote
    = QStringLiteral("  Program vypočte Velikonoce jen pro léta 1900 - 2099 \n"
                     "Státní svátky jsou nastaveny tak, jak platí v době vzniku programu r.2002 ");
// Expected when the continuous calendar is asked for while the user has no cycle values (see
// continuousCalendarOfAnotherYearWithoutCycle).
const QString noCycle
    = QStringLiteral("Nejsou nastavany hodnoty pro nepřetržitý provoz. Nastave si je, prosím.");

// The running program with one user, Adam, saved before the start.
struct Program : RunningProgram {
    using RunningProgram::RunningProgram;
    // writeUser may record a failure without ending this test, so checking currentTestFailed keeps
    // the program from starting without its saved user. An empty edit is passed on to writeUser as
    // it is.
    void start(const std::function<void(UserRecord&)>& edit = {})
    {
        writeUser(QStringLiteral("Adam"), edit);
        if (QTest::currentTestFailed())
            return;
        RunningProgram::start();
    }
    // An 8-day cycle anchored on 1 January 2024 as cycle day 2.
    static void withCycle(UserRecord& r)
    {
        // Cycle day d gets kinds[d - 1], so days 1–8 come in pairs of equal values.
        const int kinds[] = { 1, 1, 2, 2, 3, 3, 5, 5 };
        // Only indices 1 to 8 are written, so the cycle is addressed from 1.
        for (int d = 1; d <= 8; ++d)
            r.ShiftCycle[d] = qint16(kinds[d - 1]);
        // Back on 2024, continuousCalendarKeepsTheShownYear expects YearCycleStartIndex to equal
        // this 2.
        r.CycleStartIndex = 2;
        r.CycleYear.set(QStringLiteral("2024"));
    }
    // Looks the action up by object name, the same way the window's own menus and toolbar are
    // named, and runs it.
    void press(const char* key) { action(key)->trigger(); }
    QString title() { return window().windowTitle(); }
};

} // namespace

// Moving between years, and the correction of the computer's date.
class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test function. In test mode, QStandardPaths returns test-specific
    // locations, so the settings and data of the user running the tests stay apart.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // With the default clock the current year is 2024. Two rokPlus go 2024 → 2025 → 2026, rokMinus
    // returns to 2025, and dnes jumps back to 2024. dnes is enabled only while the shown year
    // differs from the current one.
    void stepsAndBackToToday()
    {
        Program program;
        program.start();
        // The snapshot is taken after start, so the comparison at the end covers only what the
        // presses might write.
        const QByteArray before = Files::read(program.test.userFile(QStringLiteral("Adam")));
        // Right after start the shown year equals the current year, so dnes has nowhere to go.
        QVERIFY(!program.action("dnes")->isEnabled());

        program.press("rokPlus");
        program.press("rokPlus");
        QCOMPARE(program.title(), QStringLiteral("Lomvida pro rok: 2026"));
        QVERIFY(program.action("dnes")->isEnabled());
        program.press("rokMinus");
        QCOMPARE(program.session().ShownYear, QStringLiteral("2025"));

        program.press("dnes");
        QCOMPARE(program.title(), QStringLiteral("Lomvida pro rok: 2024"));
        QCOMPARE(program.session().ShownYear, QStringLiteral("2024"));
        QVERIFY(!program.action("dnes")->isEnabled());
        // 2024–2026 lie inside the Easter range, so none of the steps may bring up a note.
        QVERIFY(program.test.dialogs.messages().isEmpty());
        // Navigation saves nothing.
        QCOMPARE(Files::read(program.test.userFile(QStringLiteral("Adam"))), before);
    }

    // Columns: the program's date, the actions pressed in order, how many notes appear, and the
    // year shown at the end. A note appears on each step that lands outside the range, not on the
    // way back: "every step outside" lands on 2100 and 2101 for 2 notes, "and back" lands on 2100
    // then 2099 for 1 note, and "dnes from outside" goes to 2100 then 2099 for 1 note.
    void easterRangeNote_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("notes");
        QTest::addColumn<QString>("shownYear");
        QTest::newRow("2099 to 2100")
            << QDate(2099, 3, 1) << QStringList { "rokPlus" } << 1 << "2100";
        QTest::newRow("and back") << QDate(2099, 3, 1) << QStringList { "rokPlus", "rokMinus" } << 1
                                  << "2099";
        QTest::newRow("every step outside")
            << QDate(2099, 3, 1) << QStringList { "rokPlus", "rokPlus" } << 2 << "2101";
        QTest::newRow("1900 to 1899")
            << QDate(1900, 3, 1) << QStringList { "rokMinus" } << 1 << "1899";
        QTest::newRow("inside") << QDate(2098, 3, 1) << QStringList { "rokPlus", "rokMinus" } << 0
                                << "2098";
        QTest::newRow("dnes from outside")
            << QDate(2099, 3, 1) << QStringList { "rokPlus", "dnes" } << 1 << "2099";
    }
    void easterRangeNote()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, presses);
        QFETCH(int, notes);
        QFETCH(QString, shownYear);
        // The date given here makes its year the current year, so 2099 and 1900 put the range edge
        // one step away.
        Program program(today);
        // The note of the 2002 sets; the note of the law is easterRangeNoteByLaw's.
        program.setting("Lomvida/SvatkyPodleZakona", "False");
        program.start();
        for (const QString& key : presses)
            program.window().action(key)->trigger();
        // QStringList(notes, easterNote) repeats the note notes times; with 0 it is the empty
        // list, so no other message may appear either.
        QCOMPARE(program.test.dialogs.messageTexts(), QStringList(notes, easterNote));
        for (const DialogCall& call : program.test.dialogs.messages())
            QCOMPARE(call.icon, MessageIcon::Information);
        QCOMPARE(program.session().ShownYear, shownYear);
        QCOMPARE(program.title(), QStringLiteral("Lomvida pro rok: ") + shownYear);
        // Easter only inside the range.
        const int year = shownYear.toInt();
        // Easter Monday text exists exactly inside 1900–2099: for example 2098 has it, while 2100
        // and 1899 leave it empty.
        QCOMPARE(program.session().holidays.easterMondayText.isEmpty(), year < 1900 || year > 2099);
    }

    // Without the key the holidays follow the law, so the note's second line differs from
    // easterNote. In 2100, byLaw must still hold and isDayOff(1, 5) must still be true, although
    // no Easter is computed.
    void easterRangeNoteByLaw()
    {
        // By default: a settings file without the key.
        Program program(QDate(2099, 3, 1));
        program.start();
        program.press("rokPlus");
        QCOMPARE(program.test.dialogs.messageTexts(),
            QStringList(QStringLiteral("  Program vypočte Velikonoce jen pro léta 1900 - 2099 \n"
                                       "Státní svátky jsou nastaveny podle zákona platného v "
                                       "každém roce, známého do r.2026 ")));
        // Past the range the newest law stays in force, without Easter.
        QVERIFY(program.session().holidays.byLaw);
        QVERIFY(program.session().holidays.isDayOff(1, 5));
    }

    // ShownYear is set directly, without a press. At 9999 rokPlus becomes disabled and a further
    // press leaves 9999. At 1 rokMinus becomes disabled, a further press leaves 1, and the title
    // shows "1" without zeros in front. One rokPlus from 1 enables rokMinus again.
    void yearsStayFourDigits()
    {
        Program program;
        program.start();
        program.session().ShownYear = QStringLiteral("9998");
        program.press("rokPlus");
        QCOMPARE(program.session().ShownYear, QStringLiteral("9999"));
        QVERIFY(!program.action("rokPlus")->isEnabled());
        program.press("rokPlus");
        QCOMPARE(program.session().ShownYear, QStringLiteral("9999"));

        program.session().ShownYear = QStringLiteral("2");
        program.press("rokMinus");
        QCOMPARE(program.session().ShownYear, QStringLiteral("1"));
        QVERIFY(!program.action("rokMinus")->isEnabled());
        program.press("rokMinus");
        QCOMPARE(program.session().ShownYear, QStringLiteral("1"));
        QCOMPARE(program.title(), QStringLiteral("Lomvida pro rok: 1"));
        program.press("rokPlus");
        QVERIFY(program.action("rokMinus")->isEnabled());
    }

    // nep switches ViewMode to 1 for the shown year 2026 rather than the current year. The
    // expected start day comes from PocitejRoky with withCycle's anchor (day 2 in "2024"), cycle
    // length 8 and the target year, so the test follows that function instead of a fixed number.
    void continuousCalendarKeepsTheShownYear()
    {
        Program program;
        program.start(Program::withCycle);
        program.press("rokPlus");
        program.press("rokPlus");
        program.press("nep");
        QCOMPARE(program.session().ViewMode, 1);
        QCOMPARE(program.title(), QStringLiteral("Kalendář nepřetržitého provozu pro rok: 2026"));
        QCOMPARE(program.session().YearCycleStartIndex,
            *PocitejRoky(2, QStringLiteral("2024"), 8, 2026));
        // 2026 is not the current year, so dnes stays available in the continuous view too.
        QVERIFY(program.action("dnes")->isEnabled());

        // Next years follow in the same calendar, each starting on its own cycle day.
        program.press("rokPlus");
        QCOMPARE(program.title(), QStringLiteral("Kalendář nepřetržitého provozu pro rok: 2027"));
        QCOMPARE(program.session().YearCycleStartIndex,
            *PocitejRoky(2, QStringLiteral("2024"), 8, 2027));
        // dnes keeps the continuous view and returns the start index to the anchor's 2.
        program.press("dnes");
        QCOMPARE(program.title(), QStringLiteral("Kalendář nepřetržitého provozu pro rok: 2024"));
        QCOMPARE(program.session().YearCycleStartIndex, 2);
    }

    // The menu item draws the shown year, 2025 after one rokPlus, not the current year, and it
    // raises no message.
    void continuousMenuItemDrawsTheShownYear()
    {
        Program program;
        program.start(Program::withCycle);
        program.press("rokPlus");
        program.press("me_Nepretrzity");
        QCOMPARE(program.title(), QStringLiteral("Kalendář nepřetržitého provozu pro rok: 2025"));
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    // Without cycle values nep only shows noCycle. The view stays in mode 0 and the title still
    // names the shown year 2025.
    void continuousCalendarOfAnotherYearWithoutCycle()
    {
        Program program;
        program.start();
        program.press("rokPlus");
        program.press("nep");
        QCOMPARE(program.test.dialogs.messageTexts(), QStringList { noCycle });
        QCOMPARE(program.session().ViewMode, 0);
        QCOMPARE(program.title(), QStringLiteral("Lomvida pro rok: 2025"));
    }

    // Columns: the text typed into the input dialog, whether the date setter refuses, the dates it
    // is asked to set, the expected message, and whether the appointment list is redrawn. The
    // range 1.1.1980–31.12.2099 is inclusive: both edge days are requested, and one day past
    // either edge brings the range message with no request but still a redraw. An empty answer is
    // the cancel row: no request, no message and no redraw.
    void dateCorrection_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QList<QDate>>("requested");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("redrawn");
        const QString range = QStringLiteral("Rozsah nastavení data je 1.1.1980 - 31.12.2099   ");
        QTest::newRow("last day") << "31.12.2099" << false << QList<QDate> { QDate(2099, 12, 31) }
                                  << QString() << true;
        QTest::newRow("tomorrow") << "16.5.2024" << false << QList<QDate> { QDate(2024, 5, 16) }
                                  << QString() << true;
        QTest::newRow("first day")
            << "1.1.1980" << false << QList<QDate> { QDate(1980, 1, 1) } << QString() << true;
        QTest::newRow("after range") << "1.1.2100" << false << QList<QDate> {} << range << true;
        QTest::newRow("before range") << "31.12.1979" << false << QList<QDate> {} << range << true;
        QTest::newRow("cancel") << "" << false << QList<QDate> {} << QString() << false;
        // A refused change is still requested first; the failure message follows, and the list is
        // redrawn.
        QTest::newRow("refused") << "16.5.2024" << true << QList<QDate> { QDate(2024, 5, 16) }
                                 << "Systémové datum se nepodařilo změnit.\nZměna data byla "
                                    "odmítnuta."
                                 << true;
    }
    void dateCorrection()
    {
        QFETCH(QString, answer);
        QFETCH(bool, refuse);
        QFETCH(QList<QDate>, requested);
        QFETCH(QString, message);
        QFETCH(bool, redrawn);
        Program program;
        // Tomorrow's appointment colours the list light red; today's, red.
        program.start([](UserRecord& r) {
            // The start day is 15.5.2024, so this appointment is tomorrow and the list starts
            // light red, as checked below.
            r.RegularDates[5 * 2].set(QStringLiteral("16.5.2024"));
            r.ShowRegularDate[0] = -1;
        });
        QComboBox* list = program.window().appointmentList();
        const QColor before = list->palette().color(QPalette::Button);
        QCOMPARE(before, QColor(0xFF, 0xC0, 0xC0));
        program.test.dateSetter.clock = &program.test.clock;
        program.test.dateSetter.refuse = refuse;
        // The day moves on meanwhile, so a redraw shows in the list's colour.
        program.test.clock.set(QDate(2024, 5, 16));
        // Queued as the reply of the next input dialog, the one opened by me_KorekceData.
        program.test.dialogs.answerInput(answer);

        program.press("me_KorekceData");
        QCOMPARE(program.test.dateSetter.requested, requested);
        QCOMPARE(program.test.dialogs.messageTexts(),
            message.isEmpty() ? QStringList() : QStringList { message });
        // The input dialog is always the first call, even in rows with messages, because any
        // message follows the answer.
        const DialogCall input = program.test.dialogs.calls.first();
        QCOMPARE(input.kind, DialogCall::Input);
        QCOMPARE(input.title, QStringLiteral("Změna systémového data"));
        QCOMPARE(input.prompt,
            QStringLiteral("Zde si můžete upravit nastavení data ve Vašem "
                           "počítači. Stačí zadat správné datum a OK. Datum "
                           "napište ve formátu d.m.rrrr  "));
        // The preset comes from the moved clock and has two-digit day and month. Answers are
        // accepted without leading zeros, as "16.5.2024" in the rows shows.
        QCOMPARE(input.preset, QStringLiteral("16.05.2024"));
        QCOMPARE(list->palette().color(QPalette::Button) != before, redrawn);
        // The years taken at start stay.
        QCOMPARE(program.session().CurrentYear, QStringLiteral("2024"));
        QCOMPARE(program.session().ShownYear, QStringLiteral("2024"));
    }

    // Words, an impossible day (31 April), and a date without its year.
    void dateCorrectionRejectsWhatIsNoDate_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("words") << "zítra";
        QTest::newRow("no such day") << "31.4.2024";
        QTest::newRow("two parts") << "1.5";
    }
    // Each of these answers must lead to no request to the date setter and to exactly one message,
    // which names the expected format d.m.rrrr.
    void dateCorrectionRejectsWhatIsNoDate()
    {
        QFETCH(QString, answer);
        Program program;
        program.start();
        program.test.dialogs.answerInput(answer);
        program.press("me_KorekceData");
        QVERIFY(program.test.dateSetter.requested.isEmpty());
        QCOMPARE(program.test.dialogs.messages().size(), 1);
        QVERIFY(program.test.dialogs.messageTexts().first().contains(QStringLiteral("d.m.rrrr")));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot. The moc
// include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
