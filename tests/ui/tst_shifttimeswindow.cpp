/*
 * Drives the shift-times window of a running program and checks what it shows, stores and refuses.
 * `Program` writes one user with a six-day shift cycle and a vacation, then starts and shows the
 * main window. `edit` opens the window through the `me_CasySmen` action and runs a callback while
 * it is modal. `stored` reads back what the database holds, and `dayLines` reads the day panel's
 * text for one date. The data-driven cases feed their rows through `row`, and the screenshot case
 * writes pictures only when a folder is named in the environment.
 */
#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "core/ShiftTimesBook.h"
#include "store/Database.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGridWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The window "Časy směn..." in the running program: what it shows and stores, what it
// refuses, and the time range the day panel shows with the times.
class TestShiftTimesWindow : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so the program's settings and data never
    // reach the real user folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void storesTimesAndTheDayPanelShowsThem();
    void endsFollowTheShiftHours_data();
    void endsFollowTheShiftHours();
    void refusesWhatCannotBeRead_data();
    void refusesWhatCannotBeRead();
    void screenshots();
};

namespace {

// 15.5.2024 (a Wednesday) is day 1 of the cycle 1,1,2,2,5,5: Ranní 15. and 16.5.,
// Odpolední 17. and 18.5., Volno 19. and 20.5.; vacation in both calendars 27.–31.5.
struct Program {
    // `edit` runs after all the defaults are set, so it can override any field. The empty default
    // function leaves the defaults as they are.
    explicit Program(const std::function<void(UserRecord&)>& edit = {})
    {
        p.writeUser(QStringLiteral("Eva"), [&](UserRecord& r) {
            setShiftCycle(r, { 1, 1, 2, 2, 5, 5 });
            r.CycleStartIndex = 4; // 1.1.2024
            r.CycleYear.set(QStringLiteral("2024"));
            r.LastViewMode = 1;
            r.ShiftNames[1].set(QStringLiteral("Ranní"));
            r.ShiftNames[2].set(QStringLiteral("Odpolední"));
            r.ShiftNames[3].set(QStringLiteral("Noční"));
            r.ShiftNames[5].set(QStringLiteral("Volno"));
            // The vacation slots go two per entry, one for each calendar mode, at index
            // entry*2+mode. Both modes get the same 27.5. and 31.5., so the vacation shows in
            // either calendar.
            for (int mode = 0; mode <= 1; ++mode) {
                r.VacationDates[std::size_t(1 * 2 + mode)].set(QStringLiteral("27.5."));
                r.VacationDates[std::size_t(2 * 2 + mode)].set(QStringLiteral("31.5."));
                // Flags here use -1 for on and 0 for off, as `WeekendHoursDiffer` does in
                // `endsFollowTheShiftHours`.
                r.ShowVacationOnPanel[std::size_t(mode)] = -1;
            }
            if (edit)
                edit(r);
        });
        p.setting("Novinky", "False");
        p.start();
        p.window().show();
    }
    // Reads the database under the session's user key. This gives what OK actually wrote, not what
    // the window still shows.
    ShiftTimes stored() { return shiftTimesOf(p.session().database, p.session().userKey()); }
    // The window, filled by `act`; false when it did not come or stayed open.
    bool edit(const std::function<void(QWidget&)>& act)
    {
        // Each callback must close the window with ComOK or ComZrusit. A window left open makes
        // `edit` return false, so the case fails.
        return inModal([&] { p.action("me_CasySmen")->trigger(); }, act);
    }
    // The lines under the day in the day panel, empty when there are none.
    QString dayLines(QDate date)
    {
        CalendarArea* area = p.window().calendarArea();
        // Closing first makes every call start from a closed panel. Closing again afterwards keeps
        // consecutive calls independent of each other.
        area->closeDayPanel();
        if (!area->openDayPanel(cellOfDate(area->grid(), date)))
            return QStringLiteral("no cell");
        auto* label = area->dayPanel()->findChild<QLabel*>(QStringLiteral("LabelZmenaDne"));
        // A hidden label counts as no lines, even if it still holds old text. An empty QString
        // here therefore means "hidden".
        const QString text = label->isHidden() ? QString() : label->text();
        area->closeDayPanel();
        return text;
    }
    RunningProgram p;
};

QLineEdit* field(QWidget& window, const QString& name)
{
    return window.findChild<QLineEdit*>(name);
}

QString labelText(QWidget& window, const QString& name)
{
    auto* label = window.findChild<QLabel*>(name);
    // "(none)" stays distinct from an empty text, so a missing label fails a compare against
    // QString() instead of passing it.
    return label ? label->text() : QStringLiteral("(none)");
}

bool lightRed(QLineEdit* field)
{
    // The exact light red base colour is how the window marks a field it cannot read.
    return field->palette().color(QPalette::Base) == QColor(0xFF, 0xC0, 0xC0);
}

} // namespace

