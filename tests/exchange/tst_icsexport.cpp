/*
 * Tests the ICS export end to end. Each test writes a user record into a temporary platform's data
 * folder through Export, runs the command line with export options, and reads the written file
 * back with libical into ParsedCalendar and ParsedEvent values. The expected shifts come from
 * shiftCalendar, which builds the continuous-operation year from the same record, and the expected
 * holidays come from holidaysForYear. Times and day changes go into the database beside the user
 * file through Export::store before run, so the export sees them. The remaining helpers check the
 * raw text: escaping, folding, CRLF line ends and the VTIMEZONE block.
 */
#include "core/CommandLine.h"
#include "exchange/CalendarEvents.h"
#include "exchange/IcsCommand.h"
#include "exchange/IcsFile.h"
#include "rules/Holidays.h"
#include "rules/ShiftCycle.h"
#include "rules/ShiftYear.h"
#include "store/Database.h"
#include "support/ByteFixture.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include <libical/ical.h>

using namespace Fixture;

namespace {
// The fixed "today" is given to both the TestPlatform and readIcsRequest. Without --from and --to
// the export covers this date's year, which is why yearMatchesTheCalendar expects every event to
// start in 2025.
const QDate today(2025, 3, 10);
// A name with non-ASCII letters, used both for the user file and the calendar name; its
// percent-encoded UTF-8 form ends every UID (see sameDataSameUids).
const QString userName = QString::fromUtf8("Jana Dvořáková");
// Two first, two second (named), two third, two fourth (unnamed) shifts, each followed by a free
// day.
const int cycle[] = { 1, 1, 5, 2, 2, 5, 3, 3, 5, 4, 4, 5 };

// A shift worker whose calendar is the continuous-operation one. The working-week calendar
// has vacation and an appointment of its own, which the export must leave out.
UserRecord shiftWorker(bool czech)
{
    // Starts from the defaults for 2025, then overrides only what the tests rely on. Boolean flags
    // are written as -1 for true and 0 for false, as CzechHolidays and ShowVacationOnPanel show.
    UserRecord r;
    ApplyNewUserDefaults(r, 2025);
    r.Initialized = -1;
    r.LastViewMode = 1;
    r.CzechHolidays = czech ? -1 : 0;
    // The cycle goes in from index 1. shiftCalendar and shiftCalendarVacationTakesTheShifts copy
    // the array from index 0 as it stands.
    for (std::size_t d = 0; d < std::size(cycle); ++d)
        r.ShiftCycle[d + 1] = int16_t(cycle[d]);
    // The start index together with CycleYear anchors the cycle. PocitejRoky carries that anchor
    // to any other year the export covers.
    r.CycleStartIndex = 4;
    r.CycleYear.set("2025");
    // The second kind gets its own name. The fourth is cleared, so it keeps the default name "4.
    // směna" that the tests look for, as do the first and third.
    r.ShiftNames[2].set("Odpolední");
    r.ShiftNames[4].set("");
    // Dates are stored in pairs, indexed as slot*2+mode. The first day goes in at slot and the
    // last at slot+1, so vacation(1, 1, ...) writes indexes 3 and 5. Mode 1 is the
    // continuous-operation calendar and mode 0 the working-week one, whose 2.–4.6. period must not
    // appear in the export.
    auto vacation = [&](int slot, int mode, const char* first, const char* last) {
        r.VacationDates[std::size_t(slot * 2 + mode)].set(QString::fromUtf8(first));
        r.VacationDates[std::size_t((slot + 1) * 2 + mode)].set(QString::fromUtf8(last));
    };
    vacation(1, 1, "28.7.", "5.8."); // over a month end
    vacation(3, 1, "22.12.", "31.12.");
    // Next year's period starts the day after the 31.12. end. A range over both years must join
    // the two into one event, 22.12.2025–2.1.2026, with its end written as 3.1.2026.
    vacation(41, 1, "1.1.", "2.1."); // next year, straight after the last one
    vacation(1, 0, "2.6.", "4.6.");
    // Regular dates use the same index scheme. The mode-0 date at index 10 belongs to the
    // working-week calendar, so the export shows only 15.3. and 1.9.
    r.RegularDates[3 * 2 + 1].set("15.3.2024"); // confirmed last year: still every 15 March
    r.RegularDates[9 * 2 + 1].set("1.9.2025");
    r.RegularDates[5 * 2 + 0].set("20.5.2025");
    r.IrregularSetNames[0].set("Zubař");
    r.IrregularSetNames[1].set("Školení");
    // The last index bit picks the set: 0 for the first name, 1 for the second. So 4.2. is
    // expected under both names, and 1.9. only under the first.
    r.IrregularDates[1 * 2 + 0].set("4.2.");
    r.IrregularDates[2 * 2 + 0].set("1.9.");
    r.IrregularDates[1 * 2 + 1].set("4.2.");
    r.IrregularDates[2 * 2 + 1].set("01.05."); // stored with a zero: marks no day
    return r;
}

// One VEVENT as parse reads it. start and end are dates, and for all-day events end is exclusive:
// a 28.7.–5.8. vacation reads as end 6.8.
struct ParsedEvent {
    QString uid, summary, category;
    QDate start, end;
    QDateTime stamp;
    bool allDay = false;
    // A timed event: its wall-clock times and zone as written, the instants libical reads.
    QString startWall, endWall, startZone, endZone;
    QDateTime startUtc, endUtc;
    QStringList alarms; // "ACTION TRIGGER" of each VALARM
};

// of() keeps the file's order, which the tests rely on when they index its result.
struct ParsedCalendar {
    QString name, prodid, version;
    QStringList zones; // TZID of each VTIMEZONE
    QList<int> zoneYears; // the years of the VTIMEZONE's observances
    QList<ParsedEvent> events;
    QList<ParsedEvent> of(const QString& category) const
    {
        QList<ParsedEvent> list;
        for (const ParsedEvent& e : events) {
            if (e.category == category)
                list.append(e);
        }
        return list;
    }
};

// Drops the time part. For DATE values libical leaves it zero.
QDate dateOf(icaltimetype t)
{
    return QDate(t.year, t.month, t.day);
}

// Maps a null pointer to a null QString, so an absent property compares as empty instead of
// crashing.
QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// Empty when the property carries no TZID parameter, as for values in UTC or floating time.
QString tzidOf(icalproperty* p)
{
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    return tzid ? text(icalparameter_get_tzid(tzid)) : QString();
}

// Prints the clock time exactly as written in the file, without any zone conversion. Tests compare
// it with what the user sees printed.
QString wallText(icaltimetype t)
{
    return QDateTime(dateOf(t), QTime(t.hour, t.minute, t.second))
        .toString(QStringLiteral("d.M.yyyy HH:mm"));
}

// Returns an invalid QDateTime when libical attached no zone, so a UTC comparison fails instead of
// falling back to local time.
QDateTime utcOf(icalcomponent* cal, icalproperty* p)
{
    // The time read in the zone of its TZID, as the calendar's VTIMEZONE defines it.
    const icaltimetype t = icalproperty_get_datetime_with_component(p, cal);
    if (!t.zone)
        return {};
    return QDateTime::fromSecsSinceEpoch(
        qint64(icaltime_as_timet_with_zone(t, const_cast<icaltimezone*>(t.zone))), Qt::UTC);
}

// Three passes over the parsed tree: calendar properties, then VEVENTs, then VTIMEZONEs. An
// unparseable input gives an empty ParsedCalendar, which the following comparisons reject. All
// strings are copied into QStrings before the tree is freed at the end.
ParsedCalendar parse(const QByteArray& bytes)
{
    ParsedCalendar parsed;
    icalcomponent* cal = icalparser_parse_string(bytes.constData());
    if (!cal)
        return parsed;
    for (icalproperty* p = icalcomponent_get_first_property(cal, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(cal, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(p) == ICAL_X_PROPERTY
            && text(icalproperty_get_x_name(p)) == "X-WR-CALNAME")
            parsed.name = text(icalproperty_get_x(p));
        if (icalproperty_isa(p) == ICAL_PRODID_PROPERTY)
            parsed.prodid = text(icalproperty_get_prodid(p));
        if (icalproperty_isa(p) == ICAL_VERSION_PROPERTY)
            parsed.version = text(icalproperty_get_version(p));
    }
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ParsedEvent event;
        event.uid = text(icalcomponent_get_uid(e));
        event.summary = text(icalcomponent_get_summary(e));
        // Only the first CATEGORIES property is read. The export writes one category per event.
        if (icalproperty* c = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY))
            event.category = text(icalproperty_get_categories(c));
        const icaltimetype start = icalcomponent_get_dtstart(e);
        const icaltimetype end = icalcomponent_get_dtend(e);
        // An event counts as all-day only when both DTSTART and DTEND are DATE values. Otherwise
        // the wall times, zones and UTC instants are filled in too.
        event.allDay = start.is_date && end.is_date;
        event.start = dateOf(start);
        event.end = dateOf(end);
        if (!event.allDay) {
            icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
            icalproperty* dtend = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY);
            event.startWall = wallText(icalproperty_get_dtstart(dtstart));
            event.endWall = wallText(icalproperty_get_dtend(dtend));
            event.startZone = tzidOf(dtstart);
            event.endZone = tzidOf(dtend);
            event.startUtc = utcOf(cal, dtstart);
            event.endUtc = utcOf(cal, dtend);
        }
        // Each alarm becomes its ACTION and TRIGGER values joined by a space. A 30-minute reminder
        // reads "DISPLAY -PT30M".
        for (icalcomponent* a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT)) {
            icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
            icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            event.alarms.append(QStringLiteral("%1 %2").arg(
                action ? text(icalproperty_get_value_as_string(action)) : QString(),
                trigger ? text(icalproperty_get_value_as_string(trigger)) : QString()));
        }
        // DTSTAMP is taken as UTC, so it can be compared directly with the `now` passed to
        // Export::run.
        const icaltimetype stamp = icalcomponent_get_dtstamp(e);
        event.stamp = QDateTime::fromSecsSinceEpoch(
            qint64(icaltime_as_timet_with_zone(stamp, icaltimezone_get_utc_timezone())), Qt::UTC);
        parsed.events.append(event);
    }
    // Collects each VTIMEZONE's TZID and the DTSTART year of every observance inside it. The
    // smallest year shows how far back the definition reaches.
    for (icalcomponent* z = icalcomponent_get_first_component(cal, ICAL_VTIMEZONE_COMPONENT); z;
         z = icalcomponent_get_next_component(cal, ICAL_VTIMEZONE_COMPONENT)) {
        parsed.zones.append(
            text(icalproperty_get_tzid(icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY))));
        for (icalcomponent* o = icalcomponent_get_first_component(z, ICAL_ANY_COMPONENT); o;
             o = icalcomponent_get_next_component(z, ICAL_ANY_COMPONENT))
            parsed.zoneYears.append(icalcomponent_get_dtstart(o).year);
    }
    icalcomponent_free(cal);
    return parsed;
}

