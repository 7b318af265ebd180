/*
 * Tests SettingsWindowModel against a Session built over a TestPlatform whose settings store logs
 * every key it writes. Each test builds a OneUser fixture, opens a model over its session, drives
 * the model's edit methods and then checks three places: the model's working copies, the session's
 * in-memory settings and record, and the settings store or user file. The tests establish which
 * edits reach the store at once (switches, auto start, favourite) and which wait for commit. They
 * also establish which edits set SettingsChanged and so make commit set RedrawAfterSettings, and
 * how hours, day colours and the shift palette are checked before they are taken.
 */
#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "support/ByteFixture.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace Fixture;
using Model = SettingsWindowModel;

namespace {
// One saved user "Novák" with the defaults of a new user, changed by `edit`, loaded.
struct OneUser {
    // `session` is built from `tp.platform()`, so `tp` must stay declared before `session`. The
    // default `today` also fixes the year used for the new-user defaults and the cycle and
    // vacation years.
    explicit OneUser(
        const std::function<void(UserRecord&)>& edit = {}, QDate today = QDate(2024, 5, 15))
        : tp(today)
        , session(tp.platform())
    {
        // The record is filled before `edit` runs, so a test's edit can override any default,
        // including the three year and init fields set below.
        UserRecord r;
        ApplyNewUserDefaults(r, today.year());
        r.Initialized = -1;
        r.CycleYear.set(QString::number(today.year()));
        r.VacationYear = int16_t(today.year());
        if (edit)
            edit(r);
        // The data folder must exist before the user file is written into it, or startUp finds no
        // user.
        QDir().mkpath(tp.dataFolder());
        writeFile(tp.userFile("Novák"), encodeUserRecord(r));
        // startUp lists the users from the data folder and selecting the first name loads its
        // record into session.store.record.
        session.startUp();
        session.selectUser(session.store.UserNames.value(0));
        // Drops the writes made while starting up, so a test's check of `writes` sees only what
        // the model did.
        tp.settings.writes.clear();
    }
    // Reads the user file from disk again, so a test can compare what was committed with the
    // in-memory record.
    UserRecord saved() const { return decodeUserRecord(readFile(tp.userFile("Novák"))); }

    TestPlatform tp;
    Session session;
};
}

// Every slot builds its own OneUser and model, so no state carries from one test to the next.
class TestSettingsModel : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode points QStandardPaths at test locations rather than the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void openingCopiesAndWritesNothing();
    void februaryLength_data();
    void februaryLength();
    void switchWritesStoreAtOnceMemoryOnOk_data();
    void switchWritesStoreAtOnceMemoryOnOk();
    void autoStartAndStartOption();
    void recordSwitches();
    void whatMarksTheSettingsChanged_data();
    void whatMarksTheSettingsChanged();
    void dayColors();
    void workHours_data();
    void workHours();
    void shiftHours_data();
    void shiftHours();
    void shiftHoursStopAtFirstRefusedField();
    void paletteColor_data();
    void paletteColor();
    void defaultPaletteThenPanelClose();
    void favourite();
    void printHeader();
    void okCommitsWorkingCopies();
    void okWithoutChangeDoesNotRedraw();
    void helpTexts();
};

