/*
 * A Qt Test suite that drives the main window's name dialog through its new, save-as, rename and
 * delete commands. It then checks the user files, the user list, the day changes in the database
 * and the recorded messages. Each test builds a Program, writes user files, starts it, and queues
 * a step with inNameDialog before triggering the action that opens the dialog. Message answers are
 * queued on test.dialogs before the trigger, and the messages recorded there are checked
 * afterwards. The tests rely on the trigger returning only after the dialog has closed, so
 * inNameDialog must always be called before the trigger.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "platform/Files.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NameDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The running program and what the dialog tests look at.
struct Program : RunningProgram {
    // Reads every entry of the window's user combo box in display order, trimmed, so tests compare
    // what is shown without any padding.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < app->mainWindow()->userList()->count(); ++i)
            names << app->mainWindow()->userList()->itemText(i).trimmed();
        return names;
    }
    // The user files (the database lies beside them).
    QStringList files() const
    {
        // Files and folders come sorted by name with . and .. left out, e.g. Adam.da3 before
        // Eva.da3; any entry that begins with the database name, side files included, is dropped
        // so only user files remain.
        QStringList names = QDir(test.dataFolder())
                                .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        names.removeIf([](const QString& name) { return name.startsWith(u"lomvida.db"); });
        return names;
    }
    QStringList changesOf(const QString& file) const
    {
        // The 1900–2099 range covers any date a test uses; each change becomes "date kind note",
        // so an empty note leaves a trailing space, as in "2024-05-21 1 ".
        QStringList out;
        for (const DayChange& c : app->session().database.dayChanges(
                 file, QDate(1900, 1, 1), QDate(2099, 12, 31)))
            out.append(c.date.toString(Qt::ISODate) + u' ' + QString::number(c.kind) + u' ' + c.note);
        return out;
    }
};

// Runs `step` in the name dialog once it is open; a dialog left open is then cancelled.
void inNameDialog(const std::function<void(NameDialog&)>& step)
{
    // The zero-delay timer fires only once an event loop runs, which here is the dialog's modal
    // loop, so the step finds the dialog open; step is captured by value because the caller's
    // argument may be gone by then.
    QTimer::singleShot(0, [step] {
        // activeModalWidget gives the topmost modal widget; when none is open, or it is some other
        // dialog, the cast yields null and the test fails.
        auto* dialog = qobject_cast<NameDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no name dialog");
            return;
        }
        step(*dialog);
        // Rejecting a dialog the step left open, for example after a refused name, ends the modal
        // loop so the trigger can return.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Types as the keyboard would; QTest knows only ASCII keys, so others come as text.
void typeText(QWidget* box, const QString& text)
{
    // With "Bára", B, r and a go through keyClick, while á is sent as a press and release that
    // carry it as event text with Key_unknown.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

void type(NameDialog& dialog, const QString& text)
{
    // Selecting all first makes the first typed character replace any preset, such as the old name
    // shown when renaming.
    dialog.textBox()->selectAll();
    typeText(dialog.textBox(), text);
}

void pressOk(NameDialog& dialog)
{
    // A mouse click does nothing on a disabled button, so OK must be enabled for the press to
    // reach the name check.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
}

} // namespace

// Creating, renaming, saving as and deleting users through the window.
class TestNameDialog : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so runs leave the user's real folders
    // alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void opensInEachMode_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("preset");
        // Only rename starts with text: the current user's name, Adam.
        QTest::newRow("new") << QStringLiteral("new") << QStringLiteral("Jméno nového uživatele")
                             << QString();
        QTest::newRow("save as") << QStringLiteral("me_UlozJakoNovy")
                                 << QStringLiteral("Uložit uživalele jako") << QString();
        QTest::newRow("rename") << QStringLiteral("edit")
                                << QStringLiteral("Editace jména uživatele")
                                << QStringLiteral("Adam");
    }
    // In every mode the dialog opens with OK disabled but default, the preset fully selected and a
    // 30-character limit; Esc closes it without creating files or messages.
    void opensInEachMode()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, preset);
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        bool seen = false;
        // A failed QCOMPARE inside the step returns from the lambda only, yet the failure is still
        // recorded; seen shows the step ran at all.
        inNameDialog([&](NameDialog& dialog) {
            seen = true;
            QCOMPARE(dialog.objectName(), QStringLiteral("Form10"));
            QCOMPARE(dialog.windowTitle(), title);
            QCOMPARE(dialog.textBox()->text(), preset);
            QCOMPARE(dialog.textBox()->selectedText(), preset);
            QCOMPARE(dialog.textBox()->maxLength(), 30);
            QVERIFY(!dialog.okButton()->isEnabled());
            QVERIFY(dialog.okButton()->isDefault());
            QCOMPARE(dialog.okButton()->text(), QStringLiteral("&OK"));
            auto* close = dialog.findChild<QPushButton*>(QStringLiteral("Command2"));
            QCOMPARE(close->text(), QStringLiteral("&Zavřít"));
            // Esc is the cancel button: nothing changes.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        });
        program.window().action(command)->trigger();
        QVERIFY(seen);
        // Cancelling leaves exactly the one file that was written.
        QCOMPARE(program.files(), QStringList { QStringLiteral("Adam.da3") });
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    void refusesEmptyAndDuplicateNames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString empty
            = QStringLiteral("Není zadáno žádné jméno. Program nedovolí uložit tuto položku. ");
        const QString duplicate = QStringLiteral(
            "Toto jméno se již v seznamu nachází. Program nedovolí uložit tuto položku. ");
        QTest::newRow("blanks") << QStringLiteral("new") << QStringLiteral("   ") << empty;
        QTest::newRow("typed and deleted") << QStringLiteral("new") << QString() << empty;
        // "EVA", "  eva " and renaming Adam to "adam" are all expected to be refused as
        // duplicates, so names are compared without case and without outer spaces, the user's own
        // name included.
        QTest::newRow("other case") << QStringLiteral("new") << QStringLiteral("EVA") << duplicate;
        QTest::newRow("padded") << QStringLiteral("me_UlozJakoNovy") << QStringLiteral("  eva ")
                                << duplicate;
        QTest::newRow("own name") << QStringLiteral("edit") << QStringLiteral("adam") << duplicate;
    }
    void refusesEmptyAndDuplicateNames()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.start();
        inNameDialog([&](NameDialog& dialog) {
            // Typing x and then clearing it marks the text as edited, so OK is enabled even for
            // the empty row before the typed text is added.
            QTest::keyClicks(dialog.textBox(), QStringLiteral("x"));
            dialog.textBox()->clear();
            QTest::keyClicks(dialog.textBox(), typed);
            QVERIFY(dialog.okButton()->isEnabled());
            pressOk(dialog);
            // A refused name keeps the dialog open with the text exactly as typed; the trimmed
            // form is not written back.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.textBox()->text(), typed);
        });
        program.window().action(command)->trigger();
        // Exactly one message is recorded, and no file or list entry changes.
        QCOMPARE(program.test.dialogs.messageTexts(), QStringList { message });
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Exclamation);
        QCOMPARE(program.files(), QStringList({ "Adam.da3", "Eva.da3" }));
        QCOMPARE(program.listed(), QStringList({ "Adam", "Eva" }));
    }

    void refusesNamesThatAreNoFileNames_data()
    {
        QTest::addColumn<QString>("name");
        // The rows cover climbing out of the folder, path separators, a control character, device
        // names with and without an extension, a name of invisible characters only, and a hidden
        // direction override.
        QTest::newRow("parent folder") << QStringLiteral("../mimo");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        QTest::newRow("control") << QStringLiteral("a\tb");
        QTest::newRow("device name") << QStringLiteral("con");
        QTest::newRow("device name with extension") << QStringLiteral("LPT1.txt");
        QTest::newRow("invisible only") << QString(QChar(0x200B));
        QTest::newRow("direction override") << QStringLiteral("Jan") + QChar(0x202E) + "fdp";
    }
    void refusesNamesThatAreNoFileNames()
    {
        QFETCH(QString, name);
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        // A snapshot of the program folder taken beforehand proves afterwards that no entry
        // appeared there, as a name like "../mimo" might cause.
        const QStringList outside = QDir(program.test.programFolder()).entryList(QDir::AllEntries);
        for (const char* command : { "new", "me_UlozJakoNovy", "edit" }) {
            // Clearing before each command lets each one expect exactly one message.
            program.test.dialogs.clear();
            inNameDialog([&](NameDialog& dialog) {
                // setText skips the keyboard, so characters that typing would not deliver, such as
                // the tab, still reach the name check.
                dialog.textBox()->setText(name);
                pressOk(dialog);
                QVERIFY(dialog.isVisible());
            });
            program.action(command)->trigger();
            QCOMPARE(program.test.dialogs.messages().size(), 1);
            QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Exclamation);
            // The refusal text must equal what userNameProblem gives for the same name.
            QCOMPARE(program.test.dialogs.messageTexts().first(), userNameProblem(name));
        }
        QCOMPARE(program.files(), QStringList { QStringLiteral("Adam.da3") });
        QCOMPARE(QDir(program.test.programFolder()).entryList(QDir::AllEntries), outside);
        QCOMPARE(program.listed(), QStringList { QStringLiteral("Adam") });
    }

    void thirtyFirstCharacterCannotBeTyped()
    {
        Program program;
        program.start();
        inNameDialog([&](NameDialog& dialog) {
            // With a limit of 30, the 31st m is dropped.
            QTest::keyClicks(dialog.textBox(), QString(31, QLatin1Char('m')));
            QCOMPARE(dialog.textBox()->text(), QString(30, QLatin1Char('m')));
        });
        program.action("new")->trigger();
    }

    void newUserIsCreatedSortedAndShown()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Cyril"));
        program.start();
        inNameDialog([&](NameDialog& dialog) {
            // "  Bára  " is trimmed to Bára, sorted between Adam and Cyril, selected, and written
            // to its own file, which becomes the session's current path.
            type(dialog, QStringLiteral("  Bára  "));
            pressOk(dialog);
            QVERIFY(!dialog.isVisible());
        });
        program.action("new")->trigger();
        QVERIFY(program.test.dialogs.messages().isEmpty());
        QCOMPARE(program.listed(), QStringList({ "Adam", "Bára", "Cyril" }));
        QCOMPARE(program.selected(), QStringLiteral("Bára"));
        QVERIFY(QFileInfo::exists(program.test.userFile(QStringLiteral("Bára"))));
        QCOMPARE(
            program.session().store.UserFilePath, program.test.userFile(QStringLiteral("Bára")));
        // All four per-user actions must be enabled once a user exists.
        for (const char* key : { "del", "setup", "edit", "nep" })
            QVERIFY2(program.action(key)->isEnabled(), key);
    }

    void saveAsCopiesTheShownCalendar()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            // For d from 1 to 6 the cycle holds 2, 3, 4, 5, 1, 2; the start index is 2, the year
            // 2024 and the holidays off.
            for (int d = 1; d <= 6; ++d)
                r.ShiftCycle[d] = qint16(d % 5 + 1);
            r.CycleStartIndex = 2;
            r.CycleYear.set(QStringLiteral("2024"));
            r.CzechHolidays = 0;
        });
        program.start();
        // Both actions change only what is on screen; the copy must then store view mode 1 and
        // holidays as -1, so save-as writes the shown state rather than what lies on disk.
        program.action("nep")->trigger();
        program.action("meCestina")->trigger();
        inNameDialog([&](NameDialog& dialog) {
            type(dialog, QStringLiteral("Kopie"));
            pressOk(dialog);
        });
        program.window().action(QStringLiteral("me_UlozJakoNovy"))->trigger();
        QCOMPARE(program.selected(), QStringLiteral("Kopie"));
        QCOMPARE(program.session().ViewMode, 1);
        QVERIFY(program.session().CzechHolidaysShown);
        const UserRecord copy
            = decodeUserRecord(Files::read(program.test.userFile(QStringLiteral("Kopie"))));
        QCOMPARE(copy.LastViewMode, qint16(1));
        QCOMPARE(copy.CzechHolidays, qint16(-1));
        // The cycle is compared with the session's record, not with the values written above.
        QCOMPARE(copy.ShiftCycle, program.session().store.record.ShiftCycle);
        QCOMPARE(copy.CycleStartIndex, qint16(2));
    }

    void renameAsksFirst()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.start();
        // The answers are used in order: No for the first OK, Yes for the second.
        program.test.dialogs.answerMessage(MessageResult::No);
        program.test.dialogs.answerMessage(MessageResult::Yes);
        inNameDialog([&](NameDialog& dialog) {
            // oldName holds the selected user, Adam, who is first in the list.
            QCOMPARE(dialog.oldName(), QStringLiteral("Adam"));
            type(dialog, QStringLiteral("Zdeněk"));
            pressOk(dialog);
            // No: the window stays with the text as typed.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.textBox()->text(), QStringLiteral("Zdeněk"));
            QCOMPARE(program.files(), QStringList({ "Adam.da3", "Eva.da3" }));
            pressOk(dialog);
            QVERIFY(!dialog.isVisible());
        });
        program.action("edit")->trigger();

        const QList<DialogCall> asked = program.test.dialogs.messages();
        QCOMPARE(asked.size(), 2);
        // Rename asks first with Yes and No buttons and No as the default; only after Yes is
        // Adam.da3 renamed to Zdeněk.da3 and the list sorted again.
        QCOMPARE(asked[0].text, QStringLiteral("Opravdu chcete položku > Adam < přejmenovat? "));
        QCOMPARE(asked[0].icon, MessageIcon::Information);
        QCOMPARE(asked[0].buttons, MessageButtons::YesNo);
        QCOMPARE(asked[0].defaultButton, MessageResult::No);
        QCOMPARE(program.files(), QStringList({ "Eva.da3", "Zdeněk.da3" }));
        QCOMPARE(program.listed(), QStringList({ "Eva", "Zdeněk" }));
        QCOMPARE(program.selected(), QStringLiteral("Zdeněk"));
    }

    void renamingTheFavouriteDisablesItsButton()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        // Adam is the favourite and starts automatically.
        program.test.settings.values.insert(QStringLiteral("Oblibeny"), QStringLiteral("Adam"));
        program.test.settings.values.insert(
            QStringLiteral("StartOblibeneho"), QStringLiteral("True"));
        program.start();
        QVERIFY(program.action("oblibeny")->isEnabled());
        program.test.dialogs.answerMessage(MessageResult::Yes);
        inNameDialog([&](NameDialog& dialog) {
            type(dialog, QStringLiteral("Adéla"));
            pressOk(dialog);
        });
        program.action("edit")->trigger();
        // Renaming the favourite disables its action and clears the flag in the session, while the
        // stored setting still reads "True".
        QVERIFY(!program.action("oblibeny")->isEnabled());
        QVERIFY(!program.session().settings.StartOblibeneho);
        QCOMPARE(program.test.settings.values.value(QStringLiteral("StartOblibeneho")),
            QStringLiteral("True"));
    }

    void failedRenameKeepsEverything()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.start();
        // The file went away behind the program's back.
        QVERIFY(QFile::remove(program.test.userFile(QStringLiteral("Adam"))));
        program.test.dialogs.answerMessage(MessageResult::Yes);
        bool stayedOpen = false;
        inNameDialog([&](NameDialog& dialog) {
            type(dialog, QStringLiteral("Bohumil"));
            pressOk(dialog);
            stayedOpen = dialog.isVisible();
        });
        program.action("edit")->trigger();
        QVERIFY(stayedOpen);
        // Message 0 is the confirmation, and message 1 must be the failure warning.
        QVERIFY(program.test.dialogs.messages().size() >= 2);
        QCOMPARE(program.test.dialogs.messages().at(1).icon, MessageIcon::Exclamation);
        QVERIFY(program.test.dialogs.messageTexts().at(1).startsWith(
            QStringLiteral("Uživatele se nepodařilo přejmenovat.")));
        // Back in the window, the vanished file is noticed: said once, and the list follows
        // the folder; nothing is written back.
        program.window().checkOutsideChanges();
        // Exactly three messages: the vanished file is reported once, the list drops Adam, and no
        // Adam file is written back.
        QCOMPARE(program.test.dialogs.messages().size(), 3);
        QVERIFY(program.test.dialogs.messageTexts().at(2).contains(
            QStringLiteral("přejmenoval nebo smazal jiný program")));
        QCOMPARE(program.listed(), QStringList({ "Eva" }));
        QCOMPARE(program.files(), QStringList { QStringLiteral("Eva.da3") });
    }

    void deleteAsksFirst()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.start();
        // Index 1 selects Eva, because the list is sorted.
        program.window().userList()->setCurrentIndex(1);
        program.action("meSlovenstina")->trigger(); // a changed choice the delete must not save
        // Clearing after the language change makes the delete question the first recorded message.
        program.test.dialogs.clear();

        program.test.dialogs.answerMessage(MessageResult::No);
        program.action("del")->trigger();
        // No keeps both files; the question has a critical icon, Yes and No buttons, and No as the
        // default.
        QCOMPARE(program.files(), QStringList({ "Adam.da3", "Eva.da3" }));
        const DialogCall asked = program.test.dialogs.messages().first();
        QCOMPARE(asked.text,
            QStringLiteral("Opravdu chcete položku > Eva < odstranit ze seznamu uživatelů? "));
        QCOMPARE(asked.icon, MessageIcon::Critical);
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.defaultButton, MessageResult::No);

        program.test.dialogs.answerMessage(MessageResult::Yes);
        program.action("del")->trigger();
        // Yes removes Eva.da3 and the selection falls back to Adam.
        QCOMPARE(program.files(), QStringList { QStringLiteral("Adam.da3") });
        QCOMPARE(program.listed(), QStringList { QStringLiteral("Adam") });
        QCOMPARE(program.selected(), QStringLiteral("Adam"));
    }

    // The user's day changes go with the file: copied, renamed, deleted.
    void userFlowsCarryTheDayChanges()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.writeUser(QStringLiteral("Eva"));
        program.start();
        Database& db = program.session().database;
        // The user key is the file name, and day changes are stored under it.
        QCOMPARE(program.session().userKey(), QStringLiteral("Adam.da3"));
        // setDayChange takes a key and a date, kind and note, and is expected to return true.
        QVERIFY(db.setDayChange("Adam.da3", { QDate(2024, 5, 20), 5, QStringLiteral("výměna") }));
        QVERIFY(db.setDayChange("Eva.da3", { QDate(2024, 5, 21), 1, {} }));
        const QStringList adams { "2024-05-20 5 výměna" };

        inNameDialog([&](NameDialog& dialog) {
            type(dialog, QStringLiteral("Kopie"));
            pressOk(dialog);
        });
        program.window().action(QStringLiteral("me_UlozJakoNovy"))->trigger();
        QCOMPARE(program.session().userKey(), QStringLiteral("Kopie.da3"));
        // Save-as copies Adam's changes to Kopie while Adam keeps his own.
        QCOMPARE(program.changesOf("Kopie.da3"), adams);
        QCOMPARE(program.changesOf("Adam.da3"), adams);

        // After save-as Kopie is selected; index 0 brings Adam back, since the list reads Adam,
        // Eva, Kopie.
        program.window().userList()->setCurrentIndex(0);
        QCOMPARE(program.selected(), QStringLiteral("Adam"));
        program.test.dialogs.answerMessage(MessageResult::Yes);
        inNameDialog([&](NameDialog& dialog) {
            type(dialog, QStringLiteral("Zdeněk"));
            pressOk(dialog);
        });
        program.action("edit")->trigger();
        QCOMPARE(program.session().userKey(), QStringLiteral("Zdeněk.da3"));
        // Rename moves the changes to the new key and leaves none under the old one.
        QCOMPARE(program.changesOf("Zdeněk.da3"), adams);
        QVERIFY(program.changesOf("Adam.da3").isEmpty());

        program.test.dialogs.answerMessage(MessageResult::Yes);
        // Deleting the current user, Zdeněk, removes only his changes; Kopie and Eva keep theirs.
        program.action("del")->trigger();
        QCOMPARE(program.files(), QStringList({ "Eva.da3", "Kopie.da3" }));
        QVERIFY(program.changesOf("Zdeněk.da3").isEmpty());
        QCOMPARE(program.changesOf("Kopie.da3"), adams);
        QCOMPARE(program.changesOf("Eva.da3"), QStringList { "2024-05-21 1 " });
    }

    void deletingTheOnlyUser()
    {
        Program program;
        program.writeUser(QStringLiteral("Adam"));
        program.test.settings.values.insert(QStringLiteral("Oblibeny"), QStringLiteral("Adam"));
        program.start();
        QVERIFY(program.action("oblibeny")->isEnabled());
        program.test.dialogs.answerMessage(MessageResult::Yes);
        program.action("del")->trigger();

        // Deleting the only user empties the folder and the list and disables every per-user
        // action, the favourite included.
        QVERIFY(program.files().isEmpty());
        QCOMPARE(program.window().userList()->count(), 0);
        for (const char* key :
            { "del", "setup", "edit", "nep", "oblibeny", "me_EditaceJmena", "me_VymazatJmeno" })
            QVERIFY2(!program.action(key)->isEnabled(), key);
        // The deleted user's calendar stays on screen.
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
        // Nothing more to delete; no file comes back.
        program.action("del")->trigger();
        // With no user left, a second delete asks nothing and writes no file.
        QVERIFY(program.files().isEmpty());

        inNameDialog([&](NameDialog& dialog) {
            type(dialog, QStringLiteral("Nový"));
            pressOk(dialog);
        });
        program.action("new")->trigger();
        // A new user turns the per-user actions back on.
        QCOMPARE(program.listed(), QStringList { QStringLiteral("Nový") });
        QCOMPARE(program.files(), QStringList { QStringLiteral("Nový.da3") });
        for (const char* key : { "del", "setup", "edit", "nep" })
            QVERIFY2(program.action(key)->isEnabled(), key);
        // The only recorded message is the first delete's question.
        QCOMPARE(program.test.dialogs.messages().size(), 1);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order; the moc include
// supplies the meta-object for the class declared in this file.
QTEST_MAIN(TestNameDialog)
#include "tst_namedialog.moc"