// The VTIMEZONE of a calendar text as written.
QByteArray zoneBlock(const QByteArray& calendar)
{
    // Runs from BEGIN:VTIMEZONE up to, but not including, the END line. Empty when either marker
    // is missing or they are out of order.
    const qsizetype begin = calendar.indexOf("BEGIN:VTIMEZONE");
    const qsizetype end = calendar.indexOf("END:VTIMEZONE");
    return begin < 0 || end < begin ? QByteArray() : calendar.mid(begin, end - begin);
}

// The continuous-operation calendar of the record for one year, as the window computes it.
ShiftYear shiftCalendar(const UserRecord& r, int year)
{
    // Only dayKinds and status.workDays of the result are used. The hours are set to a uniform 7.5
    // for every kind just to give complete input.
    ShiftInputs in;
    in.year = year;
    for (std::size_t d = 0; d < in.shiftCycle.size(); ++d)
        in.shiftCycle[d] = r.ShiftCycle[d];
    in.cycleLength = cycleLengthOf(in.shiftCycle);
    // PocitejRoky's result is dereferenced directly, so the record must carry a cycle year from
    // which the given year can be reached.
    in.yearCycleStartIndex
        = *PocitejRoky(r.CycleStartIndex, r.CycleYear.text(), in.cycleLength, year);
    for (int k = 1; k <= 8; ++k)
        in.shiftHours[std::size_t(k)] = "7.5";
    in.workHours = "7.5";
    in.holidays = holidaysForYear({ true, false }, year);
    return ComputeShiftYear(in);
}