// The model copies the session's settings and record into working fields and must write nothing
// while doing so.
void TestSettingsModel::openingCopiesAndWritesNothing()
{
    OneUser f([](UserRecord& r) {
        r.ShiftColors[3] = 0x123456;
        r.WorkHours.set(" 7.5");
        r.ShiftHours[6].set("12");
        r.ShiftNames[2].set("Odpolední");
        r.IrregularDates[3 * 2 + 1].set("24.12.");
        r.WeekendHoursDiffer[1] = -1;
        r.ShowHolidaysInShiftCalendar = -1;
    });
    // The store value is read back into memory, so dayColor(2) shows 255 taken from the store,
    // while index 6 keeps its default.
    f.tp.settings.values.insert("BarvaNedele", "255");
    f.session.settings = ProgramSettings::read(f.tp.settings);
    f.session.settings.display.Dekada = true;
    // EditMode 1 makes Check7 read WeekendHoursDiffer[1], which the edit above set to -1.
    f.session.EditMode = 1;

    const Model m(f.session);
    QCOMPARE(m.SettingsChanged, false);
    QCOMPARE(m.dayColor(2), 255u);
    QCOMPARE(m.dayColor(6), 0xFF00FFu);
    QCOMPARE(m.PaletteColors[3], 0x123456u);
    QCOMPARE(m.PaletteColors[5], 0x00FF00u);
    // The stored " 7.5" is shown without its leading blank.
    QCOMPARE(m.HoursEdit[0], QString("7.5"));
    QCOMPARE(m.HoursEdit[6], QString("12"));
    QCOMPARE(m.ShiftNamesEdit[2], QString("Odpolední"));
    // Index 4 was not edited, so this is the new-user default name.
    QCOMPARE(m.ShiftNamesEdit[4], QString("Čvrtá směna"));
    // irregularDate(set, column) maps to IrregularDates[set * 2 + column], here 3 * 2 + 1 = 7.
    QCOMPARE(m.irregularDate(3, 1), QString("24.12."));
    QCOMPARE(m.irregularDate(3, 0), QString());
    QCOMPARE(m.IrregularSetNamesEdit[1], QString("Příklad #2"));
    QCOMPARE(m.IrregularColorsEdit[0], 0xFF80FFu);
    QVERIFY(m.ticked("Check5"));
    QVERIFY(m.ticked("Check7")); // of the calendar the window was opened from
    QVERIFY(m.ticked("Check8"));
    // Opening the window stores nothing.
    QVERIFY(f.tp.settings.writes.isEmpty());
}

// FebruaryLength follows the fixture's year: 2024 is divisible by 4, 2023 is not, and 2100 is
// divisible by 100 but not by 400.
void TestSettingsModel::februaryLength_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days");
    QTest::newRow("leap year") << QDate(2024, 12, 31) << 29;
    QTest::newRow("common year") << QDate(2023, 2, 28) << 28;
    QTest::newRow("century, not leap") << QDate(2100, 6, 1) << 28;
}

void TestSettingsModel::februaryLength()
{
    QFETCH(QDate, today);
    QFETCH(int, days);
    OneUser f({}, today);
    QCOMPARE(Model(f.session).FebruaryLength, days);
}

// One row for each entry of Model::switches(), named after its control, carrying the settings key
// it stores.
void TestSettingsModel::switchWritesStoreAtOnceMemoryOnOk_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    for (const Model::Switch& s : Model::switches())
        QTest::newRow(s.control) << QString(s.control) << QString(s.key);
}

void TestSettingsModel::switchWritesStoreAtOnceMemoryOnOk()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    OneUser f;
    const ProgramSettings before = f.session.settings;
    // The starting value is taken from the store, not from memory, so the test knows the box's
    // state as it appears on opening.
    const bool was = *ProgramSettings::read(f.tp.settings).flag(key);

    Model m(f.session);
    QSignalSpy announced(&f.session.settingsChanges, &SettingsChanges::changed);
    QCOMPARE(m.ticked(control), was);
    // Clicks the box to the opposite of its starting value.
    m.clickSwitch(control, !was);
    const QString stored = ProgramSettings::find(key)->storeKey();
    // The store gets the text "True" or "False" at once, and exactly one key is written.
    QCOMPARE(f.tp.settings.values.value(stored), QString(was ? "False" : "True"));
    QCOMPARE(f.tp.settings.writes, QStringList { stored });
    QVERIFY(m.SettingsChanged);
    // The running program keeps the old value until OK ...
    QVERIFY(f.session.settings == before);
    // At this point the store and memory differ.
    QVERIFY(!(ProgramSettings::read(f.tp.settings) == before));
    QCOMPARE(announced.count(), 0);

    // ... and OK takes the box into memory (and writes StartOblibeneho and the colours).
    m.commit();
    // commit reads the whole store into memory, announces the changed key once and sets the redraw
    // flag.
    QVERIFY(f.session.settings == ProgramSettings::read(f.tp.settings));
    QCOMPARE(*f.session.settings.flag(key), !was);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().toString(), key);
    QVERIFY(f.session.RedrawAfterSettings);
}

