/*
 * Tests the built-in help, starting with whether its chapter pages and the links between them are
 * whole. It checks which chapter F1 opens from each window and panel, and how the help window is
 * reused and closed. It also checks when the external help file is opened instead, and how search
 * filters and ranks the contents. Most tests start a RunningProgram, press F1 on a real widget,
 * then reach the help window through Help::find on the main window and read its current chapter.
 * Search tests use a HelpWindow built alone, checking both the chapter ids returned and which
 * contents items stay visible.
 */
#include "platform/Files.h"
#include "support/RunningProgram.h"
#include "ui/aux/AboutDialog.h"
#include "ui/aux/Help.h"
#include "ui/aux/HelpWindow.h"
#include "ui/aux/Splash.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/IcsExportDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NameDialog.h"
#include "ui/main/YearGridWidget.h"
#include "ui/settings/HoursPanels.h"
#include "ui/settings/PalettePanel.h"
#include "ui/settings/PrintTab.h"
#include "ui/settings/SettingsPanel.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/ShiftCycleWindow.h"
#include "ui/settings/VacationWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

namespace {
HelpWindow* helpWindowOf(MainWindow& window)
{
    // Null when no Help is found for the window, or when it has no window to give.
    Help* help = Help::find(&window);
    return help ? help->window() : nullptr;
}
}

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // Test mode keeps the standard paths apart from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every chapter has its page, with its title, and every link between pages leads to one.
    void everyChapterHasItsPage()
    {
        // Captures the target of a relative link to another page: href="data.html" gives data.
        // Targets holding # or : are not matched, so anchors and links with a scheme are left out
        // of the check.
        const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\\.html\""));
        for (const HelpChapter& chapter : HelpWindow::chapters()) {
            const QString html = HelpWindow::chapterHtml(chapter.id);
            QVERIFY2(
                html.contains(QStringLiteral("<h1>") + chapter.title + QStringLiteral("</h1>")),
                qPrintable(chapter.id));
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(HelpWindow::hasChapter(target), qPrintable(chapter.id + " -> " + target));
            }
        }
        // An id with no chapter gives empty HTML.
        QVERIFY(HelpWindow::chapterHtml(QStringLiteral("neexistuje")).isEmpty());
    }

    // A widget of its own can name its chapter; a window nobody knows gets the introduction.
    void chapterPropertyAndFallback()
    {
        // Okno is a window name the help does not know, so the control falls back to uvod. A
        // helpChapter property set on a parent then takes over, so the lookup walks up from the
        // control.
        QWidget top;
        top.setObjectName(QStringLiteral("Okno"));
        auto* inner = new QWidget(&top);
        auto* control = new QLabel(inner);
        QCOMPARE(Help::chapterOf(control), QStringLiteral("uvod"));
        inner->setProperty("helpChapter", QStringLiteral("terminy"));
        QCOMPARE(Help::chapterOf(control), QStringLiteral("terminy"));
    }

    // F1 in every real window and panel of the program opens its chapter.
    void f1OnEveryRealWindow_data()
    {
        QTest::addColumn<QString>("window"); // the window or panel F1 is pressed in
        QTest::addColumn<QString>("chapter");
        // The object name of each window or panel, paired with the chapter F1 must open there;
        // some windows share a chapter.
        const std::pair<const char*, const char*> rows[] = {
            { "Form1", "uvod" },
            { "Form2", "hlavni-okno" },
            { "Frame1_0", "hlavni-okno" },
            { "Picture5", "den" },
            { "Frame1_1", "symboly" },
            { "Frame1_2", "svatky" },
            { "Frame1_3", "svatky" },
            { "Form10", "uzivatele" },
            { "IcsExportDialog", "prenos-dat" },
            { "Form4", "nastaveni" },
            { "PrintTab", "tisk" },
            { "PracovniDobaPanel", "pracovni-doba" },
            { "NepretrzitaPracovniDobaPanel", "pracovni-doba" },
            { "RegularAppointmentPanel", "nastaveni-terminu" },
            { "IrregularAppointmentPanel", "nastaveni-terminu" },
            { "Picture2", "paleta" },
            { "FormSmeny", "smenovy-cyklus" },
            { "Form9", "editor-dovolene" },
            { "Form35", "uvod" },
        };
        for (const auto& [window, chapter] : rows)
            QTest::newRow(window) << QString::fromLatin1(window) << QString::fromLatin1(chapter);
    }
    void f1OnEveryRealWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, chapter);
        // The expected chapter must exist itself, so a row with a misspelt id fails here rather
        // than after F1.
        QVERIFY(HelpWindow::hasChapter(chapter));
        RunningProgram program;
        program.writeUser(QStringLiteral("Jana"));
        program.start();
        MainWindow& main = program.window();
        main.show();
        // The panels over the grid exist once first asked for, as when a user opens them.
        CalendarArea* area = main.calendarArea();
        area->dayPanel();
        area->symbolPanel();
        area->holidayPanel(true);
        area->holidayPanel(false);
        std::unique_ptr<QWidget> owned; // a window of its own, made here as the program does
        QWidget* target = nullptr; // where F1 is pressed
        std::array<quint32, 6> palette {};
        std::unique_ptr<SettingsWindow> settings;
        // Opens a settings panel for 0 before it becomes the target; a null panel stays null and
        // fails the check below.
        auto settingsPanel = [](SettingsPanel* panel) -> QWidget* {
            if (panel)
                panel->openFor(0);
            return panel;
        };
        // Some windows are made here and owned by the test. The main window is its own target, its
        // child panels are found by name, and the rest lie in the settings window, as the window
        // itself, its print tab or one of its panels.
        if (window == QLatin1String("Form1")) {
            owned = std::make_unique<Splash>(&main);
        } else if (window == QLatin1String("Form10")) {
            owned = std::make_unique<NameDialog>(NameDialog::NewUser, QString(),
                program.session().store, program.test.dialogs, NameDialog::Commit {}, &main);
        } else if (window == QLatin1String("IcsExportDialog")) {
            owned = std::make_unique<IcsExportDialog>(IcsExportChoice {}, 2024, false, &main);
        } else if (window == QLatin1String("FormSmeny")) {
            owned = std::make_unique<ShiftCycleWindow>(program.session(), palette, &main);
        } else if (window == QLatin1String("Form9")) {
            owned = std::make_unique<VacationWindow>(program.session(), 0, &main);
        } else if (window == QLatin1String("Form35")) {
            owned = std::make_unique<AboutDialog>(program.test.desktop, &main);
        } else if (window == QLatin1String("Form2")) {
            target = &main;
        } else if (main.findChild<QWidget*>(window)) {
            target = main.findChild<QWidget*>(window);
            target->show();
        } else {
            settings = std::make_unique<SettingsWindow>(
                program.session(), lomvidaSettingsEditors(), &main);
            settings->show();
            if (window == QLatin1String("Form4"))
                target = settings.get();
            else if (window == QLatin1String("PrintTab"))
                target = settings->findChild<PrintTab*>();
            else if (window == QLatin1String("PracovniDobaPanel"))
                target = settingsPanel(settings->workingWeekHoursPanel());
            else if (window == QLatin1String("NepretrzitaPracovniDobaPanel"))
                target = settingsPanel(settings->shiftHoursPanel());
            else if (window == QLatin1String("RegularAppointmentPanel"))
                target = settingsPanel(settings->regularPanel());
            else if (window == QLatin1String("IrregularAppointmentPanel"))
                target = settingsPanel(settings->irregularPanel());
            else if (window == QLatin1String("Picture2"))
                target = settingsPanel(settings->palettePanel());
        }
        // An owned window is shown and becomes the target.
        if (owned) {
            owned->show();
            target = owned.get();
        }
        QVERIFY(target);
        if (window != QLatin1String("PrintTab")) // the tab has no given name
            QCOMPARE(target->objectName(), window);
        // F1 from the first control inside, as a user would press it there.
        QWidget* control = target;
        // The first child that takes focus and is visible within the target gets F1; if there is
        // none, the target itself gets it.
        for (QWidget* child : target->findChildren<QWidget*>()) {
            if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(target)) {
                control = child;
                break;
            }
        }
        QTest::keyClick(control, Qt::Key_F1);
        HelpWindow* help = helpWindowOf(main);
        QVERIFY(help);
        QCOMPARE(help->currentChapter(), chapter);
        // F1 must open the built-in help, never a file through the desktop.
        QVERIFY(program.test.desktop.opened.isEmpty());
    }

    void printPreviewLeadsToPrinting()
    {
        QWidget main;
        main.setObjectName(QStringLiteral("Form2"));
        QPrinter printer;
        QPrintPreviewDialog preview(&printer, &main);
        // The preview's parent is named Form2, whose chapter is hlavni-okno, yet the preview gets
        // tisk.
        QCOMPARE(Help::chapterOf(&preview), QStringLiteral("tisk"));
    }

    void f1InTheMainWindowOpensItsChapter()
    {
        RunningProgram program;
        program.start();
        program.window().activateWindow();
        // Waits until the main window is active before F1 is sent to it.
        QVERIFY(QTest::qWaitForWindowActive(&program.window()));
        QTest::keyClick(&program.window(), Qt::Key_F1);
        HelpWindow* help = helpWindowOf(program.window());
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentChapter(), QStringLiteral("hlavni-okno"));
        auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        // The page starts with its own title, as each chapter's h1 comes first.
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Hlavní okno")));
        auto* contents = help->findChild<QListWidget*>(QStringLiteral("helpContents"));
        QCOMPARE(contents->currentItem()->text(), QStringLiteral("Hlavní okno"));
        QVERIFY(program.test.desktop.opened.isEmpty());
        // F1 again: the same window, not a second one.
        QTest::keyClick(&program.window(), Qt::Key_F1);
        QCOMPARE(helpWindowOf(program.window()), help);
        QCOMPARE(program.window().findChildren<HelpWindow*>().size(), 1);
        // Esc closes it.
        QPointer<HelpWindow> closing = help;
        QTest::keyClick(
            help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!closing, 60000);
    }

    // With the day panel open, F1 (from the panel's day count) opens the day's chapter.
    void f1WithTheDayPanelOpenOpensItsChapter()
    {
        RunningProgram program;
        program.start();
        program.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.window()));
        auto* area = program.window().findChild<CalendarArea*>(QStringLiteral("Picture1"));
        QVERIFY(area);
        int cell = 0;
        // Walks the grid cells from 1 looking for the one dated 15 May 2024; the loop stops at the
        // first hit because cell becomes non-zero.
        for (int i = 1; i <= GridGeometry::CellCount && !cell; ++i)
            cell = area->grid().dateOf(i) == QDate(2024, 5, 15) ? i : 0;
        QVERIFY(cell);
        QTest::mouseClick(
            area->gridWidget(), Qt::LeftButton, {}, area->gridWidget()->cellCenter(cell));
        QVERIFY(area->dayPanelOpen());
        // Text1 in the day panel gets focus, so F1 starts from there.
        auto* count = area->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(count);
        count->setFocus();
        QTest::keyClick(count, Qt::Key_F1);
        HelpWindow* help = helpWindowOf(program.window());
        QVERIFY(help);
        QCOMPARE(help->currentChapter(), QStringLiteral("den"));
    }

    // F1 in a modal window opens that window's chapter in a help window the modal window
    // does not block (a child of it).
    void f1InAModalWindowOpensItsChapter()
    {
        RunningProgram program;
        program.start();
        program.window().show();
        QString chapter;
        QString owner; // the help window closes with the dialog it was opened from
        bool ran = false;
        // Triggering the action blocks inside the name dialog's own event loop, so the checks are
        // queued on a zero timer that fires while the dialog runs. A failing QVERIFY in the lambda
        // returns only from the lambda, so chapter, owner and ran carry the results out.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("Form10"));
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focus, Qt::Key_F1);
            HelpWindow* help = helpWindowOf(program.window());
            if (help) {
                chapter = help->currentChapter();
                if (help->parentWidget())
                    owner = help->parentWidget()->objectName();
            }
            ran = true;
            // Rejecting ends the dialog, so the trigger below returns.
            static_cast<QDialog*>(dialog)->reject();
        });
        program.action("new")->trigger();
        QVERIFY(ran);
        QCOMPARE(chapter, QStringLiteral("uzivatele"));
        QCOMPARE(owner, QStringLiteral("Form10"));
    }

    // Napoveda.chm is opened only when it is there and the desktop has a program for it;
    // otherwise the built-in help is shown, never nothing.
    void helpFileOrBuiltInHelp_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("fileOpened");
        // Only the first row opens the file; the others show the built-in help at hlavni-okno.
        QTest::newRow("file and a program for it") << true << true << true;
        QTest::newRow("file, no program for it") << true << false << false;
        QTest::newRow("no file") << false << true << false;
    }
    void helpFileOrBuiltInHelp()
    {
        QFETCH(bool, present);
        QFETCH(bool, handler);
        QFETCH(bool, fileOpened);
        RunningProgram program;
        // The help file is looked for in the program folder, and hasHandler decides whether the
        // desktop has a program for it.
        const QString file = program.test.programFolder() + QStringLiteral("/Napoveda.chm");
        if (present)
            QVERIFY(Files::write(file, "help"));
        program.test.desktop.hasHandler = handler;
        program.start();
        program.action("meNapoveda")->trigger();
        HelpWindow* help = helpWindowOf(program.window());
        if (fileOpened) {
            QCOMPARE(program.test.desktop.opened, QList<QUrl> { QUrl::fromLocalFile(file) });
            QVERIFY(!help);
        } else {
            QVERIFY(program.test.desktop.opened.isEmpty());
            QVERIFY(help && help->isVisible());
            QCOMPARE(help->currentChapter(), QStringLiteral("hlavni-okno"));
        }
        // No case shows a message box.
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    // A window without the program around it still gets the built-in help.
    void showHelpWithoutTheProgram()
    {
        QWidget vacation;
        vacation.setObjectName(QStringLiteral("Form9"));
        // A bare widget named Form9 gets editor-dovolene from its name alone; a chapter passed to
        // showHelp is used instead.
        showHelp(&vacation);
        auto* help = vacation.findChild<HelpWindow*>();
        QVERIFY(help);
        QCOMPARE(help->currentChapter(), QStringLiteral("editor-dovolene"));
        showHelp(&vacation, QStringLiteral("tisk"));
        QVERIFY(vacation.findChildren<HelpWindow*>().last()->currentChapter()
            == QStringLiteral("tisk"));
    }

    void unknownChapterShowsTheIntroduction()
    {
        HelpWindow help;
        help.showChapter(QStringLiteral("neexistuje"));
        QCOMPARE(help.currentChapter(), QStringLiteral("uvod"));
        // A link between pages moves the contents along.
        auto* browser = help.findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        // A relative link is followed like a link on a page, and both the current chapter and the
        // selected contents item move with it; contents items keep the chapter id in Qt::UserRole.
        browser->setSource(QUrl(QStringLiteral("data.html")));
        QCOMPARE(help.currentChapter(), QStringLiteral("data"));
        auto* contents = help.findChild<QListWidget*>(QStringLiteral("helpContents"));
        QCOMPARE(contents->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("data"));
    }

    void searchIgnoresCaseAndDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("mustFind");
        QTest::addColumn<QStringList>("mustNotFind");
        // Each row gives the query, chapters that must be among the hits, and chapters that must
        // not.
        QTest::newRow("without diacritics")
            << "dovolena" << QStringList { "dovolena", "editor-dovolene" } << QStringList {};
        QTest::newRow("capitals with diacritics")
            << "ŠABLONU" << QStringList { "smenovy-cyklus" } << QStringList { "tisk" };
        QTest::newRow("every word must be there")
            << "mustr.dtt přenos" << QStringList { "prenos-dat" }
            << QStringList { "smenovy-cyklus" };
        QTest::newRow("title counts")
            << "Korekce" << QStringList { "korekce-data" } << QStringList {};
        QTest::newRow("nothing") << "xyzzy" << QStringList {} << QStringList { "uvod" };
        // Any form of a word: "směna" finds "směny" (prenos-dat), "směn" (den), "směnový" (data).
        QTest::newRow("word forms")
            << "směna" << QStringList { "prenos-dat", "den", "data" } << QStringList { "tisk" };
        QTest::newRow("another form, capitals")
            << "SMĚNOVÝ" << QStringList { "paleta", "den", "data" } << QStringList {};
        QTest::newRow("short words whole") << "pdf" << QStringList { "tisk" } << QStringList {};
    }
    void searchIgnoresCaseAndDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, mustFind);
        QFETCH(QStringList, mustNotFind);
        HelpWindow help;
        // search returns the matching ids and hides the other contents items, so the count of
        // visible items must equal the number of hits.
        const QStringList found = help.search(text);
        for (const QString& id : mustFind)
            QVERIFY2(found.contains(id), qPrintable(id));
        for (const QString& id : mustNotFind)
            QVERIFY2(!found.contains(id), qPrintable(id));
        auto* contents = help.findChild<QListWidget*>(QStringLiteral("helpContents"));
        int visible = 0;
        for (int i = 0; i < contents->count(); ++i)
            visible += contents->item(i)->isHidden() ? 0 : 1;
        QCOMPARE(visible, found.size());
        auto* results = help.findChild<QLabel*>(QStringLiteral("helpResults"));
        if (found.isEmpty())
            QCOMPARE(results->text(), QStringLiteral("Nic nenalezeno."));
        // Cleared: the whole contents again.
        QCOMPARE(help.search(QString()).size(), HelpWindow::chapters().size());
    }

    // Every menu item, every key of a menu item or of the window, and the keys of the
    // calendar grid are named in some chapter of the help.
    void chaptersMentionEveryMenuItemAndKey()
    {
        // Folds text for comparison. NFD splits the diacritics off as non-spacing marks, which are
        // dropped; spaces are then collapsed and case folded, so "Šablonu" becomes "sablonu".
        const auto folded = [](const QString& text) {
            QString plain;
            for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
                if (c.category() != QChar::Mark_NonSpacing)
                    plain += c;
            }
            return plain.simplified().toCaseFolded();
        };
        QString help;
        // Every chapter's title and plain text, folded into one string to search in.
        for (const HelpChapter& chapter : HelpWindow::chapters())
            help += folded(chapter.title + u'\n'
                        + QTextDocumentFragment::fromHtml(HelpWindow::chapterHtml(chapter.id))
                              .toPlainText())
                + u'\n';
        RunningProgram program;
        program.start();
        QStringList missing;
        // The grid keys are listed by hand; the shortcuts of all actions are added below.
        QStringList keys { "PgUp", "PgDn", "Home", "Enter", "Esc", "←", "→", "↑", "↓" };
        for (QAction* menu : program.window().menuBar()->actions()) {
            // The maker's other programs are not this program's help.
            if (!menu->menu() || menu->menu()->objectName() == QLatin1String("miProgramy"))
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                // Mnemonic ampersands and a trailing ellipsis are removed before the text is
                // folded and looked up.
                QString text = item->text().remove(u'&').trimmed();
                text.remove(QRegularExpression(QStringLiteral("\\.\\.\\.$"))); // "Tisk...": "Tisk"
                if (!help.contains(folded(text)))
                    missing.append(text);
            }
        }
        for (const QAction* action : program.window().findChildren<QAction*>()) {
            if (!action->shortcut().isEmpty())
                keys.append(action->shortcut().toString(QKeySequence::PortableText));
        }
        // A key bound to several actions is checked and reported only once.
        keys.removeDuplicates();
        for (const QString& key : std::as_const(keys)) {
            if (!help.contains(folded(key)))
                missing.append(key);
        }
        // Comparing with an empty list prints every missing name when the test fails.
        QCOMPARE(missing, QStringList());
    }

    // The chapters found come in the order of how often the word occurs there, counted
    // here independently; the contents list shows them in that order.
    void searchRanksByOccurrences()
    {
        // Counts the words that begin with smen or směn in any case. The lookbehind allows no
        // letter or digit before the match, so each match starts a word.
        const QRegularExpression form(QStringLiteral("(?<![\\p{L}\\p{N}])sm[eě]n"),
            QRegularExpression::CaseInsensitiveOption
                | QRegularExpression::UseUnicodePropertiesOption);
        QHash<QString, int> counts;
        for (const HelpChapter& chapter : HelpWindow::chapters()) {
            const QString plain = chapter.title + u'\n'
                + QTextDocumentFragment::fromHtml(HelpWindow::chapterHtml(chapter.id))
                      .toPlainText();
            counts.insert(chapter.id, int(plain.count(form)));
        }
        HelpWindow help;
        const QStringList found = help.search(QStringLiteral("Směna"));
        QVERIFY(found.size() >= 5);
        for (const HelpChapter& chapter : HelpWindow::chapters())
            QCOMPARE(found.contains(chapter.id), counts.value(chapter.id) > 0);
        for (qsizetype i = 1; i < found.size(); ++i)
            QVERIFY2(counts.value(found[i - 1]) >= counts.value(found[i]), qPrintable(found[i]));
        auto* contents = help.findChild<QListWidget*>(QStringLiteral("helpContents"));
        QStringList shown;
        for (int i = 0; i < contents->count(); ++i) {
            if (!contents->item(i)->isHidden())
                shown.append(contents->item(i)->data(Qt::UserRole).toString());
        }
        // The contents list shows only the hits, in ranked order.
        QCOMPARE(shown, found);
        // Enter opens the best chapter.
        auto* field = help.findChild<QLineEdit*>(QStringLiteral("helpSearch"));
        // Return in the search field opens the first, best-ranked hit.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(help.currentChapter(), found.first());
        // Cleared: the contents in their own order again.
        help.search(QString());
        // Clearing puts the contents list back in the order of chapters().
        for (int i = 0; i < contents->count(); ++i)
            QCOMPARE(
                contents->item(i)->data(Qt::UserRole).toString(), HelpWindow::chapters()[i].id);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