// Fixture for one test: the TestPlatform pinned to `today`, with the record saved as the default
// user's file. Later user files and database settings go into the same folders.
class Export {
public:
    // The data folder is created first, because the user file is written inside it.
    explicit Export(const UserRecord& record)
        : tp(today)
    {
        QDir().mkpath(tp.dataFolder());
        writeFile(tp.userFile(userName), encodeUserRecord(record));
    }
    // The command line's reading of the arguments, then the export; the error or empty.
    QString run(
        const QStringList& arguments, const QDateTime& now = QDateTime::currentDateTimeUtc())
    {
        // The first element stands in for the program name, as argv[0] does. Errors come back in
        // order: command-line parsing, then reading the request, then the export itself. An empty
        // string means the file was written.
        const CommandLine commandLine(QStringList { "lomvida" } + arguments);
        if (!commandLine.error().isEmpty())
            return commandLine.error();
        QString error;
        const std::optional<IcsRequest> request = readIcsRequest(commandLine, today, &error);
        return request ? exportIcs(tp.platform(), *request, now) : error;
    }
    // Files live in the program folder, beside the "Data" entry, which the folder listings in the
    // tests take into account.
    QString file(const QString& name = "out.ics") const { return tp.programFolder() + "/" + name; }
    // Shift times and day changes in the database beside the user file, as the program stores
    // them.
    void store(const QHash<QString, QString>& settings, const QList<DayChange>& changes = {})
    {
        Database db;
        QCOMPARE(db.open(tp.dataFolder()), QString());
        const QString user = QFileInfo(tp.userFile(userName)).fileName();
        QVERIFY(db.setUserSettings(user, settings));
        for (const DayChange& change : changes)
            QVERIFY(db.setDayChange(user, change));
    }

    TestPlatform tp;
};

// The events of the shift calendar's category, by their start day.
QMap<QDate, ParsedEvent> shiftsByDay(const ParsedCalendar& cal)
{
    // One event per start day. A second event starting on the same day would replace the first in
    // the map.
    QMap<QDate, ParsedEvent> shifts;
    for (const ParsedEvent& e : cal.of(QString::fromUtf8("Směna")))
        shifts.insert(e.start, e);
    return shifts;
}
}

class TestIcsExport : public QObject {
    Q_OBJECT
private slots:
    // Keeps QStandardPaths away from the real user locations while the tests run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void yearMatchesTheCalendar_data();
    void yearMatchesTheCalendar();
    void twoYearsJoinVacationOverNewYear();
    void sameDataSameUids();
    void libraryFormsTheText();
    void requestErrors_data();
    void requestErrors();
    void userErrors();
    void fileReplacedInOneStep();
    void unwritableFileKeepsTheOldOne();
    void timedShiftsKeepTheirClockTimes_data();
    void timedShiftsKeepTheirClockTimes();
    void shiftCalendarVacationTakesTheShifts_data();
    void shiftCalendarVacationTakesTheShifts();
};

void TestIcsExport::yearMatchesTheCalendar_data()
{
    // Each row runs the whole check once with each country's holiday set.
    QTest::addColumn<bool>("czech");
    QTest::newRow("Czech holidays") << true;
    QTest::newRow("Slovak holidays") << false;
}

