/*
 * Tests that the month overview of all users agrees with each user's own year grid in the main
 * window. buildMonthOverview turns the session into one row of days per user, plus per-day counts
 * of working users and header colours. MonthOverviewWindow shows that model with keyboard, mouse
 * and accessibility support, and can print it or save it as a PDF. Each test starts a fresh
 * Program with four fixed users and today set to 15.5.2024. Reading other users for the overview
 * must not change the user or year the main window shows, and must not change any data file.
 */
#include "core/Session.h"
#include "rules/ShiftCycle.h"
#include "store/Database.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "support/SpecialFiles.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MonthOverview.h"
#include "ui/main/MonthOverviewWidget.h"
#include "ui/main/MonthOverviewWindow.h"
#include "ui/main/YearGridWidget.h"

#include <QAccessible>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QtTest>

// The month of all users: its rows against each user's own year grid, the column counts,
// the window with its keys and reader names, the printed page, and the data left as it was.
class TestMonthOverview : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends the standard locations to test folders, so the settings and data here never
    // touch the real user's files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void rowIsTheUsersOwnCalendar_data();
    void rowIsTheUsersOwnCalendar();
    void columnsCountWorkingUsersAndUnreadableFileIsANote();
    void keyboardMonthsAndReaderNames();
    void clickOpensTheUsersDay();
    void pdfIsOneLandscapePageAndDataStaysAsItWas();
    void chooserHidesRowsPerUser();
    void screenshots();
};

namespace {

// Today 15.5.2024. Eva: cycle 1,1,2,2,5,5 with day 1 on 15.5. (Ranní 15., 16.5., Odpolední
// 17., 18.5., Volno 19., 20.5.) and a change on 20.5. to the first shift. Adam: the working
// week with vacation on 17.5. Hana: a cycle with vacation in the shift calendar, rolled over
// from last year's "next year" slots in memory. Ondrej: the working week, Slovak holidays.
struct Program : RunningProgram {
    // Any extra users in more are written before the four fixed ones. The tests still expect the
    // rows in name order, with Zdenek after Ondrej.
    explicit Program(const QStringList& more = {})
    {
        for (const QString& name : more)
            writeUser(name);
        writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            r.ShowVacationOnPanel[0] = -1;
            r.VacationDates[1 * 2].set(QStringLiteral("17.5."));
            r.VacationDates[2 * 2].set(QStringLiteral("23.8."));
        });
        writeUser(QStringLiteral("Eva"), [](UserRecord& r) {
            setShiftCycle(r, { 1, 1, 2, 2, 5, 5 });
            // Position 4 on 1.1. plus 135 days in a cycle of 6 gives (3 + 135) mod 6 + 1 = 1. That
            // puts day 1 of the cycle on 15.5., as the fixture note above says.
            r.CycleStartIndex = 4; // 1.1.2024
            r.CycleYear.set(QStringLiteral("2024"));
            r.LastViewMode = 1;
            r.ShiftNames[1].set(QStringLiteral("Ranní"));
            r.ShiftNames[2].set(QStringLiteral("Odpolední"));
            r.ShiftNames[5].set(QStringLiteral("Volno"));
        });
        writeUser(QStringLiteral("Hana"), [](UserRecord& r) {
            setShiftCycle(r, { 1, 2, 3, 5 });
            r.CycleStartIndex = 2;
            r.CycleYear.set(QStringLiteral("2021")); // the anchor moves in memory only
            r.LastViewMode = 1;
            r.ShowVacationOnPanel[1] = -1;
            r.CountWorkedDaysOnly[1] = -1;
            r.ShiftColors[3] = 0x808080;
            r.VacationYear = 2023; // rolled over in memory only
            r.VacationDates[41 * 2 + 1].set(QStringLiteral("21.5."));
            r.VacationDates[42 * 2 + 1].set(QStringLiteral("28.8."));
        });
        writeUser(QStringLiteral("Ondrej"), [](UserRecord& r) { r.CzechHolidays = 0; });
        setting("Novinky", "False");
        start();
        window().show();
        Database& db = session().database;
        // The change is stored through the running session's database after start. The expected
        // "Ranní, změna" on 20.5. depends on it.
        db.setDayChange(QStringLiteral("Eva.da3"), DayChange { QDate(2024, 5, 20), 1, QString() });
    }
    void choose(const QString& user)
    {
        QComboBox* list = window().userList();
        // Selects the user through the combo box, as a person would, and the check confirms that
        // the main window switched to that user.
        list->setCurrentIndex(session().store.positionOf(user));
        QCOMPARE(selected(), user);
    }
    // Returns a pointer into o.rows, so it is valid only while o lives; it returns nullptr if the
    // user has no row.
    const MonthRow* rowOf(const MonthOverview& o, const QString& user)
    {
        for (const MonthRow& row : o.rows)
            if (row.user == user)
                return &row;
        return nullptr;
    }
    MonthOverviewWindow* openOverview()
    {
        // Opens the window through the menu action itself. The result can be null if no child with
        // that name was created, so callers check it before use.
        action("me_PrehledMesice")->trigger();
        MonthOverviewWindow* form = window().findChild<MonthOverviewWindow*>("FormPrehled");
        return form;
    }
};

} // namespace