// AutoStart goes to both store and memory at once and does not set SettingsChanged; the start
// option waits for commit.
void TestSettingsModel::autoStartAndStartOption()
{
    OneUser f;
    Model m(f.session);
    m.clickAutoStart(true);
    QCOMPARE(f.tp.settings.values.value("AutoStart"), QString("True"));
    QCOMPARE(f.session.settings.AutoStart, true);
    QCOMPARE(m.SettingsChanged, false);

    m.chooseStartOption(true);
    QVERIFY(!f.tp.settings.values.contains("StartOblibeneho"));
    QCOMPARE(f.session.settings.StartOblibeneho, false);
    m.commit();
    QCOMPARE(f.tp.settings.values.value("StartOblibeneho"), QString("True"));
    QCOMPARE(f.session.settings.StartOblibeneho, true);
    // No edit set SettingsChanged, so commit leaves RedrawAfterSettings false.
    QCOMPARE(f.session.RedrawAfterSettings, false);

    // A new model reads the start option from memory, where the first commit put it.
    Model again(f.session);
    QVERIFY(again.startOptionFavourite());
    again.chooseStartOption(false);
    again.commit();
    QCOMPARE(f.tp.settings.values.value("StartOblibeneho"), QString("False"));
}

// Record switches change session.store.record at once, not a working copy, and the store is never
// written.
void TestSettingsModel::recordSwitches()
{
    OneUser f;
    f.session.EditMode = 0;
    Model m(f.session);
    m.clickHolidaysInShiftCalendar(true);
    QCOMPARE(f.session.store.record.ShowHolidaysInShiftCalendar, int16_t(-1));
    QVERIFY(m.SettingsChanged);
    m.clickHolidaysInShiftCalendar(false);
    QCOMPARE(f.session.store.record.ShowHolidaysInShiftCalendar, int16_t(0));

    // Check7 writes the calendar of the last click on tab 4 or 5, and marks nothing.
    Model n(f.session);
    // Entering tab 5 sets EditMode to 1, tab 6 leaves it unchanged and tab 4 sets it back to 0.
    n.enterTab(5);
    QCOMPARE(f.session.EditMode, 1);
    // Only the WeekendHoursDiffer entry at the current EditMode index changes.
    n.clickWeekendHoursDiffer(true);
    QCOMPARE(f.session.store.record.WeekendHoursDiffer[1], int16_t(-1));
    QCOMPARE(f.session.store.record.WeekendHoursDiffer[0], int16_t(0));
    QCOMPARE(n.SettingsChanged, false);
    n.enterTab(6);
    QCOMPARE(f.session.EditMode, 1);
    n.enterTab(4);
    QCOMPARE(f.session.EditMode, 0);
    QVERIFY(f.tp.settings.writes.isEmpty());
}

// Opening any panel or editor listed here sets SettingsChanged except the irregular-appointments
// panel, and commit then sets RedrawAfterSettings only when it was set.
void TestSettingsModel::whatMarksTheSettingsChanged_data()
{
    QTest::addColumn<int>("panel"); // -1: an editor window instead
    QTest::addColumn<int>("editor");
    QTest::addColumn<bool>("marks");
    using P = Model::Panel;
    using E = Model::Editor;
    QTest::newRow("working-week hours") << int(P::WorkingWeekHours) << -1 << true;
    QTest::newRow("shift hours") << int(P::ShiftHours) << -1 << true;
    QTest::newRow("palette") << int(P::Palette) << -1 << true;
    QTest::newRow("regular appointments") << int(P::RegularAppointments) << -1 << true;
    QTest::newRow("irregular appointments") << int(P::IrregularAppointments) << -1 << false;
    QTest::newRow("vacation editor") << -1 << int(E::Vacation) << true;
    QTest::newRow("shift cycle editor") << -1 << int(E::ShiftCycle) << true;
}

void TestSettingsModel::whatMarksTheSettingsChanged()
{
    QFETCH(int, panel);
    QFETCH(int, editor);
    QFETCH(bool, marks);
    OneUser f;
    Model m(f.session);
    if (panel >= 0)
        m.openPanel(Model::Panel(panel));
    else
        m.openEditor(Model::Editor(editor));
    QCOMPARE(m.SettingsChanged, marks);
    m.commit();
    QCOMPARE(f.session.RedrawAfterSettings, marks);
}