void TestIcsExport::yearMatchesTheCalendar()
{
    QFETCH(bool, czech);
    const UserRecord record = shiftWorker(czech);
    Export ex(record);
    // A fixed stamp with seconds, so DTSTAMP can be compared exactly rather than roughly.
    const QDateTime now(QDate(2025, 3, 10), QTime(8, 30, 5), Qt::UTC);
    QCOMPARE(ex.run({ "--ics", ex.file() }, now), QString());
    const ParsedCalendar cal = parse(readFile(ex.file()));

    QCOMPARE(cal.name, QString::fromUtf8("Lomvida – ") + userName);
    QCOMPARE(cal.version, QString("2.0"));
    QVERIFY(cal.prodid.contains("Lomvida"));
    // With no range given, everything lies in today's year and is a whole-day event, since the
    // record has no shift times.
    for (const ParsedEvent& e : cal.events) {
        QVERIFY2(e.allDay, qPrintable(e.uid));
        QCOMPARE(e.stamp, now);
        QVERIFY2(e.start.year() == 2025, qPrintable(e.uid));
    }

    // Shifts: the days of each kind the shift calendar has; free days are not exported.
    const ShiftYear shifts = shiftCalendar(record, 2025);
    const QList<ParsedEvent> shiftEvents = cal.of(QString::fromUtf8("Směna"));
    // workDays is a string, so the event count is turned into text before comparing.
    QCOMPARE(QString::number(shiftEvents.size()), shifts.status.workDays);
    const QString names[] = { "", QString::fromUtf8("První směna"), QString::fromUtf8("Odpolední"),
        QString::fromUtf8("Třetí směna"), QString::fromUtf8("4. směna") };
    // For each kind, the named events must fall exactly on the days the shift calendar marks with
    // that kind. dayKinds is indexed from 0, hence dayOfYear()-1.
    for (int kind = 1; kind <= 4; ++kind) {
        const int expected = int(std::count(shifts.dayKinds.begin(), shifts.dayKinds.end(), kind));
        // More than 50 days of each kind guards against a comparison that would trivially pass
        // with zero.
        QVERIFY(expected > 50);
        int exported = 0;
        for (const ParsedEvent& e : shiftEvents) {
            QCOMPARE(e.end, e.start.addDays(1));
            if (e.summary == names[kind]) {
                ++exported;
                QCOMPARE(shifts.dayKinds[std::size_t(e.start.dayOfYear() - 1)], kind);
            }
        }
        QCOMPARE(exported, expected);
    }

    // Vacation of the user's calendar, a period as one event, the end exclusive.
    const QList<ParsedEvent> vacation = cal.of(QString::fromUtf8("Dovolená"));
    QCOMPARE(vacation.size(), 2);
    QCOMPARE(vacation[0].start, QDate(2025, 7, 28));
    QCOMPARE(vacation[0].end, QDate(2025, 8, 6));
    QCOMPARE(vacation[1].start, QDate(2025, 12, 22));
    QCOMPARE(vacation[1].end, QDate(2026, 1, 1));
    QCOMPARE(vacation[0].summary, QString::fromUtf8("Dovolená"));

    // 15.3. is still exported although it was confirmed in 2024, and the working-week 20.5.2025 is
    // not.
    const QList<ParsedEvent> regular = cal.of(QString::fromUtf8("Pravidelný termín"));
    QCOMPARE(regular.size(), 2);
    QCOMPARE(regular[0].start, QDate(2025, 3, 15));
    QCOMPARE(regular[1].start, QDate(2025, 9, 1));

    const QList<ParsedEvent> irregular = cal.of(QString::fromUtf8("Nepravidelný termín"));
    // Both sets have 4.2., in an order not fixed by the test, so their names are compared as a
    // set. "01.05." yields no event.
    QCOMPARE(irregular.size(), 3);
    QCOMPARE(irregular[0].start, QDate(2025, 2, 4));
    QCOMPARE(irregular[1].start, QDate(2025, 2, 4));
    QCOMPARE(QSet<QString>({ irregular[0].summary, irregular[1].summary }),
        QSet<QString>({ QString::fromUtf8("Zubař"), QString::fromUtf8("Školení") }));
    QCOMPARE(irregular[2].start, QDate(2025, 9, 1));
    QCOMPARE(irregular[2].summary, QString::fromUtf8("Zubař"));

    // Holidays: every day of the user's set in that year, with its name; by default the set
    // as that year's law has it (Czech Good Friday, Slovak working-day holidays named so).
    const HolidayTable table = holidaysForYear({ czech, true }, 2025);
    QList<ParsedEvent> holidays = cal.of(QString::fromUtf8("Státní svátek"));
    int expectedHolidays = 0;
    // Walks every day of the year in order, so the holidays must come in date order. Their names
    // are compared with surrounding spaces trimmed.
    for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1)) {
        const int slot = table.find(d.day(), d.month());
        if (slot < 0)
            continue;
        QVERIFY2(expectedHolidays < holidays.size(), qPrintable(d.toString()));
        QCOMPARE(holidays[expectedHolidays].start, d);
        QCOMPARE(holidays[expectedHolidays].summary, table.shownName(slot).trimmed());
        ++expectedHolidays;
    }
    QCOMPARE(holidays.size(), expectedHolidays);
    QVERIFY(expectedHolidays >= 12);

    // The total equals the sum of the categories, so no event of any other kind was written.
    QCOMPARE(cal.events.size(),
        shiftEvents.size() + vacation.size() + regular.size() + irregular.size() + holidays.size());
}

void TestIcsExport::twoYearsJoinVacationOverNewYear()
{
    const UserRecord record = shiftWorker(true);
    Export ex(record);
    // An explicit two-year range limited to shifts and vacation. Next year's vacation joins the
    // December one into 22.12.–2.1., with an exclusive end of 3.1.
    QCOMPARE(ex.run({ "--ics", ex.file(), "--from", "1.1.2025", "--to", "31.12.2026", "--what",
                 "smeny,dovolena" }),
        QString());
    const ParsedCalendar cal = parse(readFile(ex.file()));
    const QList<ParsedEvent> vacation = cal.of(QString::fromUtf8("Dovolená"));
    QCOMPARE(vacation.size(), 2);
    QCOMPARE(vacation[1].start, QDate(2025, 12, 22));
    QCOMPARE(vacation[1].end, QDate(2026, 1, 3));
    // The expected shift count is the work days of both years added together.
    const int shiftDays = shiftCalendar(record, 2025).status.workDays.toInt()
        + shiftCalendar(record, 2026).status.workDays.toInt();
    QCOMPARE(int(cal.of(QString::fromUtf8("Směna")).size()), shiftDays);
    QCOMPARE(cal.events.size(), vacation.size() + shiftDays);

    // A range inside the years cuts the events at its ends.
    QCOMPARE(ex.run({ "--ics", ex.file(), "--from", "1.8.2025", "--to", "1.1.2026", "--what",
                 "dovolena" }),
        QString());
    // From 1.8.2025 to 1.1.2026: the summer vacation starts at the cut on 1.8. instead of 28.7.,
    // and the joined one ends with 1.1. included, so its exclusive end is 2.1.
    const QList<ParsedEvent> cut = parse(readFile(ex.file())).events;
    QCOMPARE(cut.size(), 2);
    QCOMPARE(cut[0].start, QDate(2025, 8, 1));
    QCOMPARE(cut[0].end, QDate(2025, 8, 6));
    QCOMPARE(cut[1].end, QDate(2026, 1, 2));
}

