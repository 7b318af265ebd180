/*
 * Drives the running program through its calendar export menu item and the export dialog, checking
 * where the item sits in the menu, what the written .ics holds, which choices are stored and how a
 * failed write is reported. Each test builds a RunningProgram, writes a user record and starts it,
 * then queues the save-file answer on the fixture's dialog recorder and schedules dialog steps
 * with onExportDialog before triggering the action. Results are read back from the written file
 * text, the recorded dialog calls and program.stored. The last test uses FileSettingsStore alone
 * to check how keys map to sections.
 */
#include "core/Session.h"
#include "platform/SettingsStore.h"
#include "support/ByteFixture.h"
#include "support/RunningProgram.h"
#include "ui/main/IcsExportDialog.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

using namespace Fixture;

namespace {
// Runs step on the export dialog as soon as it is open.
void onExportDialog(const std::function<void(IcsExportDialog&)>& step)
{
    // The zero-delay timer fires once an event loop runs again, which is the modal loop of the
    // dialog the following trigger opens, so this must be called before that trigger.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<IcsExportDialog*>(QApplication::activeModalWidget());
        // QVERIFY in a void lambda returns from the lambda only, so a missing dialog records a
        // failure and step is skipped.
        QVERIFY(dialog);
        step(*dialog);
    });
}

// Only warns when the named descendant is absent, so the log names the missing widget before the
// caller uses the returned pointer.
template <typename T> T* child(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QString::fromUtf8(name));
    if (!widget)
        qWarning("missing %s", name);
    return widget;
}

// Writes the five values into ShiftCycle slots 1 to 5, leaving slot 0 untouched, and sets start
// index, year and view mode; with this record the export dialog enables the shifts box.
void withCycle(UserRecord& r)
{
    const int cycle[] = { 1, 2, 5, 3, 5 };
    for (std::size_t d = 0; d < std::size(cycle); ++d)
        r.ShiftCycle[d + 1] = int16_t(cycle[d]);
    r.CycleStartIndex = 1;
    r.CycleYear.set("2024");
    r.LastViewMode = 1;
}

// Takes the four characters after the 19-character "DTSTART;VALUE=DATE:" prefix, e.g. "20250101"
// gives "2025"; the '\r' left by splitting on '\n' lies beyond them. Duplicates are dropped
// keeping first-seen order.
QStringList eventStartYears(const QByteArray& ics)
{
    QStringList years;
    for (const QByteArray& line : ics.split('\n')) {
        if (line.startsWith("DTSTART;VALUE=DATE:"))
            years.append(QString::fromLatin1(line.mid(19, 4)));
    }
    years.removeDuplicates();
    return years;
}
}

class TestIcsExportMenu : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode points QStandardPaths at test locations, so stored settings stay out of the
    // user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void menuItemAfterThePrintItems();
    void exportOfTheShownYearsRemembersTheChoice();
    void withoutCycleNoShifts();
    void unwritableFileIsReported();
    void choicesStoredInTheirOwnSection();
};

// Separators are skipped, so the index arithmetic checks that me_ExportIcs directly follows
// me_UlozitPdf and that me_Konec stays last.
void TestIcsExportMenu::menuItemAfterThePrintItems()
{
    RunningProgram program;
    program.writeUser("Adam");
    program.start();
    QMenu* files = program.window().menu("miSoubory");
    QStringList names;
    for (QAction* a : files->actions()) {
        if (!a->isSeparator())
            names.append(a->objectName());
    }
    QCOMPARE(names.indexOf("me_ExportIcs"), names.indexOf("me_UlozitPdf") + 1);
    QCOMPARE(names.last(), QString("me_Konec"));
    QAction* item = program.action("me_ExportIcs");
    QCOMPARE(item->text(), QString::fromUtf8("Exportovat do kalendáře (iCalendar)..."));
    QVERIFY(item->isEnabled());
}