// setDayColor returns false for 0, leaves the colour, sets nothing and emits no repaint.
void TestSettingsModel::dayColors()
{
    OneUser f;
    Model m(f.session);
    QSignalSpy repaint(&m, &Model::dayColorsChanged);
    QVERIFY(!m.setDayColor(3, 0)); // cancelled or black
    QCOMPARE(m.dayColor(3), 0x0000FFu);
    QCOMPARE(m.SettingsChanged, false);
    QCOMPARE(repaint.count(), 0);

    // Saturday and Sunday may share a colour, and so may all six.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(m.setDayColor(i, 0x102030));
    QVERIFY(m.SettingsChanged);
    // Memory keeps the old colour until commit, and the store is untouched.
    QCOMPARE(f.session.settings.colors.BarvaSobota, 0x00FF00u); // memory on OK only
    QVERIFY(f.tp.settings.writes.isEmpty());

    // restoreDayColors brings back all six defaults, so after commit only index 5 differs from
    // them.
    m.restoreDayColors();
    QCOMPARE(m.dayColor(4), 0xFFFF80u);
    QVERIFY(m.setDayColor(5, 0xABCDEF));
    m.commit();
    QCOMPARE(f.session.settings.colors.BarvaDovolena, 0xABCDEFu);
    QCOMPARE(f.session.settings.colors.BarvaNedele, 0x00FF00u);
    // Indexes 1 to 6 follow this key order, and commit writes all six keys even where the value is
    // unchanged.
    const QStringList keys { "BarvaSobota", "BarvaNedele", "BarvaStSvatek", "BarvaAktTyden",
        "BarvaDovolena", "BarvaPravTermin" };
    for (const QString& key : keys)
        QVERIFY2(f.tp.settings.writes.contains(key), qPrintable(key));
    QCOMPARE(f.tp.settings.values.value("BarvaDovolena"), QString::number(0xABCDEF));
    // Colours are stored as decimal text: 0xFF00FF is 16711935.
    QCOMPARE(f.tp.settings.values.value("BarvaPravTermin"), QString("16711935"));
}

// Work hours take 1 to 16 inclusive. Text that passes is stored trimmed and cut to 5 characters,
// so "7.123456" becomes "7.123", but it is otherwise kept as typed.
void TestSettingsModel::workHours_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("quarter hours") << "7.25" << true << "7.25";
    QTest::newRow("lowest") << "1" << true << "1";
    QTest::newRow("highest") << "16" << true << "16";
    QTest::newRow("half an hour") << "0.5" << false << "";
    QTest::newRow("over 16") << "16.5" << false << "";
    QTest::newRow("just over 16") << "16.01" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("no number") << "." << false << "";
    QTest::newRow("stored as typed") << "1.2.3" << true << "1.2.3";
    QTest::newRow("cut to 5") << "7.123456" << true << "7.123";
    QTest::newRow("blanks around") << " 8 " << true << "8";
}

void TestSettingsModel::workHours()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    OneUser f([](UserRecord& r) { r.WorkHours.set("8.5"); });
    Model m(f.session);
    // Field 0 is the work hours; fields 1 to 8 are shift hours.
    m.setHoursText(0, typed);
    const auto refusal = m.commitWorkHours();
    QCOMPARE(!refusal.has_value(), accepted);
    if (accepted) {
        QCOMPARE(f.session.store.record.WorkHours.text(), stored);
        return;
    }
    // A refusal names the field and its stored text, puts that text back into the edit field and
    // leaves the record unchanged.
    QCOMPARE(refusal->field, 0);
    QCOMPARE(refusal->message,
        QString("Zadaná pracovní doba je mimo limit 1 - 16 hod.\nTento údaj nemůže být uložen"));
    QCOMPARE(refusal->storedText, QString("8.5"));
    QCOMPARE(m.HoursEdit[0], QString("8.5"));
    QCOMPARE(f.session.store.record.WorkHours.text(), QString("8.5"));
}

// Shift hours take 1 to 24 inclusive, so 24 passes and 24.5 and 0.99 do not.
void TestSettingsModel::shiftHours_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("24") << "24" << true;
    QTest::newRow("24.5") << "24.5" << false;
    QTest::newRow("0.99") << "0.99" << false;
    QTest::newRow("12.75") << "12.75" << true;
}

void TestSettingsModel::shiftHours()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Every field is checked, the weekend ones also while Check7 is off.
    for (int field = 1; field <= 8; ++field) {
        OneUser f;
        Model m(f.session);
        QVERIFY(!m.weekendHoursDiffer());
        m.setHoursText(field, typed);
        const auto refusal = m.commitShiftHours();
        QCOMPARE(!refusal.has_value(), accepted);
        if (accepted) {
            QCOMPARE(f.session.store.record.ShiftHours[size_t(field)].text(), typed);
        } else {
            QCOMPARE(refusal->field, field);
            QCOMPARE(refusal->message,
                QString("Zadaná pracovní doba je mimo limit 1 - 24 hod.\nTento údaj nemůže být "
                        "uložen"));
            QCOMPARE(refusal->storedText, QString("7.5"));
        }
    }
}