void TestIcsExport::sameDataSameUids()
{
    // Two runs on different days must produce identical UIDs, so the UID cannot depend on the
    // stamp.
    Export ex(shiftWorker(true));
    QCOMPARE(
        ex.run({ "--ics", ex.file("a.ics") }, QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)),
        QString());
    QCOMPARE(
        ex.run({ "--ics", ex.file("b.ics") }, QDateTime(QDate(2025, 3, 11), QTime(9, 0), Qt::UTC)),
        QString());
    QStringList first, second;
    for (const ParsedEvent& e : parse(readFile(ex.file("a.ics"))).events)
        first.append(e.uid);
    for (const ParsedEvent& e : parse(readFile(ex.file("b.ics"))).events)
        second.append(e.uid);
    // The UIDs must all differ, end with the percent-encoded UTF-8 user name, and start with
    // yyyyMMdd, a lowercase kind word and an optional 1 or 2.
    QVERIFY(first.size() > 250);
    QCOMPARE(first, second);
    QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), first.size());
    for (const QString& uid : first) {
        QVERIFY2(
            uid.endsWith("-Jana%20Dvo%C5%99%C3%A1kov%C3%A1@cz.lomvida.Lomvida"), qPrintable(uid));
        QVERIFY2(
            QRegularExpression("^2025\\d{4}-[a-z]+[12]?-").match(uid).hasMatch(), qPrintable(uid));
    }
    // Another user's events are other events.
    CalendarEvent shift { EventKind::Shift, QDate(2025, 1, 1), QDate(2025, 1, 1), "x", {}, {} };
    QVERIFY(icsUid(shift, "Adam") != icsUid(shift, "Eva"));
    QCOMPARE(icsUid(shift, " Adam "), icsUid(shift, "Adam"));
}

void TestIcsExport::libraryFormsTheText()
{
    // A long name with characters iCalendar escapes: folded, escaped, CRLF, by the library.
    UserRecord record = shiftWorker(true);
    // Semicolon, comma and backslash must each be escaped with a backslash in the SUMMARY text.
    record.IrregularSetNames[0].set("Porada; A, B\\C");
    Export ex(record);
    QCOMPARE(ex.run({ "--ics", ex.file(), "--what", "nepravidelne" }), QString());
    const QByteArray bytes = readFile(ex.file());
    QVERIFY(bytes.contains("SUMMARY:Porada\\; A\\, B\\\\C\r\n"));
    // Splitting on LF leaves an empty last element only if the file ends with a line break. Every
    // line before it must end in CR and stay within 75 octets.
    const QList<QByteArray> lines = bytes.split('\n');
    QVERIFY(lines.last().isEmpty());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
        QVERIFY2(lines[i].size() <= 76, lines[i].constData()); // 75 octets and the CR
    }
    QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
    // Reading the text back undoes the escaping and gives the original name.
    QCOMPARE(parse(bytes).events.first().summary, QString::fromUtf8("Porada; A, B\\C"));
    // A name of 30 letters, most of them escaped in the UID: folded lines, read back whole.
    const QString longName = QString::fromUtf8("Žofie Příhodová-Nováková Úštěk");
    // A second user file is written; --user chooses it over the fixture's default user.
    QVERIFY(writeFile(ex.tp.userFile(longName), encodeUserRecord(shiftWorker(true))));
    QCOMPARE(ex.run({ "--ics", ex.file("long.ics"), "--user", longName, "--what", "svatky" }),
        QString());
    const QByteArray folded = readFile(ex.file("long.ics"));
    // The percent-encoded name makes the UID line long enough to be folded, yet the name and the
    // New Year UID read back whole.
    QVERIFY(folded.contains("\r\n "));
    const ParsedCalendar cal = parse(folded);
    QCOMPARE(cal.name, QString::fromUtf8("Lomvida – ") + longName);
    const CalendarEvent newYear { EventKind::Holiday, QDate(2025, 1, 1), QDate(2025, 1, 1), {}, {},
        {} };
    QCOMPARE(cal.events.first().uid, icsUid(newYear, longName));
}

