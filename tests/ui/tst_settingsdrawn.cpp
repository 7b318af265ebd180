/*
 * Draws the year grid of a freshly started program twice and checks that the two drawings differ:
 * once with default settings, and once with a single setting stored with a value other than its
 * default. drawn() builds the same user record on every call, optionally writes one setting before
 * start(), and returns a copy of the grid held by the main window's calendar area. digest()
 * flattens a grid into comparable lines of text, and usesColor() searches it for one colour. The
 * data rows pair calendar view mode 0 or 1 with a key and a value. A last test stores several
 * settings together and checks the colours of particular day cells.
 */
#include "core/Session.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"

#include <QtTest>

// The program settings that change a drawing reach both calendars of the running program:
// each one, stored with a value other than its default, changes what is drawn.

namespace {

// Odd is both the value stored for every Barva row and the colour searched for afterwards. Because
// the base drawing must not contain it, finding it in the changed drawing shows that the stored
// setting reached the drawing.
constexpr quint32 Odd = 0x123456; // a colour no default and no shift uses

// Turns each visible part of a grid into one line of text, always in the same order. Two digests
// are therefore equal only when all of these match: cells, labels, month and quarter boxes, legend
// entries and status figures. Colours are written in hex.
QStringList digest(const YearGrid& g)
{
    QStringList out;
    auto hex = [](quint32 c) { return QString::number(c, 16); };
    // Cells, months and quarters are read from index 1 upward, so element 0 of these arrays never
    // enters the digest.
    for (int i = 1; i <= GridGeometry::CellCount; ++i) {
        const GridCell& c = g.Lb1[std::size_t(i)];
        // Bold, border and hidden are joined with no separator. That is enough here, because
        // digests are only compared for inequality.
        out << QStringLiteral("cell %1 %2 %3 %4%5%6")
                   .arg(i)
                   .arg(c.text, hex(c.back))
                   .arg(c.bold)
                   .arg(c.border)
                   .arg(c.hidden);
    }
    for (const GridLabel& l : g.Lb2)
        out << QStringLiteral("label %1 %2 %3").arg(l.text, hex(l.back)).arg(l.visible);
    for (int m = 1; m <= 12; ++m) {
        const MonthBox& b = g.months[std::size_t(m)];
        out << QStringList { QStringLiteral("month"), hex(b.back), b.Label10, b.Label11, b.Label21,
            b.Label15, b.Label16 }
                   .join(QLatin1Char(' '));
    }
    for (int q = 1; q <= 4; ++q) {
        const QuarterBox& b = g.quarters[std::size_t(q)];
        out << QStringList { QStringLiteral("quarter"), hex(b.back), b.Label12, b.Label13,
            b.Label23 }
                   .join(QLatin1Char(' '));
    }
    // The three legend lists are walked in a fixed order, so a legend item moving from one list to
    // another also changes the digest.
    for (const auto* items : { &g.legend.strip, &g.legend.print, &g.legend.symbols }) {
        for (const LegendItem& item : *items)
            out << QStringLiteral("legend %1 %2 %3")
                       .arg(item.visible)
                       .arg(hex(item.color), item.caption);
    }
    // The status figures are added as they are. A setting that changes only these totals, and
    // nothing drawn, still makes the digests differ.
    out << g.status.dailyHours << g.status.yearHours << g.status.workDays << g.status.freeDays;
    return out;
}

// Reports whether a colour appears where a user would see it. Hidden cells and invisible legend
// items are skipped, while labels and month boxes are checked whatever their state. Quarter boxes
// are not searched.
bool usesColor(const YearGrid& g, quint32 color)
{
    // Unlike digest(), this walks the whole cell array, index 0 included.
    for (const GridCell& c : g.Lb1) {
        if (!c.hidden && c.back == color)
            return true;
    }
    for (const GridLabel& l : g.Lb2) {
        if (l.back == color)
            return true;
    }
    for (const MonthBox& b : g.months) {
        if (b.back == color)
            return true;
    }
    for (const auto* items : { &g.legend.strip, &g.legend.print, &g.legend.symbols }) {
        for (const LegendItem& item : *items) {
            if (item.visible && item.color == color)
                return true;
        }
    }
    return false;
}

// A user whose calendars show everything a setting can change: a shift cycle, vacation in
// both calendars, a regular and an irregular appointment, holidays in the shift calendar.
YearGrid drawn(int viewMode, const char* key = nullptr, const char* value = nullptr)
{
    RunningProgram program; // 15 May 2024
    // Every call builds a new program and writes the same record, so the base grid and the changed
    // grid can differ only by the one setting.
    program.writeUser(QStringLiteral("Adam"), [viewMode](UserRecord& r) {
        setShiftCycle(r, { 1, 1, 2, 2, 3, 3, 5, 5 });
        r.CycleStartIndex = 1;
        r.CycleYear.set(QStringLiteral("2024"));
        r.LastViewMode = qint16(viewMode);
        r.ShowHolidaysInShiftCalendar = -1;
        // Vacation slots are indexed as pair * 2 + mode. With pairs 1 and 2, mode 0 uses slots 2
        // and 4 and mode 1 uses slots 3 and 5, so both calendars get the same two dates.
        for (int mode = 0; mode < 2; ++mode) {
            r.ShowVacationOnPanel[std::size_t(mode)] = -1;
            r.VacationDates[std::size_t(1 * 2 + mode)].set(QStringLiteral("15.7."));
            r.VacationDates[std::size_t(2 * 2 + mode)].set(QStringLiteral("26.7."));
        }
        // Regular and irregular appointments go only into mode-0 slots: 6 * 2 = 12 and 1 * 2 = 2.
        r.ShowRegularDate[0] = -1;
        r.RegularDates[6 * 2].set(QStringLiteral("20.6.2024"));
        r.IrregularDates[1 * 2].set(QStringLiteral("4.6."));
    });
    // With a null key every setting keeps its default. The setting must be written before start(),
    // because the grid read below is the one drawn at start.
    if (key)
        program.setting(key, value);
    program.start();
    const YearGrid& grid = program.window().calendarArea()->grid();
    // A different view mode is only warned about here. The test compares viewMode itself, so the
    // failure is reported there with the row's data.
    if (grid.viewMode != viewMode)
        qWarning("drawn in calendar %d instead of %d", grid.viewMode, viewMode);
    // The grid is returned by value because the program, which owns it, is destroyed when this
    // function returns. A reference would dangle.
    return grid;
}

} // namespace