// commitShiftHours goes through fields 1 to 8 in order, storing each field that passes and
// stopping at the first one it refuses.
void TestSettingsModel::shiftHoursStopAtFirstRefusedField()
{
    OneUser f;
    Model m(f.session);
    // Entry 0 only keeps indexes equal to field numbers; field 3 is empty and is therefore
    // refused.
    const QStringList typed { "", "10", "11", "", "13", "14", "15", "16", "17" };
    for (int i = 1; i <= 8; ++i)
        m.setHoursText(i, typed[i]);
    const auto refusal = m.commitShiftHours();
    QVERIFY(refusal);
    QCOMPARE(refusal->field, 3);
    const UserRecord& r = f.session.store.record;
    QCOMPARE(r.ShiftHours[1].text(), QString("10"));
    QCOMPARE(r.ShiftHours[2].text(), QString("11"));
    for (int i = 3; i <= 8; ++i)
        QCOMPARE(r.ShiftHours[size_t(i)].text(), QString("7.5"));
    // Only the refused field is reset in its edit box; later fields keep their typed text.
    QCOMPARE(m.HoursEdit[3], QString("7.5")); // back to the stored value
    QCOMPARE(m.HoursEdit[4], QString("13")); // what was typed stays for the next try

    // Once field 3 passes, the second commit stores fields 3 to 8; 17 passes because the shift
    // limit is 24.
    m.setHoursText(3, "12");
    QVERIFY(!m.commitShiftHours());
    QCOMPARE(r.ShiftHours[3].text(), QString("12"));
    QCOMPARE(r.ShiftHours[4].text(), QString("13"));
    QCOMPARE(r.ShiftHours[8].text(), QString("17"));
}

// choosePaletteColor returns Twice when another kind already uses the colour and leaves the old
// one, Taken for a new colour or the kind's own, and Ignored for 0.
void TestSettingsModel::paletteColor_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("chosen");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<quint32>("after");
    using C = Model::ColorPick;
    QTest::newRow("free day's colour for the second shift")
        << 2 << 0x00FF00u << int(C::Twice) << 0x80FFFFu;
    QTest::newRow("a kind's own colour") << 4 << 0xFF80FFu << int(C::Taken) << 0xFF80FFu;
    QTest::newRow("a new colour") << 1 << 0x000080u << int(C::Taken) << 0x000080u;
    // 0x0000FF is the default day colour of index 3 (see dayColors); palette picks are compared
    // only within the palette.
    QTest::newRow("holiday colour is not compared") << 5 << 0x0000FFu << int(C::Taken) << 0x0000FFu;
    QTest::newRow("black or cancelled") << 3 << 0u << int(C::Ignored) << 0xFFFF80u;
}

void TestSettingsModel::paletteColor()
{
    QFETCH(int, kind);
    QFETCH(quint32, chosen);
    QFETCH(int, outcome);
    QFETCH(quint32, after);
    OneUser f;
    Model m(f.session);
    QSignalSpy repaint(&m, &Model::paletteChanged);
    QCOMPARE(int(m.choosePaletteColor(kind, chosen)), outcome);
    QCOMPARE(m.PaletteColors[size_t(kind)], after);
    QVERIFY(Model::paletteDistinct(m.PaletteColors));
    // paletteChanged is emitted once for every outcome, Ignored included.
    QCOMPARE(repaint.count(), 1);
    // The record still matches the file, so palette picks stay in the working copy until commit.
    QCOMPARE(f.saved().ShiftColors, f.session.store.record.ShiftColors); // the record waits for OK
    QCOMPARE(Model::PaletteColorTwice,
        QString("Nelze použít dvakrát stéjnou barvu pro označení dnů. Vyberte si jinou barvu z "
                "palety."));
}