void TestIcsExport::requestErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // the start of the message
    // Each row gives the start of the expected message. requestErrors also checks that the message
    // is a single line and that no x.ics was created.
    QTest::newRow("no file name") << QStringList { "--ics", "" } << "Chybí název souboru";
    QTest::newRow("file name missing") << QStringList { "--ics" } << "Chybí hodnota volby --ics.";
    QTest::newRow("day not in month") << QStringList { "--ics", "x.ics", "--from", "31.4.2025" }
                                      << "Neplatné datum „31.4.2025“ ve volbě --from";
    QTest::newRow("month 13") << QStringList { "--ics", "x.ics", "--to", "1.13.2025" }
                              << "Neplatné datum „1.13.2025“ ve volbě --to";
    QTest::newRow("two-digit year")
        << QStringList { "--ics", "x.ics", "--from", "1.1.25" } << "Neplatné datum";
    QTest::newRow("ISO date") << QStringList { "--ics", "x.ics", "--from", "2025-01-01" }
                              << "Neplatné datum";
    // A range ending before it starts is rejected, as is one longer than ten years, such as
    // 1.1.2025–1.1.2035.
    QTest::newRow("end before start") << QStringList { "--ics", "x.ics", "--from", "2.1.2025",
        "--to", "1.1.2025" } << "Konec rozsahu (--to) leží před jeho začátkem";
    QTest::newRow("more than ten years") << QStringList { "--ics", "x.ics", "--from", "1.1.2025",
        "--to", "1.1.2035" } << "Rozsah exportu je delší než 10 let.";
    QTest::newRow("unknown kind") << QStringList { "--ics", "x.ics", "--what", "smeny,porady" }
                                  << "Neznámý druh ve volbě --what „smeny,porady“";
    QTest::newRow("no kind") << QStringList { "--ics", "x.ics", "--what", "" } << "Neznámý druh";
    QTest::newRow("empty user") << QStringList { "--ics", "x.ics", "--user", " " }
                                << "Chybí jméno uživatele";
    QTest::newRow("unknown option")
        << QStringList { "--ics", "x.ics", "--rok", "2025" } << "Neznámá volba --rok.";
    // Options that belong to another command or to the window are rejected alongside --ics, not
    // ignored.
    QTest::newRow("option of another command") << QStringList { "--ics", "x.ics", "--year", "2025" }
                                               << "Volbu --year nelze použít s volbou --ics.";
    QTest::newRow("the window's option") << QStringList { "--ics", "x.ics", "--tray" }
                                         << "Volbu --tray nelze použít s volbou --ics.";
    QTest::newRow("stray argument")
        << QStringList { "--ics", "x.ics", "y.ics" } << "Nadbytečný argument „y.ics“.";
    QTest::newRow("twice") << QStringList { "--ics", "x.ics", "--ics", "y.ics" }
                           << "Volba --ics je zadána víckrát.";
}

void TestIcsExport::requestErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    Export ex(shiftWorker(true));
    const QString message = ex.run(arguments);
    QVERIFY2(message.startsWith(error), qPrintable(message));
    QVERIFY(!message.contains('\n'));
    QVERIFY(!QFileInfo::exists(ex.file("x.ics")));
}

void TestIcsExport::userErrors()
{
    // A record with an empty cycle: asking for shifts explicitly is an error, while the default
    // selection skips them.
    UserRecord noCycle = shiftWorker(true);
    noCycle.ShiftCycle.fill(0);
    Export ex(noCycle);
    // The unknown user and the missing cycle are both reported without writing out.ics.
    QCOMPARE(ex.run({ "--ics", ex.file(), "--user", "Eva" }),
        QString::fromUtf8("Uživatel „Eva“ neexistuje."));
    QCOMPARE(ex.run({ "--ics", ex.file(), "--what", "svatky,smeny" }),
        QString::fromUtf8("Uživatel „Jana Dvořáková“ nemá nastavený cyklus směn nepřetržitého "
                          "provozu."));
    QVERIFY(!QFileInfo::exists(ex.file()));
    // Without --what, everything the user has: no shifts, the rest as usual.
    QCOMPARE(ex.run({ "--ics", ex.file() }), QString());
    const ParsedCalendar cal = parse(readFile(ex.file()));
    QVERIFY(cal.of(QString::fromUtf8("Směna")).isEmpty());
    QCOMPARE(cal.of(QString::fromUtf8("Dovolená")).size(), 2);
}

void TestIcsExport::fileReplacedInOneStep()
{
    Export ex(shiftWorker(true));
    // A file already at the target is replaced with the new calendar.
    QVERIFY(writeFile(ex.file(), "old calendar"));
    QCOMPARE(ex.run({ "--ics", ex.file(), "--what", "svatky" }), QString());
    QVERIFY(readFile(ex.file()).startsWith("BEGIN:VCALENDAR"));
    // The new file must be readable by others, as an ordinary file would be.
    QCOMPARE(QFile::permissions(ex.file()) & QFileDevice::ReadOther, QFileDevice::ReadOther);
    // Nothing else is left in the folder: no temporary, and Data as it was.
    QCOMPARE(QDir(ex.tp.programFolder())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "Data", "out.ics" }));
}

void TestIcsExport::unwritableFileKeepsTheOldOne()
{
    Export ex(shiftWorker(true));
    // A directory at the target path is refused with its own message and stays a directory.
    QVERIFY(QDir().mkpath(ex.file("folder.ics")));
    QCOMPARE(ex.run({ "--ics", ex.file("folder.ics") }),
        QString::fromUtf8("%1 není obyčejný soubor, export se do něj neukládá.")
            .arg(ex.file("folder.ics")));
    // A path whose folder does not exist gives the write error, and nothing is created in the
    // program folder.
    const QString missing = ex.tp.programFolder() + "/missing/out.ics";
    QCOMPARE(ex.run({ "--ics", missing }), QString("Soubor %1 se nepodařilo zapsat.").arg(missing));
    QVERIFY(QFileInfo(ex.file("folder.ics")).isDir());
    QCOMPARE(QDir(ex.tp.programFolder())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "Data", "folder.ics" }));
}