void TestIcsExportMenu::exportOfTheShownYearsRemembersTheChoice()
{
    RunningProgram program(QDate(2024, 5, 15));
    program.writeUser("Jana", withCycle);
    program.start();
    program.action("rokPlus")->trigger(); // 2025 is shown
    // Snapshot taken so the test can later prove the export leaves the user file byte-for-byte
    // unchanged.
    const QByteArray userBefore = readFile(program.test.userFile("Jana"));
    const QString path = program.test.programFolder() + "/smeny";
    // The answer has no extension; the file is later read from path + ".ics", so the program
    // appends it.
    program.test.dialogs.answerSaveFile(path);

    onExportDialog([](IcsExportDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Export do kalendáře"));
        QVERIFY(child<QCheckBox>(dialog, "chkSmeny")->isEnabled());
        for (const char* name :
            { "chkSmeny", "chkDovolena", "chkTerminy", "chkNepravidelne", "chkSvatky" })
            QVERIFY2(child<QCheckBox>(dialog, name)->isChecked(), name);
        QCOMPARE(child<QRadioButton>(dialog, "optRok")->text(), QString("Rok 2025"));
        QVERIFY(child<QRadioButton>(dialog, "optRok")->isChecked());
        QCOMPARE(child<QRadioButton>(dialog, "optDvaRoky")->text(), QString("Roky 2025 a 2026"));
        child<QCheckBox>(dialog, "chkSvatky")->setChecked(false);
        child<QRadioButton>(dialog, "optDvaRoky")->setChecked(true);
        child<QPushButton>(dialog, "cmdExportovat")->click();
    });
    program.action("me_ExportIcs")->trigger();

    // Only the save-file request is recorded here; the export dialog itself adds no call.
    QCOMPARE(program.test.dialogs.calls.size(), 1);
    const DialogCall call = program.test.dialogs.calls.first();
    QCOMPARE(call.kind, DialogCall::SaveFile);
    QCOMPARE(call.title, QString::fromUtf8("Exportovat do kalendáře"));
    QCOMPARE(call.filter, QString("Kalendář iCalendar (*.ics)"));
    // The suggested name carries the user name and the chosen range 2025-2026.
    QVERIFY2(
        call.suggestedPath.endsWith("/Lomvida Jana 2025-2026.ics"), qPrintable(call.suggestedPath));
    const QByteArray ics = readFile(path + ".ics");
    QVERIFY(ics.contains("CATEGORIES:Směna\r\n"));
    QVERIFY(!ics.contains("CATEGORIES:Státní svátek"));
    QCOMPARE(eventStartYears(ics), QStringList({ "2025", "2026" }));
    // The stored list holds the checked kinds in dialog order without svatky, the year count as
    // "2", and the folder of the chosen path.
    QCOMPARE(program.stored("Lomvida/ExportIcsCo"), QString("smeny,dovolena,terminy,nepravidelne"));
    QCOMPARE(program.stored("Lomvida/ExportIcsRoky"), QString("2"));
    QCOMPARE(program.stored("Lomvida/ExportIcsSlozka"), program.test.programFolder());
    QCOMPARE(readFile(program.test.userFile("Jana")), userBefore);

    // The next time the dialog opens with that choice; cancelled, nothing more happens.
    program.test.dialogs.calls.clear();
    onExportDialog([](IcsExportDialog& dialog) {
        QVERIFY(!child<QCheckBox>(dialog, "chkSvatky")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "chkSmeny")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "optDvaRoky")->isChecked());
        // Nothing chosen: nothing to export.
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            box->setChecked(false);
        // With every box unchecked the export button is disabled.
        QVERIFY(!child<QPushButton>(dialog, "cmdExportovat")->isEnabled());
        child<QPushButton>(dialog, "cmdZrusit")->click();
    });
    program.action("me_ExportIcs")->trigger();
    // Cancelling asks for no file and leaves the stored year count as it was.
    QVERIFY(program.test.dialogs.calls.isEmpty());
    QCOMPARE(program.stored("Lomvida/ExportIcsRoky"), QString("2"));
}

// Without the cycle the shifts box is disabled and unchecked even though the stored choice lists
// smeny; stored svatky comes back checked and unlisted kinds unchecked.
void TestIcsExportMenu::withoutCycleNoShifts()
{
    RunningProgram program(QDate(2024, 5, 15));
    program.writeUser("Eva");
    program.setting("Lomvida/ExportIcsCo", "smeny,svatky");
    program.start();
    const QString path = program.test.programFolder() + "/eva.ics";
    program.test.dialogs.answerSaveFile(path);
    onExportDialog([](IcsExportDialog& dialog) {
        QCheckBox* shifts = child<QCheckBox>(dialog, "chkSmeny");
        QVERIFY(!shifts->isEnabled());
        QVERIFY(!shifts->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "chkSvatky")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "chkDovolena")->isChecked());
        child<QPushButton>(dialog, "cmdExportovat")->click();
    });
    program.action("me_ExportIcs")->trigger();
    const QByteArray ics = readFile(path);
    QVERIFY(ics.contains("CATEGORIES:Státní svátek\r\n"));
    QVERIFY(!ics.contains("CATEGORIES:Směna"));
    // The default of one year gives only today's year, 2024.
    QCOMPARE(eventStartYears(ics), QStringList({ "2024" }));
}

// The folder in the answer does not exist, and the dialog is accepted with its default choices.
void TestIcsExportMenu::unwritableFileIsReported()
{
    RunningProgram program;
    program.writeUser("Eva");
    program.start();
    const QString path = program.test.programFolder() + "/missing/eva.ics";
    program.test.dialogs.answerSaveFile(path);
    onExportDialog([](IcsExportDialog& dialog) { dialog.accept(); });
    program.action("me_ExportIcs")->trigger();
    const QList<DialogCall> messages = program.test.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QString("Soubor %1 se nepodařilo zapsat.").arg(path));
    QCOMPARE(messages.first().icon, MessageIcon::Exclamation);
    QVERIFY(!QFileInfo::exists(path));
    // The folder is stored only after a successful write.
    QVERIFY(program.stored("Lomvida/ExportIcsSlozka").isEmpty());
}

// The file is read only after the store goes out of scope.
void TestIcsExportMenu::choicesStoredInTheirOwnSection()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.conf");
    {
        FileSettingsStore store(file);
        store.write("Poradi", "1");
        store.write("Lomvida/ExportIcsRoky", "2");
        QCOMPARE(store.read("Lomvida/ExportIcsRoky"), std::optional<QString>("2"));
        // A key's section is part of its name: the bare key finds nothing, while a key without a
        // section prefix is written under [Nastav].
        QCOMPARE(store.read("ExportIcsRoky"), std::nullopt);
    }
    const QString text = QString::fromUtf8(readFile(file));
    QVERIFY2(text.contains("[Lomvida]\nExportIcsRoky=2\n"), qPrintable(text));
    QVERIFY2(text.contains("[Nastav]\nPoradi=1\n"), qPrintable(text));
}

QTEST_MAIN(TestIcsExportMenu)
#include "tst_icsexportmenu.moc"