void TestSettingsModel::defaultPaletteThenPanelClose()
{
    OneUser f([](UserRecord& r) {
        r.ShiftColors = { 0, 1, 2, 3, 4, 5 };
        r.ShiftNames[1].set("Ranní");
    });
    Model m(f.session);
    // A palette that already repeats a colour is reported also when nothing was chosen.
    f.session.store.record.ShiftColors[2] = 1;
    Model repeated(f.session);
    QCOMPARE(repeated.choosePaletteColor(3, 0), Model::ColorPick::Twice);
    f.session.store.record.ShiftColors[2] = 2;

    // restoreDefaultPalette resets both the colours and the shift names to defaults.
    m.restoreDefaultPalette();
    QCOMPARE(m.PaletteColors,
        (std::array<quint32, 6> { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 }));
    QCOMPARE(m.ShiftNamesEdit[1], QString("První směna"));
    QCOMPARE(m.ShiftNamesEdit[4], QString("Čtvrtá směna"));
    QCOMPARE(m.ShiftNamesEdit[5], QString("Volný den"));
    // revertPaletteColors brings back the colours as opened but leaves the names alone.
    m.revertPaletteColors();
    QCOMPARE(m.PaletteColors, (std::array<quint32, 6> { 0, 1, 2, 3, 4, 5 }));
    QCOMPARE(m.ShiftNamesEdit[1], QString("První směna")); // typed names stay

    // commit saves the restored names together with the reverted colours.
    m.commit();
    const UserRecord saved = f.saved();
    QCOMPARE(saved.ShiftNames[1].text(), QString("První směna"));
    QCOMPARE(saved.ShiftNames[4].text(), QString("Čtvrtá směna"));
    QCOMPARE(saved.ShiftColors[3], 3);
}

// chooseFavourite trims trailing blanks and writes store and memory at once. cancelFavourite
// stores an empty value rather than removing the key. Each call emits favouriteChanged and neither
// sets SettingsChanged.
void TestSettingsModel::favourite()
{
    OneUser f;
    Model m(f.session);
    QSignalSpy changed(&m, &Model::favouriteChanged);
    m.chooseFavourite("Novák                         ");
    QCOMPARE(f.tp.settings.values.value("Oblibeny"), QString("Novák"));
    QCOMPARE(f.session.settings.Oblibeny, QString("Novák"));
    m.cancelFavourite();
    QVERIFY(f.tp.settings.values.contains("Oblibeny"));
    QCOMPARE(f.tp.settings.values.value("Oblibeny"), QString());
    QCOMPARE(f.session.settings.Oblibeny, QString());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toString(), QString("Novák"));
    QCOMPARE(m.SettingsChanged, false);
}

// The print header mode and name live only in session memory. Mode 0 shows no name, choosing mode
// 2 clears the name, and names are cut to 35 characters.
void TestSettingsModel::printHeader()
{
    OneUser f;
    f.session.PrintHeaderName = "Jiný";
    Model m(f.session);
    QCOMPARE(m.printHeaderNameShown(), QString()); // mode 0 shows no name
    m.choosePrintHeaderMode(1);
    QCOMPARE(f.session.PrintHeaderMode, 1);
    m.choosePrintHeaderMode(2);
    QCOMPARE(f.session.PrintHeaderMode, 2);
    QCOMPARE(f.session.PrintHeaderName, QString());
    m.setPrintHeaderName(QString(40, QChar(u'Ž')));
    QCOMPARE(f.session.PrintHeaderName, QString(35, QChar(u'Ž')));
    QCOMPARE(m.printHeaderNameShown(), QString(35, QChar(u'Ž')));
    QVERIFY(f.tp.settings.writes.isEmpty()); // never stored
    QCOMPARE(m.SettingsChanged, false);
}

