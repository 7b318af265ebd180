/*
 * Tests ShiftCycleEditor, which edits a shift cycle of up to 56 days. Its Context gives it the
 * test's record, cycle length, palette and template record to change, together with a template
 * path, today's date and a scripted prompt asker. Before each test, init resets these to new-user
 * defaults with five distinct colours; setCycle then fills a cycle, and open builds and opens a
 * fresh editor over them. Tests drive the day rows as a user would and check when rows can be
 * ticked, chosen or marked as today. They also check how accept derives CycleStartIndex from the
 * day marked as today, and how loading, saving and deleting the template file behave and what they
 * ask.
 */
#include "core/ShiftCycleEditor.h"
#include "support/ByteFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Fixture;

namespace {
// Prompt texts are compared verbatim against what the editor asks.
const QString overwriteQuestion
    = QStringLiteral("Opravdu chcete přepsat stávajíci šabolonu novými daty?");
const QString deleteQuestion = QStringLiteral("Opravdu chcete vymazat stávajíci šabolonu dat?");
const QString emptyQuestion = QStringLiteral("Opravdu chcete vymazat stávajíci nastavení dat?");
const QString todayMissing = QStringLiteral("Není zadán parametr dnešní den. Doplňte jej prosím!");
// Kinds 1 to 5 get distinct colours so that tests can tell which palette a row shows; entry 0 is
// unused.
const std::array<int32_t, 6> userColors { 0, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555 };

// Kinds go into cycle days 1 onward and entry 0 is left alone. The five colours 0xA00001 to
// 0xA00005 are distinct, and an empty list gives an empty cycle.
ShiftTemplate templateOf(std::initializer_list<int> kinds)
{
    ShiftTemplate t;
    int d = 1;
    for (int kind : kinds)
        t.TemplateCycle[d++] = int16_t(kind);
    for (int k = 1; k <= 5; ++k)
        t.TemplateColors[k] = 0xA00000 + k;
    return t;
}

// Stops at the first 0 or after day 56, so a gap ends the list.
QList<int> kindsOf(const UserRecord& r)
{
    QList<int> kinds;
    for (int d = 1; d <= 56 && r.ShiftCycle[d] != 0; ++d)
        kinds.append(r.ShiftCycle[d]);
    return kinds;
}
}

class TestShiftCycleEditor : public QObject {
    Q_OBJECT

    // Today is 15 May 2024: day 136 of the year, 135 days after 1 January.
    const QDate today_ { 2024, 5, 15 };
    // Replaced in init, so each test gets an empty folder and no template file carries over.
    std::unique_ptr<QTemporaryDir> dir_;
    UserRecord record_;
    // Kept apart from the record; the editor writes it back through the Context.
    int length_ = 0;
    std::array<quint32, 6> palette_ {};
    ShiftTemplate templateRecord_;
    // Records every question asked and answers with the values queued by answer().
    ScriptedPrompts prompts_;
    std::unique_ptr<ShiftCycleEditor> editor_;

    QString templatePath() const { return dir_->filePath("mustr.dtt"); }

    // All 57 entries are zeroed first, so a shorter cycle leaves no tail from an earlier one.
    void setCycle(const QList<int>& kinds, int anchor)
    {
        record_.ShiftCycle.fill(0);
        for (int d = 0; d < kinds.size(); ++d)
            record_.ShiftCycle[d + 1] = int16_t(kinds[d]);
        record_.CycleStartIndex = int16_t(anchor);
        length_ = CycleLengthOf(record_);
    }

    // The Context takes members of the test object, so they outlive the editor; each call replaces
    // the previous editor.
    ShiftCycleEditor& open()
    {
        editor_ = std::make_unique<ShiftCycleEditor>(ShiftCycleEditor::Context { record_, length_,
            palette_, templateRecord_, templatePath(), today_, prompts_.asker() });
        editor_->open();
        return *editor_;
    }