void TestIcsExport::timedShiftsKeepTheirClockTimes_data()
{
    QTest::addColumn<bool>("czech");
    QTest::addColumn<QString>("zone");
    // The IANA name, which every client's own zone database knows.
    QTest::newRow("Czech holidays: Prague") << true << "Europe/Prague";
    QTest::newRow("Slovak holidays: Bratislava") << false << "Europe/Bratislava";
}

// Shift times make timed events with the wall-clock times printed, across both changes of
// the clocks; a changed day takes its changed shift's time; a kind without a time or without
// usable hours stays a whole day.
void TestIcsExport::timedShiftsKeepTheirClockTimes()
{
    QFETCH(bool, czech);
    QFETCH(QString, zone);
    QVERIFY(!zone.isEmpty());
    UserRecord record = shiftWorker(czech);
    // Every kind works 8 hours, except the fourth at "0" and the eighth at "25", neither of which
    // is usable.
    for (int k = 1; k <= 8; ++k)
        record.ShiftHours[std::size_t(k)].set("8");
    record.ShiftHours[4].set("0"); // the fourth shift: no usable hours
    record.ShiftHours[8].set("25");
    // Index 5 holds the first shift's weekend hours, used once WeekendHoursDiffer[1] is set. That
    // makes the first shift 06:00–18:00 on Saturday and Sunday and 06:00–14:00 otherwise.
    record.WeekendHoursDiffer[1] = -1;
    record.ShiftHours[5].set("12"); // the first shift on Saturday and Sunday
    Export ex(record);
    // Night shifts on the nights of the changes of the clocks in 2025 (Saturday to Sunday), a
    // night shift on the Sunday the clocks skip an hour, and a Sunday morning shift.
    const QDate october(2025, 10, 25), march(2025, 3, 29), skipped(2025, 3, 30);
    const QDate sunday(2025, 6, 1);
    // The first shift starts at 06:00 and the third at 22:00. The fourth gets 02:30 but stays
    // all-day because of its hours. The second has no time and stays all-day without an alarm.
    // Timed events carry a 30-minute reminder.
    ex.store({ { "times.1", "06:00" }, { "times.3", "22:00" }, { "times.4", "02:30" },
                 { "times.alarm", "30" } },
        { { october, 3, "za Petra" }, { march, 3, {} }, { skipped, 3, {} }, { sunday, 1, {} } });
    QCOMPARE(ex.run({ "--ics", ex.file(), "--what", "smeny" }), QString());
    const ParsedCalendar cal = parse(readFile(ex.file()));
    QCOMPARE(cal.zones, QStringList { zone });
    // One open-ended definition, whatever the years: a calendar of one shift in 2031 carries
    // the same bytes, so a client keeping the first definition of a TZID reads both alike.
    QCOMPARE(*std::min_element(cal.zoneYears.cbegin(), cal.zoneYears.cend()), 1970);
    CalendarEvent later(EventKind::Shift, QDate(2031, 7, 1), QDate(2031, 7, 2), "Noční");
    later.startTime = QTime(22, 0);
    later.endTime = QTime(6, 0);
    const QByteArray written = readFile(ex.file());
    QCOMPARE(zoneBlock(icsCalendar({ later }, "Eva", QDateTime::currentDateTimeUtc(), zone)),
        zoneBlock(written));
    QVERIFY(!zoneBlock(written).contains("UNTIL=20"));
    const QMap<QDate, ParsedEvent> timed = shiftsByDay(cal);

    int timedCount = 0;
    for (const ParsedEvent& e : timed) {
        if (e.summary == QString::fromUtf8("Odpolední")) { // no time given
            QVERIFY(e.allDay);
            QVERIFY(e.alarms.isEmpty());
            continue;
        }
        if (e.summary == QString::fromUtf8("4. směna")) { // its hours are no number 1..24
            QVERIFY(e.allDay);
            continue;
        }
        // Every other event is a first or third shift, with the zone on both ends and the alarm.
        // The third shift ends at 06:00 the next day.
        ++timedCount;
        QVERIFY2(!e.allDay, qPrintable(e.uid));
        QCOMPARE(e.startZone, zone);
        QCOMPARE(e.endZone, zone);
        QCOMPARE(e.alarms, QStringList { "DISPLAY -PT30M" });
        QVERIFY2(e.uid.startsWith(e.start.toString("yyyyMMdd") + "-shift-"), qPrintable(e.uid));
        const bool weekend = e.start.dayOfWeek() >= 6;
        if (e.summary == QString::fromUtf8("První směna")) {
            QCOMPARE(e.startWall, e.start.toString("d.M.yyyy") + " 06:00");
            QCOMPARE(e.endWall, e.start.toString("d.M.yyyy") + (weekend ? " 18:00" : " 14:00"));
        } else {
            QCOMPARE(e.summary, QString::fromUtf8("Třetí směna"));
            QCOMPARE(e.startWall, e.start.toString("d.M.yyyy") + " 22:00");
            QCOMPARE(e.endWall, e.start.addDays(1).toString("d.M.yyyy") + " 06:00");
        }
    }
    // Over 100 timed shifts guards against a loop that matches no events.
    QVERIFY(timedCount > 100);

    // The nights of the changes keep their printed times; the clocks make them an hour longer
    // in October and an hour shorter in March.
    const ParsedEvent autumn = timed.value(october);
    QCOMPARE(autumn.startWall, QString("25.10.2025 22:00"));
    QCOMPARE(autumn.endWall, QString("26.10.2025 06:00"));
    QCOMPARE(autumn.startUtc.secsTo(autumn.endUtc), 9 * 3600);
    QCOMPARE(autumn.startUtc, QDateTime(october, QTime(20, 0), Qt::UTC));
    const ParsedEvent spring = timed.value(march);
    QCOMPARE(spring.startWall, QString("29.3.2025 22:00"));
    QCOMPARE(spring.endWall, QString("30.3.2025 06:00"));
    QCOMPARE(spring.startUtc.secsTo(spring.endUtc), 7 * 3600);
    QCOMPARE(spring.endUtc, QDateTime(skipped, QTime(4, 0), Qt::UTC));
    // A changed day: the changed shift's time, with the change's note.
    QCOMPARE(timed.value(october).summary, QString::fromUtf8("Třetí směna"));
    QCOMPARE(timed.value(sunday).startWall, QString("1.6.2025 06:00"));
    QCOMPARE(timed.value(sunday).endWall, QString("1.6.2025 18:00"));

    // A start in the hour the clocks skip (02:30 on 30 March) moves to the first valid time.
    ex.store({ { "times.3", "02:30" } });
    QCOMPARE(ex.run({ "--ics", ex.file(), "--what", "smeny" }), QString());
    const ParsedEvent jump = shiftsByDay(parse(readFile(ex.file()))).value(skipped);
    QCOMPARE(jump.summary, QString::fromUtf8("Třetí směna"));
    QCOMPARE(jump.startWall, QString("30.3.2025 03:00"));
    // The end is 10:30, which is 02:30 plus 8 hours: moving the start does not shift the end.
    QCOMPARE(jump.endWall, QString("30.3.2025 10:30"));
    QCOMPARE(jump.startUtc, QDateTime(skipped, QTime(1, 0), Qt::UTC));
}