// Each row names one day whose meaning must show in the cell name. An empty name skips that
// comparison and leaves only the cell-by-cell checks.
void TestMonthOverview::rowIsTheUsersOwnCalendar_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day"); // a day whose meaning the row must show
    QTest::addColumn<QString>("name");
    QTest::newRow("working week with vacation") << "Adam" << 5 << 17 << "dovolená";
    QTest::newRow("cycle with a day change") << "Eva" << 5 << 20 << "Ranní, změna";
    QTest::newRow("cycle with vacation in its calendar")
        << "Hana" << 5 << 21 << QString(); // the shift's name and vacation
    QTest::newRow("cycle in another month") << "Eva" << 8 << 29 << QString();
    QTest::newRow("Slovak holidays") << "Ondrej" << 8 << 29 << "státní svátek";
    QTest::newRow("working week, weekend") << "Adam" << 8 << 24 << "volný den";
}

void TestMonthOverview::rowIsTheUsersOwnCalendar()
{
    QFETCH(QString, user);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, name);
    Program p;
    p.choose(user);
    const YearGrid& grid = p.window().calendarArea()->grid();
    // Built from the session, separately from the grid the main window holds for the chosen user,
    // so the two results can be compared.
    const MonthOverview o = buildMonthOverview(p.session(), 2024, month);
    // One row for each of the four fixture users, whichever user is shown.
    QCOMPARE(int(o.rows.size()), 4);
    const MonthRow* row = p.rowOf(o, user);
    QVERIFY(row);
    QVERIFY(row->note.isEmpty());
    // Only users whose grid is in view mode 1 get shift rows; in this fixture those are Eva and
    // Hana.
    QCOMPARE(row->shifts, grid.viewMode == 1);
    // May and August both have 31 days, so each row must hold 31 days.
    QCOMPARE(int(row->days.size()), QDate(2024, month, 1).daysInMonth());
    for (const MonthDay& d : row->days) {
        // cellOfDate maps the date to its cell in Lb1. Colour and change flag must match what the
        // main window paints for that cell.
        const GridCell& cell = grid.Lb1[std::size_t(cellOfDate(grid, d.date))];
        QCOMPARE(d.back, cell.back);
        QCOMPARE(d.changed, cell.changed);
        // vacationDays is indexed by day of year from 0, so 1.1. is bit 0 and 21.5.2024 is bit
        // 141.
        QCOMPARE(d.vacation, grid.vacationDays.test(std::size_t(d.date.dayOfYear() - 1)));
        if (row->shifts) {
            // The kind comes from the cycle position of the date, with any stored change on that
            // day applied on top. The cell text is the caption of that kind, or "Dov." on
            // vacation.
            const int kind = workedKind(grid.changes, d.date,
                shiftKindOf(grid.shiftCycle, d.date, grid.yearCycleStartIndex, grid.cycleLength));
            QCOMPARE(d.kind, kind);
            QCOMPARE(d.text, d.vacation ? QString("Dov.") : grid.legend.strip[kind].caption);
        }
    }
    // Totals are compared after trimming, because the month labels may carry padding.
    QCOMPARE(row->shiftDays, grid.months[month].Label10.trimmed());
    QCOMPARE(row->hours, grid.months[month].Label11.trimmed());
    const MonthDay& d = row->days[std::size_t(day - 1)];
    if (!name.isEmpty())
        QCOMPARE(d.name, name);
    // Hana's 21.5. comes only from the vacation slots that were rolled over in memory. So it must
    // count as vacation with the vacation colour and not as a working day.
    if (user == QLatin1String("Hana") && day == 21) {
        QVERIFY(d.vacation);
        QCOMPARE(d.back, p.session().settings.colors.BarvaDovolena);
        QVERIFY(!d.works);
    }
    QCOMPARE(p.session().currentUserName(), user); // the shown user stays the shown one
}