    // Ticks day d and chooses its kind, as the user does.
    static void enter(ShiftCycleEditor& e, int d, int kind)
    {
        e.setTicked(d, true);
        e.chooseKind(d, kind);
    }

private slots:
    // Qt runs init before each test slot.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        record_ = UserRecord();
        ApplyNewUserDefaults(record_, 2024);
        record_.CycleYear.set("2024");
        for (int k = 1; k <= 5; ++k)
            record_.ShiftColors[k] = userColors[k];
        for (int k = 1; k <= 5; ++k)
            palette_[k] = quint32(userColors[k]);
        length_ = 0;
        templateRecord_ = ShiftTemplate();
        prompts_ = ScriptedPrompts();
    }

    void threeDayCycleEnteredByHand()
    {
        ShiftCycleEditor& e = open();
        // OK stays disabled until a day has a kind.
        QVERIFY(!e.okEnabled());
        QVERIFY(e.day(1).tickEnabled && !e.day(1).ticked);
        QCOMPARE(e.day(1).todayText, ShiftCycleEditor::TodayText); // the prompt, not a mark
        QCOMPARE(e.todayCycleDay(), 0);

        e.setTicked(1, true);
        QVERIFY(e.day(1).optionsEnabled && e.day(1).todayEnabled);
        // Day 2 opens only after day 1 has a kind chosen.
        QVERIFY(!e.day(2).tickEnabled); // not before a kind is chosen
        e.chooseKind(1, 1);
        QVERIFY(e.okEnabled());
        QCOMPARE(e.day(1).tickColor, userColors[1]);
        enter(e, 2, 2);
        enter(e, 3, 5);
        for (int d = 1; d <= 3; ++d)
            QVERIFY(e.day(d).ticked && e.day(d).tickEnabled);
        // Only the day after the last filled one can be ticked.
        QVERIFY(e.day(4).tickEnabled && !e.day(4).ticked);
        for (int d = 5; d <= 56; ++d)
            QVERIFY(!e.day(d).tickEnabled);

        e.markToday(2);
        QCOMPARE(e.day(2).todayText, ShiftCycleEditor::TodayText);
        QVERIFY(e.day(1).todayText.isEmpty());
        QVERIFY(e.accept());
        QCOMPARE(length_, 3);
        QCOMPARE(kindsOf(record_), (QList<int> { 1, 2, 5 }));
        // 15 May is day 2, so 1 January, 135 days before, was day ((2 - 1 - 135) mod 3) + 1 = 2.
        QCOMPARE(record_.CycleStartIndex, 2);
        QVERIFY(prompts_.asked.isEmpty());
        // An empty cycle left "nove" and "uloz" off for the whole visit.
        QVERIFY(!e.noveEnabled() && !e.ulozEnabled());
    }

    // The 8-day cycle anchored on day 2 puts today on day 1, as the existing formula shows.
    void openingShowsTheStoredCycleAndToday()
    {
        // 8-day cycle anchored on day 2: 15 May is ((2 - 1 + 135) mod 8) + 1 = 1.
        setCycle({ 1, 1, 2, 2, 3, 3, 5, 5 }, 2);
        ShiftCycleEditor& e = open();
        QCOMPARE(e.todayCycleDay(), 1);
        QCOMPARE(e.day(1).todayText, ShiftCycleEditor::TodayText);
        QVERIFY(e.okEnabled() && e.noveEnabled() && e.ulozEnabled());
        QVERIFY(!e.nactiEnabled() && !e.vymazatEnabled() && !e.stareEnabled());
        for (int d = 1; d <= 8; ++d) {
            QVERIFY(e.day(d).ticked && e.day(d).tickEnabled && e.day(d).todayEnabled);
            // Days filled at opening change only by clearing them first.
            QVERIFY(!e.day(d).optionsEnabled);
            QCOMPARE(e.day(d).kind, record_.ShiftCycle[d]);
        }
        QCOMPARE(e.day(3).tickColor, userColors[2]);
        // Only day 9, just past the cycle, is open, shown in the plain button colour.
        QVERIFY(e.day(9).tickEnabled && !e.day(10).tickEnabled);
        QCOMPARE(e.day(9).tickColor, ShiftCycleEditor::ButtonFace);
        QCOMPARE(record_.CycleStartIndex, 2);
        e.chooseKind(3, 5); // disabled options: nothing happens
        QCOMPARE(record_.ShiftCycle[3], 2);
    }

    // Unticking a day cuts the cycle at once, in record and length, back to the days before it.
    void clearingDayTwoOfTen()
    {
        setCycle({ 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 }, 1);
        ShiftCycleEditor& e = open();
        // Today is ((1 - 1 + 135) mod 10) + 1 = 6, a day that is about to go.
        QCOMPARE(e.todayCycleDay(), 6);
        e.setTicked(2, false);
        QCOMPARE(length_, 1);
        QCOMPARE(kindsOf(record_), QList<int> { 1 });
        QVERIFY(e.day(2).tickEnabled && !e.day(2).ticked);
        QCOMPARE(e.day(2).tickColor, ShiftCycleEditor::ButtonFace);
        for (int d = 3; d <= 10; ++d) {
            QVERIFY(!e.day(d).tickEnabled && !e.day(d).ticked && !e.day(d).optionsEnabled);
            QVERIFY(!e.day(d).todayEnabled);
            QCOMPARE(e.day(d).kind, 0);
        }
        // The mark was on an emptied day: it is gone, and OK asks for it again.
        QCOMPARE(e.todayCycleDay(), 0);
        QVERIFY(e.day(6).todayText.isEmpty());
        // A refused OK asks once with an Information icon and leaves the anchor unchanged.
        const int anchorBefore = record_.CycleStartIndex;
        QVERIFY(!e.accept());
        QCOMPARE(prompts_.texts(), QStringList { todayMissing });
        QCOMPARE(prompts_.asked.first().icon, EditorPrompt::Icon::Information);
        QCOMPARE(record_.CycleStartIndex, anchorBefore);

        // Ticked again, the day's options are open; a new kind makes a 2-day cycle.
        enter(e, 2, 3);
        e.markToday(1);
        QVERIFY(e.accept());
        QCOMPARE(kindsOf(record_), (QList<int> { 1, 3 }));
        QCOMPARE(length_, 2);
    }

    // Unticking day 5 keeps the mark because day 4 is still in the cycle.
    void markOnAKeptDaySurvivesClearing()
    {
        setCycle({ 1, 2, 3, 4, 5 }, 4); // today: ((4 - 1 + 135) mod 5) + 1 = 4
        ShiftCycleEditor& e = open();
        QCOMPARE(e.todayCycleDay(), 4);
        e.setTicked(5, false);
        QCOMPARE(e.todayCycleDay(), 4);
        QVERIFY(e.accept());
        QCOMPARE(length_, 4);
        // 135 mod 4 = 3: 1 January was day 4 - 3 = 1.
        QCOMPARE(record_.CycleStartIndex, 1);
    }

    // A ticked day without a kind is not part of the cycle, so OK drops the mark, asks for today
    // and leaves the length at 3.
    void markOnADayWithoutKindIsAskedAgain()
    {
        setCycle({ 1, 2, 3 }, 1);
        ShiftCycleEditor& e = open();
        e.setTicked(4, true); // ticked, but no kind chosen
        e.markToday(4);
        QCOMPARE(e.todayCycleDay(), 4);
        QVERIFY(!e.accept());
        QCOMPARE(prompts_.texts(), QStringList { todayMissing });
        QCOMPARE(e.todayCycleDay(), 0);
        QCOMPARE(length_, 3);
    }

    // NovyList asks first; No keeps the cycle, Yes empties it and its length but leaves the anchor
    // for OK to change.
    void noveThenOkStoresAnEmptyCycle()
    {
        setCycle({ 1, 2, 5 }, 2);
        ShiftCycleEditor& e = open();
        prompts_.answer(false);
        e.NovyList();
        QCOMPARE(kindsOf(record_).size(), 3); // No keeps everything
        prompts_.answer(true);
        e.NovyList();
        QCOMPARE(prompts_.asked.size(), 2);
        QCOMPARE(prompts_.asked[1],
            editorQuestion(emptyQuestion, EditorPrompt::Icon::Information, false));
        QCOMPARE(length_, 0);
        QVERIFY(e.day(1).tickEnabled && !e.day(1).ticked);
        QCOMPARE(e.day(1).todayText, ShiftCycleEditor::TodayText);
        QCOMPARE(e.todayCycleDay(), 0);
        QCOMPARE(record_.CycleStartIndex, 2); // untouched until OK
        // An empty cycle needs no today mark: OK stores all zeros and anchor 0.
        QVERIFY(e.accept());
        QCOMPARE(record_.ShiftCycle, (std::array<int16_t, 57> {}));
        QCOMPARE(record_.CycleStartIndex, 0);
        QCOMPARE(length_, 0);
    }

    void closeRestoresCycleAndColoursButNotTheAnchor()
    {
        // A 7-day template over a 12-day cycle anchored on day 10.
        setCycle({ 1, 1, 1, 2, 2, 2, 3, 3, 3, 5, 5, 5 }, 10);
        const auto cycleBefore = record_.ShiftCycle;
        const ShiftTemplate t = templateOf({ 1, 2, 3, 4, 5, 5, 5 });
        QVERIFY(writeFile(templatePath(), encodeShiftTemplate(t)));
        ShiftCycleEditor& e = open();
        // Load and delete are enabled because the template file exists.
        QVERIFY(e.nactiEnabled() && e.vymazatEnabled());
        // Loading takes the template's cycle and colours into both record and palette and keeps
        // the read template in templateRecord_.
        e.NactiMustr();
        QCOMPARE(length_, 7);
        QCOMPARE(kindsOf(record_), (QList<int> { 1, 2, 3, 4, 5, 5, 5 }));
        // The user's anchor fitted to seven days: ((10 - 1) mod 7) + 1 = 3.
        QCOMPARE(record_.CycleStartIndex, 3);
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(record_.ShiftColors[k], t.TemplateColors[k]);
            QCOMPARE(palette_[k], quint32(t.TemplateColors[k]));
        }
        QCOMPARE(e.day(4).tickColor, t.TemplateColors[4]);
        QVERIFY(e.stareEnabled());
        QVERIFY(!e.day(8).ticked && e.day(8).tickEnabled && !e.day(9).tickEnabled);
        QCOMPARE(templateRecord_, t);

        // close restores the cycle, length and colours as opened but leaves the anchor fitted to
        // the loaded template.
        e.close();
        QCOMPARE(record_.ShiftCycle, cycleBefore);
        QCOMPARE(length_, 12);
        QCOMPARE(record_.CycleStartIndex, 3);
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(record_.ShiftColors[k], userColors[k]);
            QCOMPARE(palette_[k], quint32(userColors[k]));
        }
        QVERIFY(prompts_.asked.isEmpty());
    }

    void puvodniBringsTheOpeningCycleBack()
    {
        setCycle({ 1, 2, 3, 4 }, 1);
        const auto cycleBefore = record_.ShiftCycle;
        QVERIFY(writeFile(templatePath(), encodeShiftTemplate(templateOf({ 5, 5 }))));
        ShiftCycleEditor& e = open();
        // Before any load, Puvodni has nothing to bring back.
        e.Puvodni(); // nothing loaded yet: nothing to restore
        QCOMPARE(record_.ShiftCycle, cycleBefore);
        e.NactiMustr();
        QCOMPARE(length_, 2);
        // Days 3 and 4 went; days 1 and 2 stayed ticked, so their options stay closed.
        QVERIFY(!e.day(1).optionsEnabled);
        e.Puvodni();
        QCOMPARE(record_.ShiftCycle, cycleBefore);
        QCOMPARE(length_, 4);
        QVERIFY(!e.stareEnabled());
        // Ticks set again by the redisplay count as the user's: their options open.
        QVERIFY(e.day(3).optionsEnabled && e.day(4).optionsEnabled);
        QVERIFY(!e.day(1).optionsEnabled);
        QCOMPARE(palette_[1], quint32(userColors[1]));
    }

    // Loading an empty template clears both the cycle and the anchor, so OK passes without a today
    // mark.
    void templateOfAnEmptyCycleEmptiesAndUnanchors()
    {
        setCycle({ 1, 2, 3 }, 2);
        QVERIFY(writeFile(templatePath(), encodeShiftTemplate(templateOf({}))));
        ShiftCycleEditor& e = open();
        e.NactiMustr();
        QCOMPARE(length_, 0);
        QCOMPARE(record_.CycleStartIndex, 0);
        QCOMPARE(e.todayCycleDay(), 0);
        QVERIFY(e.day(1).tickEnabled && !e.day(1).ticked && !e.day(2).tickEnabled);
        QVERIFY(e.accept());
        QCOMPARE(record_.CycleStartIndex, 0);
    }

    // Each row is refused for its own reason: a gap in the cycle, a kind outside 1 to 5, two kinds
    // with one colour, no bytes, or 97 bytes where a template takes 142.
    void refusedTemplateChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        ShiftTemplate gap = templateOf({ 1, 0, 2 });
        ShiftTemplate kind = templateOf({ 1, 9 });
        ShiftTemplate sameColor = templateOf({ 1, 2 });
        sameColor.TemplateColors[5] = sameColor.TemplateColors[1];
        QTest::newRow("gap") << encodeShiftTemplate(gap);
        QTest::newRow("kind 9") << encodeShiftTemplate(kind);
        QTest::newRow("same colour twice") << encodeShiftTemplate(sameColor);
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("garbage") << QByteArray(97, '\xC3');
    }
    // A refused template changes nothing, asks once with an Exclamation icon and keeps "stare"
    // disabled.
    void refusedTemplateChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        setCycle({ 1, 2, 3, 4, 5 }, 2);
        const UserRecord before = record_;
        const auto paletteBefore = palette_;
        QVERIFY(writeFile(templatePath(), bytes));
        ShiftCycleEditor& e = open();
        e.NactiMustr();
        QCOMPARE(record_, before);
        QCOMPARE(palette_, paletteBefore);
        QCOMPARE(templateRecord_, ShiftTemplate());
        QVERIFY(!e.stareEnabled());
        QCOMPARE(prompts_.asked.size(), 1);
        QCOMPARE(prompts_.asked[0].icon, EditorPrompt::Icon::Exclamation);
        QVERIFY(prompts_.asked[0].text.startsWith(QString("Šablon")));
    }

    // A template is a reserved int16 at 0, 57 int16 cycle entries at 2 + 2 * d (2 to 115), six
    // int32 colours at 116 + 4 * k (116 to 139) and the int16 anchor at 140: 142 bytes.
    void saveWritesTheRecordColoursAndKeepsWhatWasRead()
    {
        setCycle({ 2, 2, 5 }, 3);
        // The working copy of the palette differs from the record: the record is saved.
        palette_[1] = 0xABCDEF;
        ShiftCycleEditor& e = open();
        e.UlozMustr();
        // With no file present, saving asks nothing and then enables load and delete.
        QVERIFY(prompts_.asked.isEmpty()); // no file yet, no question
        QVERIFY(e.nactiEnabled() && e.vymazatEnabled());
        QByteArray expected;
        // Nothing was read yet, so the reserved word and entry 0 are written as 0.
        putInt16(expected, 0, 0);
        putInt16(expected, 2 + 2 * 1, 2);
        putInt16(expected, 2 + 2 * 2, 2);
        putInt16(expected, 2 + 2 * 3, 5);
        for (int k = 1; k <= 5; ++k)
            putInt32(expected, 116 + 4 * k, userColors[k]);
        putInt16(expected, 140, record_.CycleStartIndex);
        QVERIFY(expected.size() == 142);
        QCOMPARE(readFile(templatePath()), expected);

        // A template read in this run gives back its reserved word and entries 0.
        ShiftTemplate read = templateOf({ 1 });
        read.TemplateReserved = 0x7A7A;
        read.TemplateCycle[0] = 4;
        read.TemplateColors[0] = 0x010101;
        read.TemplateStartIndex = 9;
        QVERIFY(writeFile(templatePath(), encodeShiftTemplate(read)));
        e.NactiMustr();
        prompts_.answer(true);
        e.UlozMustr();
        QCOMPARE(prompts_.asked.last(),
            editorQuestion(overwriteQuestion, EditorPrompt::Icon::Information, false));
        const QByteArray saved = readFile(templatePath());
        QCOMPARE(int16At(saved, 0), 0x7A7A);
        QCOMPARE(int16At(saved, 2), 4);
        QCOMPARE(int32At(saved, 116), 0x010101);
        QCOMPARE(int16At(saved, 4), 1);
        // The saved anchor is the record's, not the template's 9.
        QCOMPARE(int16At(saved, 140), record_.CycleStartIndex);
    }

    // Answering No leaves the template file byte for byte.
    void answeringNoLeavesTheTemplateUnchanged()
    {
        setCycle({ 1, 2 }, 1);
        const QByteArray old = encodeShiftTemplate(templateOf({ 5, 5, 5 }));
        QVERIFY(writeFile(templatePath(), old));
        ShiftCycleEditor& e = open();
        prompts_.answer(false);
        e.UlozMustr();
        QCOMPARE(prompts_.texts(), QStringList { overwriteQuestion });
        QCOMPARE(readFile(templatePath()), old);
    }

    void failedSaveIsReportedAndEnablesNothing()
    {
        setCycle({ 1, 2 }, 1);
        ShiftCycleEditor& e = open();
        {
            // The limit holds only inside this block; a save that cannot be written whole leaves
            // no file at all.
            FileSizeLimit limit(100); // the disk takes only part of the template
            QVERIFY(limit.active());
            e.UlozMustr();
        }
        QVERIFY(!QFileInfo::exists(templatePath()));
        QCOMPARE(prompts_.asked.size(), 1);
        QCOMPARE(prompts_.asked[0].icon, EditorPrompt::Icon::Exclamation);
        QVERIFY(prompts_.asked[0].text.contains(QString("nepodařilo uložit")));
        QVERIFY(!e.nactiEnabled() && !e.vymazatEnabled());
    }

    // Delete asks first; No keeps the file.
    void deleteAsksAndReportsFailure()
    {
        setCycle({ 1, 2 }, 1);
        const QByteArray bytes = encodeShiftTemplate(templateOf({ 1 }));
        QVERIFY(writeFile(templatePath(), bytes));
        ShiftCycleEditor& e = open();
        prompts_.answer(false);
        e.ZrusitSabonu();
        QCOMPARE(prompts_.asked.last(),
            editorQuestion(deleteQuestion, EditorPrompt::Icon::Information, false));
        QCOMPARE(readFile(templatePath()), bytes);

        // The parking name is taken by a folder: the template stays and the user hears why.
        QVERIFY(QDir().mkpath(dir_->filePath("mustr.dta/x")));
        prompts_.answer(true);
        e.ZrusitSabonu();
        QCOMPARE(readFile(templatePath()), bytes);
        QVERIFY(prompts_.asked.last().text.contains(QString("nepodařilo vymazat")));
        // After a failed delete, load and delete stay enabled because the template is still there.
        QVERIFY(e.nactiEnabled() && e.vymazatEnabled());

        QVERIFY(QDir(dir_->filePath("mustr.dta")).removeRecursively());
        prompts_.answer(true);
        e.ZrusitSabonu();
        QVERIFY(!QFileInfo::exists(templatePath()));
        QVERIFY(!QFileInfo::exists(dir_->filePath("mustr.dta")));
        QVERIFY(!e.nactiEnabled() && !e.vymazatEnabled());
    }

    // The loop gives kinds 2, 3, 4, 5, 1 repeating. For 56 days with day 30 marked: 30 - 1 - 135 =
    // -106, -106 mod 56 = 6, and 6 + 1 = 7.
    void oneDayAndFullCycles_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("anchor");
        QTest::newRow("one day") << 1 << 1 << 1;
        // 135 mod 56 = 23: day 23 today means 1 January was day 56 (wraps, never 0).
        QTest::newRow("56 days, wrap to the last") << 56 << 23 << 56;
        QTest::newRow("56 days") << 56 << 30 << 7;
    }
    void oneDayAndFullCycles()
    {
        QFETCH(int, length);
        QFETCH(int, mark);
        QFETCH(int, anchor);
        ShiftCycleEditor& e = open();
        for (int d = 1; d <= length; ++d)
            enter(e, d, d % 5 + 1);
        // A full 56-day cycle has no next day to open.
        if (length < 56)
            QVERIFY(e.day(length + 1).tickEnabled);
        e.markToday(mark);
        QVERIFY(e.accept());
        QCOMPARE(length_, length);
        QCOMPARE(record_.CycleStartIndex, anchor);
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestShiftCycleEditor)
#include "tst_shiftcycleeditor.moc"