void TestIcsExport::shiftCalendarVacationTakesTheShifts_data()
{
    // Rows vary which calendar was shown last and whether the shift calendar shows vacation. The
    // working-week panel always shows it.
    QTest::addColumn<int>("lastShown");
    QTest::addColumn<bool>("shown"); // ShowVacationOnPanel(1)
    QTest::newRow("shift calendar shown last") << 1 << true;
    QTest::newRow("working-week calendar shown last") << 0 << true;
    QTest::newRow("vacation hidden in the shift calendar") << 1 << false;
}

// A day the continuous-operation calendar shows as vacation has no shift, also a changed one;
// the vacation is the shift calendar's, whichever calendar was shown last.
void TestIcsExport::shiftCalendarVacationTakesTheShifts()
{
    QFETCH(int, lastShown);
    QFETCH(bool, shown);
    UserRecord record = shiftWorker(true);
    record.LastViewMode = int16_t(lastShown);
    record.ShowVacationOnPanel[1] = shown ? -1 : 0;
    record.ShowVacationOnPanel[0] = -1;
    Export ex(record);
    // 29.7.2025 a free day made a first shift; 1.1.2026 (next year's vacation) likewise.
    ex.store({ { "times.1", "06:00" } },
        { { QDate(2025, 7, 29), 1, "za Petra" }, { QDate(2026, 1, 1), 1, {} } });
    QCOMPARE(ex.run({ "--ics", ex.file(), "--from", "1.1.2025", "--to", "31.12.2027", "--what",
                 "smeny,dovolena" }),
        QString());
    const ParsedCalendar cal = parse(readFile(ex.file()));
    const QMap<QDate, ParsedEvent> shifts = shiftsByDay(cal);

    // The shift calendar's vacation of this and the next year, never the working-week one.
    QList<QPair<QDate, QDate>> vacation;
    for (const ParsedEvent& e : cal.of(QString::fromUtf8("Dovolená")))
        vacation.append({ e.start, e.end });
    // In every row the vacation is only the shift calendar's periods, joined over New Year,
    // whatever LastViewMode is.
    QCOMPARE(vacation,
        (QList<QPair<QDate, QDate>> { { QDate(2025, 7, 28), QDate(2025, 8, 6) },
            { QDate(2025, 12, 22), QDate(2026, 1, 3) } }));

    // Without the vacation every day of the cycle's shifts (and the changes) is a shift.
    std::array<qint16, 57> days {};
    for (std::size_t d = 0; d < days.size(); ++d)
        days[d] = record.ShiftCycle[d];
    const int length = cycleLengthOf(days);
    // A day expects a shift if it is one of the two changed days or if the cycle gives it a kind
    // from 1 to 4. It loses the shift only when the shift calendar shows vacation and the day
    // falls inside it.
    const auto plannedShift = [&](QDate day) {
        if (day == QDate(2025, 7, 29) || day == QDate(2026, 1, 1))
            return true;
        const int yearStart
            = *PocitejRoky(record.CycleStartIndex, record.CycleYear.text(), length, day.year());
        const int kind = shiftKindOf(days, day, yearStart, length);
        return kind >= 1 && kind <= 4;
    };
    const auto inVacation = [&](QDate day) {
        return (day >= QDate(2025, 7, 28) && day <= QDate(2025, 8, 5))
            || (day >= QDate(2025, 12, 22) && day <= QDate(2026, 1, 2));
    };
    // All days of 2025–2027 are checked. More than 500 expected shifts guards against a vacuous
    // loop.
    int checked = 0;
    for (QDate day(2025, 1, 1); day.year() <= 2027; day = day.addDays(1)) {
        const bool expected = plannedShift(day) && !(shown && inVacation(day));
        QVERIFY2(shifts.contains(day) == expected, qPrintable(day.toString("d.M.yyyy")));
        checked += expected;
    }
    QVERIFY(checked > 500);
    // The working-week calendar's vacation (2.–4.6.2025) takes no shift.
    QVERIFY(shifts.contains(QDate(2025, 6, 2)) || shifts.contains(QDate(2025, 6, 3)));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestIcsExport)
#include "tst_icsexport.moc"