void TestMonthOverview::columnsCountWorkingUsersAndUnreadableFileIsANote()
{
    // Zdenek is written like the others, so his file is in the user list before it is turned into
    // a folder below.
    Program p({ QStringLiteral("Zdenek") });
    // Zdenek's file becomes a folder after the list was made: it cannot be read.
    const QString path = p.session().store.dataFolder() + "/Zdenek.da3";
    QVERIFY(QFile::remove(path));
    // Creating the folder Zdenek.da3 with a child leaves a folder at the file's path, which cannot
    // be read as a file.
    QVERIFY(QDir().mkpath(path + "/keep"));

    const MonthOverview o = buildMonthOverview(p.session(), 2024, 5);
    QStringList users;
    for (const MonthRow& row : o.rows)
        users.append(row.user);
    QCOMPARE(users, (QStringList { "Adam", "Eva", "Hana", "Ondrej", "Zdenek" }));
    // Zdenek sorts last, so his row is the last one. It has no days, only a note saying the file
    // cannot be read.
    const MonthRow& zdenek = o.rows.back();
    QVERIFY(zdenek.days.empty());
    QVERIFY2(zdenek.note.contains(QString::fromUtf8("nelze přečíst")), qPrintable(zdenek.note));
    // Row 4, day 1: the reader name of a row without days still names the user and the date, and
    // then the note.
    QVERIFY(monthCellName(o, 4, 1).startsWith(QString::fromUtf8("Zdenek, 1. května 2024, Soubor")));

    // Independent of the model: who works on which day of the fixture.
    auto works = [&](const QString& user, int day) {
        return p.rowOf(o, user)->days[std::size_t(day - 1)].works;
    };
    QVERIFY(works("Eva", 15) && works("Adam", 15));
    QVERIFY(works("Eva", 17) && !works("Adam", 17)); // Adam's vacation
    QVERIFY(works("Eva", 18) && !works("Adam", 18)); // Saturday
    QVERIFY(!works("Eva", 19)); // Volno
    QVERIFY(works("Eva", 20)); // changed from Volno to Ranní
    // Recounts the workers per day from the rows and compares with o.working, which the overview
    // keeps for its count line.
    for (int day = 1; day <= o.dayCount; ++day) {
        int count = 0;
        for (const MonthRow& row : o.rows)
            count += !row.days.empty() && row.days[std::size_t(day - 1)].works;
        QCOMPARE(o.working[std::size_t(day - 1)], count);
    }
    // Columns count from 0, so 15.5. is column 14.
    QCOMPARE(o.todayColumn(), 14);
    // Column 17 is 18.5.2024, a Saturday.
    QCOMPARE(o.headerBack[17], p.session().settings.colors.BarvaSobota);
    QCOMPARE(o.headerBack[7], p.session().settings.colors.BarvaStSvatek); // 8.5.
}

void TestMonthOverview::keyboardMonthsAndReaderNames()
{
    Program p;
    p.choose(QStringLiteral("Eva"));
    MonthOverviewWindow* form = p.openOverview();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(p.action("me_PrehledMesice")->shortcut(), QKeySequence(Qt::Key_F4));
    MonthOverviewWidget* table = form->table();
    // Focus can move to the table only after the window has been shown and the events have run, so
    // the check waits for it.
    QTRY_VERIFY(table->hasFocus());
    QCOMPARE(form->month(), 5);
    // The cursor starts on today in the shown user's row.
    QCOMPARE(table->cursorRow(), 1);
    QCOMPARE(table->cursorDay(), 15);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
    QVERIFY(iface);
    // One accessible child per cell: 4 users × 31 days of May = 124.
    QCOMPARE(iface->childCount(), 4 * 31);
    QCOMPARE(iface->focusChild()->text(QAccessible::Name),
        QString::fromUtf8("Eva, 15. května 2024, Ranní, dnes"));
    // Right moves to day 16 and Down to row 2 (Hana); two Ups then reach row 0 (Adam) on the same
    // day.
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->cursorRow(), 2);
    QCOMPARE(table->cursorDay(), 16);
    QVERIFY(iface->focusChild()
                ->text(QAccessible::Name)
                .startsWith(QString::fromUtf8("Hana, 16. května 2024, ")));
    QTest::keyClick(table, Qt::Key_Up);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(iface->focusChild()->text(QAccessible::Name),
        QString::fromUtf8("Adam, 16. května 2024, pracovní den"));

    QTest::keyClick(table, Qt::Key_PageDown);
    QCOMPARE(form->month(), 6);
    // June has 30 days, so there are 120 children.
    QCOMPARE(iface->childCount(), 4 * 30);
    QTest::keyClick(table, Qt::Key_PageDown);
    QTest::keyClick(table, Qt::Key_PageUp);
    QCOMPARE(form->month(), 6);
    // From June, seven steps go through July to December and then to January 2025, across the year
    // boundary.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(table, Qt::Key_PageDown);
    QCOMPARE(form->year(), 2025);
    QCOMPARE(form->month(), 1);
    // Home goes back to the month of today, May 2024.
    QTest::keyClick(table, Qt::Key_Home);
    QCOMPARE(form->year(), 2024);
    QCOMPARE(form->month(), 5);
    // Reading every user changed nothing in the main window.
    QCOMPARE(p.session().currentUserName(), QStringLiteral("Eva"));
    QCOMPARE(p.session().shownYear(), 2024);
}