// Each working copy is edited without touching the record, then one commit must put all of them
// into the record and the user file.
void TestSettingsModel::okCommitsWorkingCopies()
{
    OneUser f;
    Model m(f.session);
    m.setDayColor(1, 0x010203);
    m.choosePaletteColor(1, 0x111111);
    m.setShiftName(2, "  Odpolední  ");
    // irregularDate returns a reference into the working copy, so assigning to it edits the copy;
    // (20, 1) maps to IrregularDates[41].
    m.irregularDate(20, 1) = "31.12.";
    m.irregularDate(1, 0) = "1.5.";
    m.IrregularColorsEdit = { 0x222222, 0x333333 };
    m.IrregularSetNamesEdit[0] = "Narozeniny";
    QCOMPARE(f.saved().IrregularDates[20 * 2 + 1].text(), QString()); // nothing before OK

    QVERIFY(m.commit());
    QVERIFY(f.session.RedrawAfterSettings);
    QCOMPARE(f.session.settings.colors.BarvaSobota, 0x010203u);
    const UserRecord saved = f.saved();
    QCOMPARE(saved, f.session.store.record);
    QCOMPARE(saved.ShiftColors[1], 0x111111);
    QCOMPARE(saved.ShiftNames[2].text(), QString("Odpolední"));
    // On disk a shift name is trimmed and padded with blanks to 15 bytes, at offset ShiftNames +
    // 15 per name.
    QCOMPARE(textAt(readFile(f.tp.userFile("Novák")), RecordOffset::ShiftNames + 2 * 15, 15),
        QString("Odpolední      "));
    QCOMPARE(saved.IrregularDates[20 * 2 + 1].text(), QString("31.12."));
    QCOMPARE(saved.IrregularDates[1 * 2 + 0].text(), QString("1.5."));
    QCOMPARE(saved.IrregularColors[0], 0x222222);
    QCOMPARE(saved.IrregularColors[1], 0x333333);
    QCOMPARE(saved.IrregularSetNames[0].text(), QString("Narozeniny"));
    // Set 1 was not edited and keeps its default.
    QCOMPARE(saved.IrregularSetNames[1].text(), QString("Příklad #2"));
}

// commit rewrites the user file, and fields nobody edited must come back byte for byte, including
// padding that decodes to the same text.
void TestSettingsModel::okWithoutChangeDoesNotRedraw()
{
    // Raw bytes nobody changed are written back as read.
    OneUser f;
    QByteArray bytes = readFile(f.tp.userFile("Novák"));
    putRaw(bytes, RecordOffset::ShiftNames + 15 * 3, QByteArray("Ranni\0\0\0\0\0\0\0\0\0\0", 15));
    writeFile(f.tp.userFile("Novák"), bytes);
    // The session is reloaded so its record holds the patched bytes before the model copies it.
    f.session.loadCurrentUser();
    Model m(f.session);
    m.choosePaletteColor(2, 0); // a cancelled pick changes nothing
    QVERIFY(m.commit());
    QCOMPARE(f.session.RedrawAfterSettings, false);
    // firstDifference yields an empty string when the two byte arrays are equal.
    QCOMPARE(firstDifference(readFile(f.tp.userFile("Novák")), bytes), QString());
}

// The second argument selects a variant: for Label1_15 the variants end with the 1-16 and 1-24
// limits used by work and shift hours. The texts are compared verbatim, double blanks included.
void TestSettingsModel::helpTexts()
{
    const QString hours = settingsHelpText("Label1_15", 0);
    QVERIFY(hours.startsWith("Zde si můžete nastavit vlastní délku pracovní doby. Lomvida má jednu "
                             "pracovní dobu, nepřetržité provozy každý svou. Nepřetržité provozy"));
    QVERIFY(hours.contains("(např. 7.25).   Desetinné místo oddělujte tečkou! Rozsah"));
    QVERIFY(hours.endsWith(" Rozsah nastavení je 1 - 16 hod."));
    QVERIFY(settingsHelpText("Label1_15", 1).endsWith(" Rozsah nastavení je 1 - 24 hod."));
    QCOMPARE(settingsHelpText("Label5", 0),
        QString("Zde si můžete nastavit vlastní barevnou paletu pro kalendář s nepřetržitým "
                "provozem.  Pro různé směny nelze použít stejnou barevu z palety. Pro každého "
                "uživatele lze nastavit vlastní barevná paleta. "));
    QVERIFY(settingsHelpText("Label12", 0).contains("ve dvou sadách  po dvaceti termínech."));
    QVERIFY(settingsHelpText("Label6", 0).contains("státní svátek.Tato barevná paleta"));
    // These labels give the same text in both variants, each ending with a blank.
    for (const char* label : { "Label1_1", "Label14", "Label15", "Label18", "Label24" })
        QVERIFY2(settingsHelpText(label, 1) == settingsHelpText(label, 0)
                && settingsHelpText(label, 0).endsWith(' '),
            label);
    QCOMPARE(settingsHelpText("Label13", 0),
        QString("Zde si můžete nastavit parametry pro kalendář nepřetržitého provozu. Tyto "
                "parametry jsou individuální pro každého uživatele zvášť."));
}

// The test runs without a GUI application object; the .moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