void TestShiftTimesWindow::storesTimesAndTheDayPanelShowsThem()
{
    Program t;
    // The action is enabled for a user with a shift cycle.
    QVERIFY(t.p.action("me_CasySmen")->isEnabled());
    QVERIFY(t.edit([](QWidget& window) {
        QCOMPARE(window.objectName(), QStringLiteral("FormCasySmen"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Časy směn"));
        QCOMPARE(labelText(window, "LabelSmena_1"), QStringLiteral("Ranní"));
        // The fixture names shifts 1, 2, 3 and 5 but not 4. The fourth label therefore shows its
        // default text instead of a name.
        QCOMPARE(labelText(window, "LabelSmena_4"), QStringLiteral("Čvrtá směna"));
        // A fresh user has no start times, so all four fields and all four end labels are empty.
        for (int k = 1; k <= 4; ++k) {
            QVERIFY(field(window, QStringLiteral("TextCas_%1").arg(k))->text().isEmpty());
            QCOMPARE(labelText(window, QStringLiteral("LabelKonec_%1").arg(k)), QString());
        }
        // End labels follow the typing at once, before OK is pressed.
        typeText(field(window, "TextCas_1"), "6:00");
        typeText(field(window, "TextCas_3"), "22:00");
        typeText(field(window, "TextPripominka"), "45");
        // The default 7.5 hours of every shift.
        QCOMPARE(labelText(window, "LabelKonec_1"), QStringLiteral("13:30"));
        // The start 22:00 plus 7.5 hours gives 29:30. That wraps to 05:30 and is marked as the
        // next day.
        QCOMPARE(labelText(window, "LabelKonec_3"), QStringLiteral("05:30 (další den)"));
        // A shift without a start time shows no end.
        QCOMPARE(labelText(window, "LabelKonec_2"), QString());
        window.findChild<QAbstractButton*>("ComOK")->click();
    }));
    // Start times are zero-based: TextCas_1 goes to start[0] and TextCas_3 to start[2]. Untouched
    // entries stay null and still compare equal.
    ShiftTimes expected;
    expected.start[0] = QTime(6, 0);
    expected.start[2] = QTime(22, 0);
    expected.alarmMinutes = 45;
    QCOMPARE(t.stored(), expected);
    // A valid entry is stored without any message.
    QVERIFY(t.p.test.dialogs.messages().isEmpty());

    // Opened again: what is stored; cancelled changes nothing.
    QVERIFY(t.edit([](QWidget& window) {
        // The stored 6:00 comes back formatted with two-digit hours.
        QCOMPARE(field(window, "TextCas_1")->text(), QStringLiteral("06:00"));
        QCOMPARE(field(window, "TextPripominka")->text(), QStringLiteral("45"));
        typeText(field(window, "TextCas_1"), "7:00");
        window.findChild<QAbstractButton*>("ComZrusit")->click();
    }));
    // Cancelling after typing 7:00 leaves the stored times as they were.
    QCOMPARE(t.stored(), expected);

    // The day panel of the shift calendar: the shift's range; a shift without a time, a free
    // day and a day of vacation have none; a changed day the changed shift's range.
    QCOMPARE(t.dayLines(QDate(2024, 5, 16)), QStringLiteral("Ranní 06:00–13:30"));
    // 17.5. is Odpolední, which has no start time, so there is no line.
    QCOMPARE(t.dayLines(QDate(2024, 5, 17)), QString());
    // 19.5. is Volno.
    QCOMPARE(t.dayLines(QDate(2024, 5, 19)), QString());
    QCOMPARE(t.dayLines(QDate(2024, 5, 27)), QString()); // Ranní by the cycle, on vacation
    // An empty result means the change was accepted. Here shift 3 (Noční) replaces the planned
    // Volno on 20.5.
    QVERIFY(enterShiftChange(t.p.session(), QDate(2024, 5, 20), 3, QStringLiteral("za Petra"))
                .isEmpty());
    // `Start()` makes the window pick up the change written through the session before the panel
    // is read.
    t.p.window().Start();
    // The changed day lists three lines: the range of the changed shift, then the plan next to the
    // change, then the note.
    QCOMPARE(t.dayLines(QDate(2024, 5, 20)),
        QStringLiteral("Noční 22:00–05:30 (další den)\nPlán: Volno, změna: Noční\nza Petra"));

    // The working-week calendar shows no times.
    t.p.action("prac")->trigger();
    QCOMPARE(t.p.session().ViewMode, 0);
    QCOMPARE(t.dayLines(QDate(2024, 5, 16)), QString());
}

void TestShiftTimesWindow::endsFollowTheShiftHours_data()
{
    QTest::addColumn<bool>("weekendDiffers");
    QTest::addColumn<QString>("weekdayHours");
    QTest::addColumn<QString>("weekendHours");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // 06:00 plus 8 hours gives 14:00. With weekendDiffers false, the weekend's 12 hours never
    // show.
    row("8 hours", false, QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("06:00"),
        QStringLiteral("14:00"));
    // 7.33 hours is 439.8 minutes, which rounds to 440 minutes, or 7:20. From 06:00 that ends at
    // 13:20.
    row("rounded to the minute", false, QStringLiteral("7.33"), QStringLiteral("7.5"),
        QStringLiteral("06:00"), QStringLiteral("13:20"));
    // A full 24 hours ends at the same clock time on the next day.
    row("24 hours: the next day", false, QStringLiteral("24"), QStringLiteral("7.5"),
        QStringLiteral("07:00"), QStringLiteral("07:00 (další den)"));
    // From 18:00, the weekday 8 hours give 02:00 and the weekend 12 hours give 06:00. Both fall on
    // the next day, and both are listed.
    row("weekend ends too", true, QStringLiteral("8"), QStringLiteral("12"),
        QStringLiteral("18:00"),
        QStringLiteral("po–pá 02:00 (další den), so–ne 06:00 (další den)"));
    // 0 is outside 1 to 24, so the end becomes the whole day and the text states the allowed
    // range.
    row("no hours", false, QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("06:00"),
        QStringLiteral("celý den (hodiny směny nejsou 1 až 24)"));
    // Only the weekday value 25 is out of range. Weekdays show the whole day, while the weekend's
    // 8 hours from 06:00 end at 14:00.
    row("no weekday hours", true, QStringLiteral("25"), QStringLiteral("8"),
        QStringLiteral("06:00"), QStringLiteral("po–pá celý den, so–ne 14:00"));
}

void TestShiftTimesWindow::endsFollowTheShiftHours()
{
    QFETCH(bool, weekendDiffers);
    QFETCH(QString, weekdayHours);
    QFETCH(QString, weekendHours);
    QFETCH(QString, start);
    QFETCH(QString, end);
    Program t([&](UserRecord& r) {
        // The flag at index 1 decides whether the weekend hours are used. `ShiftHours` [2] and [6]
        // are the weekday and weekend hours that the rows show moving LabelKonec_2.
        r.WeekendHoursDiffer[1] = weekendDiffers ? -1 : 0;
        r.ShiftHours[2].set(weekdayHours);
        r.ShiftHours[6].set(weekendHours);
    });
    QVERIFY(t.edit([&](QWidget& window) {
        typeText(field(window, "TextCas_2"), start);
        QCOMPARE(labelText(window, "LabelKonec_2"), end);
        window.findChild<QAbstractButton*>("ComZrusit")->click();
    }));
}

void TestShiftTimesWindow::refusesWhatCannotBeRead_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The refusal names the shift by its name, Odpolední, because all time rows use the second
    // field.
    const QString time = QStringLiteral("Začátek směny „Odpolední“ zadejte jako hodiny a minuty, "
                                        "například 06:00 nebo 22:30, nebo pole nechte prázdné.");
    const QString alarm = QStringLiteral(
        "Připomínku zadejte jako počet minut od 0 do 10080, nebo pole nechte prázdné.");
    // Hours run only up to 23.
    row("hour 24", QStringLiteral("TextCas_2"), QStringLiteral("24:00"), time);
    // A point is not accepted as the separator.
    row("a point", QStringLiteral("TextCas_2"), QStringLiteral("6.30"), time);
    // A bare hour without minutes is refused.
    row("no minutes", QStringLiteral("TextCas_2"), QStringLiteral("14"), time);
    row("alarm in letters", QStringLiteral("TextPripominka"), QStringLiteral("pul"), alarm);
    // 10080 minutes is 7 × 24 × 60, one week. 10081 is one minute over.
    row("alarm over a week", QStringLiteral("TextPripominka"), QStringLiteral("10081"), alarm);
    row("negative alarm", QStringLiteral("TextPripominka"), QStringLiteral("-5"), alarm);
}

void TestShiftTimesWindow::refusesWhatCannotBeRead()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Program t;
    QVERIFY(t.edit([&](QWidget& window) {
        // A valid first time makes the tested field the only fault. The check below then confirms
        // that only that field turns red.
        typeText(field(window, "TextCas_1"), "06:00");
        QLineEdit* wrong = field(window, fieldName);
        typeText(wrong, text);
        QVERIFY(lightRed(wrong));
        QVERIFY(!lightRed(field(window, "TextCas_1")));
        window.findChild<QAbstractButton*>("ComOK")->click();
        // OK with an unreadable field keeps the window open and shows exactly one message.
        QVERIFY(window.isVisible());
        QCOMPARE(t.p.test.dialogs.messageTexts(), QStringList { message });
        window.findChild<QAbstractButton*>("ComZrusit")->click();
    }));
    // Nothing is stored after the refusal and cancel, not even the valid 06:00.
    QCOMPARE(t.stored(), ShiftTimes {});
}