void TestMonthOverview::clickOpensTheUsersDay()
{
    Program p;
    p.choose(QStringLiteral("Eva"));
    MonthOverviewWindow* form = p.openOverview();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    MonthOverviewWidget* table = form->table();
    // Column positions in June are then counted from 1.6., so cellRect(0, 3) is Adam's 3 June.
    QTest::keyClick(table, Qt::Key_PageDown); // June
    // Click on Adam's 3 June: his calendar with the day panel of that date.
    QTest::mouseClick(table, Qt::LeftButton, {}, table->cellRect(0, 3).center());
    QCOMPARE(p.session().currentUserName(), QStringLiteral("Adam"));
    QVERIFY(p.window().calendarArea()->dayPanelOpen());
    // Enter on Hana's 2 January 2025 shows that year.
    p.window().calendarArea()->closeDayPanel();
    // From June, seven steps reach January 2025. Cursor (2, 2) is then Hana's 2 January, and
    // Return opens it in the main window, which switches the shown year to 2025.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(table, Qt::Key_PageDown);
    QCOMPARE(form->year(), 2025);
    table->setCursor(2, 2);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(p.session().currentUserName(), QStringLiteral("Hana"));
    QCOMPARE(p.session().shownYear(), 2025);
    QVERIFY(p.window().calendarArea()->dayPanelOpen());
}