class TestSettingsDrawn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives a calendar (0 or 1), a stored key and a value. Colour keys get Odd, and
    // switches get True or False. The shift calendar rows cover a smaller set of keys.
    void eachSettingChangesTheDrawing_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString odd = QString::number(Odd);
        // The row name joins the calendar and the key, so each data tag is unique.
        for (const char* key : { "BarvaSobota", "BarvaNedele", "BarvaStSvatek", "BarvaAktTyden",
                 "BarvaDovolena", "BarvaPravTermin" })
            row(QStringLiteral("working week %1").arg(key).toUtf8().constData(), 0,
                QString::fromUtf8(key), odd);
        row("working week StSvatky", 0, QStringLiteral("StSvatky"), QStringLiteral("True"));
        row("working week DnesniDen", 0, QStringLiteral("DnesniDen"), QStringLiteral("False"));
        row("working week BarevnyTyden", 0, QStringLiteral("BarevnyTyden"),
            QStringLiteral("False"));
        row("working week Dekada", 0, QStringLiteral("Dekada"), QStringLiteral("True"));
        row("working week ZobrazeniDekady", 0, QStringLiteral("ZobrazeniDekady"),
            QStringLiteral("False"));
        row("working week PocitatDovolenou", 0, QStringLiteral("PocitatDovolenou"),
            QStringLiteral("False"));
        row("working week ZobrazitNep", 0, QStringLiteral("ZobrazitNep"), QStringLiteral("True"));
        row("working week UkazatPravidelneTerminy", 0, QStringLiteral("UkazatPravidelneTerminy"),
            QStringLiteral("True"));
        for (const char* key :
            { "BarvaSobota", "BarvaNedele", "BarvaStSvatek", "BarvaAktTyden", "BarvaDovolena" })
            row(QStringLiteral("shifts %1").arg(key).toUtf8().constData(), 1,
                QString::fromUtf8(key), odd);
        row("shifts DnesniDen", 1, QStringLiteral("DnesniDen"), QStringLiteral("False"));
        row("shifts BarevnyTyden", 1, QStringLiteral("BarevnyTyden"), QStringLiteral("False"));
        row("shifts Dekada", 1, QStringLiteral("Dekada"), QStringLiteral("True"));
        row("shifts ZobrazeniDekady", 1, QStringLiteral("ZobrazeniDekady"),
            QStringLiteral("False"));
        row("shifts PocitatDovolenou", 1, QStringLiteral("PocitatDovolenou"),
            QStringLiteral("False"));
    }

    void eachSettingChangesTheDrawing()
    {
        QFETCH(int, viewMode);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The baseline must lack Odd. Otherwise the colour check below could pass without the
        // setting having any effect.
        const YearGrid base = drawn(viewMode);
        QCOMPARE(base.viewMode, viewMode);
        QVERIFY(!usesColor(base, Odd));

        const YearGrid changed
            = drawn(viewMode, key.toUtf8().constData(), value.toUtf8().constData());
        QCOMPARE(changed.viewMode, viewMode);
        // Any difference in the digest is accepted. This proves the setting is read while drawing,
        // not how it is drawn.
        QVERIFY2(digest(changed) != digest(base), qPrintable(key + QStringLiteral(" not drawn")));
        // Colour keys must also leave Odd somewhere visible, so a colour setting that changed
        // something else does not pass.
        if (key.startsWith(QLatin1String("Barva")))
            QVERIFY2(usesColor(changed, Odd), qPrintable(key + QStringLiteral(" colour not used")));
    }

    // All at once, as a user who changed many of them sees it.
    void manySettingsTogether()
    {
        // Here the day is given explicitly, and only the mode-0 vacation slots are filled.
        RunningProgram program(QDate(2024, 5, 15));
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            r.ShowVacationOnPanel[0] = -1;
            r.VacationDates[1 * 2].set(QStringLiteral("15.7."));
            r.VacationDates[2 * 2].set(QStringLiteral("26.7."));
        });
        // The stored decimal strings are expected back unchanged as cell colours: 255 on 18 May,
        // 16711680 on 19 May, and 65535 on 17 July, which lies between the vacation dates 15.7.
        // and 26.7.
        program.setting("BarvaSobota", "255");
        program.setting("BarvaNedele", "16711680");
        program.setting("BarvaDovolena", "65535");
        program.setting("Dekada", "True");
        program.start();
        const YearGrid& grid = program.window().calendarArea()->grid();
        // Looks up the cell that shows a date and returns its background colour. If no cell shows
        // that date, it returns all ones.
        auto backOf = [&grid](QDate date) {
            for (int i = 1; i <= GridGeometry::CellCount; ++i) {
                if (grid.dateOf(i) == date)
                    return grid.Lb1[std::size_t(i)].back;
            }
            return quint32(0xFFFFFFFF);
        };
        QCOMPARE(backOf(QDate(2024, 5, 18)), 255u); // Saturday
        QCOMPARE(backOf(QDate(2024, 5, 19)), 16711680u); // Sunday
        QCOMPARE(backOf(QDate(2024, 7, 17)), 65535u); // vacation
        QVERIFY(backOf(QDate(2024, 3, 12)) != 0xFFFFFFu); // a decade day is highlighted
        QCOMPARE(backOf(QDate(2024, 3, 5)), 0xFFFFFFu); // a day of the first decade is not
    }
};

QTEST_MAIN(TestSettingsDrawn)
#include "tst_settingsdrawn.moc"