// Pictures for a look by eye; written only when LOMVIDA_SCREENSHOTS names a folder.
void TestShiftTimesWindow::screenshots()
{
    const QString folder = qEnvironmentVariable("LOMVIDA_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("LOMVIDA_SCREENSHOTS not set");
    const auto save = [&](QWidget& widget, const QString& name) {
        // Pending repaints are processed first so the grab shows the typed text and colours.
        QCoreApplication::processEvents();
        QVERIFY(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    };
    Program t([](UserRecord& r) {
        // Weekend hours differ, and shifts 1 and 3 get 12 weekend hours, so the end labels show
        // both the weekday and the weekend form.
        r.WeekendHoursDiffer[1] = -1;
        r.ShiftHours[5].set(QStringLiteral("12"));
        r.ShiftHours[7].set(QStringLiteral("12"));
    });
    QVERIFY(t.edit([&](QWidget& window) {
        typeText(field(window, "TextCas_1"), "06:00");
        typeText(field(window, "TextCas_2"), "14:00");
        typeText(field(window, "TextCas_3"), "22:00");
        // 25:00 is out of range so the picture shows a red field.
        typeText(field(window, "TextCas_4"), "25:00");
        typeText(field(window, "TextPripominka"), "60");
        window.findChild<QAbstractButton*>("CheckSouborKalendare")->click();
        typeText(field(window, "TextSouborKalendare"), "/home/eva/Nextcloud/Kalendář/smeny.ics");
        save(window, QStringLiteral("shift-times-window"));
        // The check box and the fourth field are put back before OK. With 25:00 still there, OK
        // would be refused and `edit` would fail.
        window.findChild<QAbstractButton*>("CheckSouborKalendare")->click();
        typeText(field(window, "TextCas_4"), "");
        window.findChild<QAbstractButton*>("ComOK")->click();
    }));
    // 19.5. is Volno by the cycle and becomes Noční with a note, so both panel pictures have a
    // changed day.
    QVERIFY(enterShiftChange(t.p.session(), QDate(2024, 5, 19), 3, QStringLiteral("za Petra"))
                .isEmpty());
    t.p.window().Start();
    CalendarArea* area = t.p.window().calendarArea();
    // The same day is pictured in both calendars. Mode 1 is "nep" and mode 0 is "prac".
    for (int mode : { 1, 0 }) {
        t.p.action(mode == 1 ? "nep" : "prac")->trigger();
        QVERIFY(area->openDayPanel(cellOfDate(area->grid(), QDate(2024, 5, 19))));
        save(t.p.window(),
            QStringLiteral("shift-times-daypanel-%1").arg(mode == 1 ? "nepretrzity" : "pracovni"));
        area->closeDayPanel();
    }
}

QTEST_MAIN(TestShiftTimesWindow)
#include "tst_shifttimeswindow.moc"