void TestMonthOverview::pdfIsOneLandscapePageAndDataStaysAsItWas()
{
    Program p;
    p.choose(QStringLiteral("Eva"));
    const QString data = p.session().store.dataFolder();
    // A snapshot taken before the window opens; the final comparison proves that browsing, saving
    // and printing wrote nothing into the data folder.
    const auto before = SpecialFiles::snapshot(data);
    MonthOverviewWindow* form = p.openOverview();
    QVERIFY(form);
    // One step forward and back returns to May, and the saved and printed page must show that
    // month again.
    form->stepMonth(1);
    form->stepMonth(-1);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("mesic.pdf"));
    // Queues the path as the answer to the next save dialog, so savePdf writes there without
    // asking.
    p.test.dialogs.answerSaveFile(pdf);
    form->savePdf();
    QVERIFY(QFileInfo::exists(pdf));
    form->print();
    QCOMPARE(p.test.printing.printCount, 1);
    // The test printer keeps the last page as an image; a width greater than its height means the
    // page is landscape.
    QVERIFY(p.test.printing.page.width() > p.test.printing.page.height());
    QCOMPARE(SpecialFiles::snapshot(data), before);

    // The checks that need no outside tool have already run when the test is skipped here.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils is not installed");
    auto tool = [](const QString& name, const QStringList& arguments) {
        QProcess process;
        process.start(name, arguments);
        // Waits up to 120000 ms, i.e. two minutes, for the tool to finish.
        process.waitForFinished(120000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString info = tool(QStringLiteral("pdfinfo"), { pdf });
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    QVERIFY(size.hasMatch());
    // pdfinfo gives width x height, so a first number larger than the second means a landscape
    // page.
    QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
    const QString text
        = tool(QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
    QVERIFY2(text.contains(QString::fromUtf8("Směny – květen 2024")), qPrintable(text));
    for (const char* user : { "Adam", "Eva", "Hana", "Ondrej" })
        QVERIFY2(text.contains(QLatin1String(user)), user);
    // The print date comes from the fixed today of the fixture.
    QVERIFY(text.contains(QString::fromUtf8("Vytištěno 15.5.2024")));
}

void TestMonthOverview::chooserHidesRowsPerUser()
{
    Program p;
    p.choose(QStringLiteral("Eva"));
    MonthOverviewWindow* form = p.openOverview();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Reads the rows from the model the table shows at the moment, so each call sees the effect of
    // the last toggle or user change.
    auto rows = [form] {
        QStringList users;
        for (const MonthRow& row : form->table()->overview().rows)
            users.append(row.user);
        return users;
    };
    auto toggle = [form](int position) {
        QMenu* menu = form->findChild<QMenu*>("prehledVyberUzivatelu");
        QVERIFY(menu);
        // The items are looked up only after aboutToShow is emitted, the signal a real opening of
        // the menu sends.
        emit menu->aboutToShow();
        QAction* item
            = menu->findChild<QAction*>(QStringLiteral("prehledUzivatel_%1").arg(position));
        QVERIFY(item);
        item->trigger();
    };
    toggle(0); // Adam
    QCOMPARE(rows(), (QStringList { "Eva", "Hana", "Ondrej" }));
    QCOMPARE(form->table()->overview().hiddenCount, 1);
    // The hidden set is stored per shown user under that user's file name, so it applies only
    // while Eva is shown.
    QCOMPARE(p.session().database.hiddenInOverview("Eva.da3"), QStringList { "Adam.da3" });
    // shownPosition is the row of the shown user among the visible rows; with Adam hidden, Eva is
    // row 0.
    QCOMPARE(form->table()->overview().shownPosition, 0); // Eva's row is marked
    // Hana has her own choice: everybody.
    p.choose(QStringLiteral("Hana"));
    // Hana has hidden nobody, so all four rows are back and her row is at position 2.
    QCOMPARE(rows(), (QStringList { "Adam", "Eva", "Hana", "Ondrej" }));
    QCOMPARE(form->table()->overview().shownPosition, 2);
    p.choose(QStringLiteral("Eva"));
    QCOMPARE(rows(), (QStringList { "Eva", "Hana", "Ondrej" }));
    // Only Eva shown: her month in large cells is printed.
    toggle(2);
    toggle(3);
    QCOMPARE(rows(), QStringList { "Eva" });
    // Clearing the kept page first makes the next check prove that this print call produced a new
    // page.
    p.test.printing.page = QImage();
    form->print();
    QVERIFY(!p.test.printing.page.isNull());
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("eva.pdf"));
        p.test.dialogs.answerSaveFile(pdf);
        form->savePdf();
        QProcess process;
        process.start(
            QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
        QVERIFY(process.waitForFinished(120000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(QString::fromUtf8("Směny – květen 2024 – Eva")), qPrintable(text));
        QVERIFY(text.contains(QString::fromUtf8("Ranní")));
        QVERIFY(!text.contains(QLatin1String("Hana")));
    }
    // Toggling the same three positions again shows them; Eva's stored hidden list then becomes
    // empty.
    toggle(0);
    toggle(2);
    toggle(3);
    QCOMPARE(rows(), (QStringList { "Adam", "Eva", "Hana", "Ondrej" }));
    QCOMPARE(p.session().database.hiddenInOverview("Eva.da3"), QStringList());
}

// Pictures for a look by eye; written only when LOMVIDA_SCREENSHOTS names a folder.
void TestMonthOverview::screenshots()
{
    const QString folder = qEnvironmentVariable("LOMVIDA_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("LOMVIDA_SCREENSHOTS not set");
    // Two more users, whose names carry diacritics, make six rows for the pictures.
    Program p({ QStringLiteral("Jana Dvořáková"), QStringLiteral("Petr Novák") });
    p.choose(QStringLiteral("Eva"));
    MonthOverviewWindow* form = p.openOverview();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Lets pending layout and paint events run, so the grab shows the finished table.
    QCoreApplication::processEvents();
    QVERIFY(form->grab().save(folder + QStringLiteral("/month-overview.png")));
    QTemporaryDir out;
    const QString pdf = folder + QStringLiteral("/month-overview.pdf");
    p.test.dialogs.answerSaveFile(pdf);
    form->savePdf();
    form->print();
    QVERIFY(p.test.printing.page.save(folder + QStringLiteral("/month-overview-print.png")));
    // Hides every position except 1, so the last print has a single user.
    for (int position : { 0, 2, 3, 4, 5 })
        form->setUserShown(QFileInfo(p.session().store.filePathAt(position)).fileName(), false);
    form->print();
    QVERIFY(p.test.printing.page.save(folder + QStringLiteral("/month-one-user-print.png")));
}

QTEST_MAIN(TestMonthOverview)
#include "tst_monthoverview.moc"
