#include "platform/Files.h"
#include "support/RunningProgram.h"
#include "ui/aux/Help.h"
#include "ui/aux/HelpWindow.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGridWidget.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {
HelpWindow* helpWindowOf(MainWindow& window)
{
    Help* help = Help::find(&window);
    return help ? help->window() : nullptr;
}
}

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every chapter has its page, with its title, and every link between pages leads to one.
    void everyChapterHasItsPage()
    {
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
        QVERIFY(HelpWindow::chapterHtml(QStringLiteral("neexistuje")).isEmpty());
    }

    // The chapter of a window is found from the focused control up to the window.
    void chapterOfEachWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("chapter");
        QTest::newRow("main window") << "Form2"
                                     << ""
                                     << "hlavni-okno";
        QTest::newRow("day panel") << "Form2"
                                   << "Picture5"
                                   << "den";
        QTest::newRow("symbol legend") << "Form2"
                                       << "Frame1_1"
                                       << "symboly";
        QTest::newRow("Slovak holidays") << "Form2"
                                         << "Frame1_3"
                                         << "svatky";
        QTest::newRow("name entry") << "Form10"
                                    << ""
                                    << "uzivatele";
        QTest::newRow("settings") << "Form4"
                                  << ""
                                  << "nastaveni";
        QTest::newRow("shift palette") << "Form4"
                                       << "Picture2"
                                       << "paleta";
        QTest::newRow("shift cycle editor") << "Form6"
                                            << ""
                                            << "smenovy-cyklus";
        QTest::newRow("vacation editor") << "Form9"
                                         << ""
                                         << "editor-dovolene";
        QTest::newRow("about") << "Form35"
                               << ""
                               << "uvod";
        QTest::newRow("unknown window") << "Okno"
                                        << ""
                                        << "uvod";
    }
    void chapterOfEachWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, panel);
        QFETCH(QString, chapter);
        QWidget top;
        top.setObjectName(window);
        auto* inner = new QWidget(&top);
        inner->setObjectName(panel);
        auto* control = new QLabel(inner);
        QCOMPARE(Help::chapterOf(control), chapter);
        QVERIFY(HelpWindow::hasChapter(chapter));
        // A window of its own can name its chapter.
        inner->setProperty("helpChapter", QStringLiteral("terminy"));
        QCOMPARE(Help::chapterOf(control), QStringLiteral("terminy"));
    }

    void printPreviewLeadsToPrinting()
    {
        QWidget main;
        main.setObjectName(QStringLiteral("Form2"));
        QPrinter printer;
        QPrintPreviewDialog preview(&printer, &main);
        QCOMPARE(Help::chapterOf(&preview), QStringLiteral("tisk"));
    }

    void f1InTheMainWindowOpensItsChapter()
    {
        RunningProgram program;
        program.start();
        program.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.window()));
        QTest::keyClick(&program.window(), Qt::Key_F1);
        HelpWindow* help = helpWindowOf(program.window());
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentChapter(), QStringLiteral("hlavni-okno"));
        auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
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
        for (int i = 1; i <= GridGeometry::CellCount && !cell; ++i)
            cell = area->grid().dateOf(i) == QDate(2024, 5, 15) ? i : 0;
        QVERIFY(cell);
        QTest::mouseClick(
            area->gridWidget(), Qt::LeftButton, {}, area->gridWidget()->cellCenter(cell));
        QVERIFY(area->dayPanelOpen());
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
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    // A window without the program around it still gets the built-in help.
    void showHelpWithoutTheProgram()
    {
        QWidget vacation;
        vacation.setObjectName(QStringLiteral("Form9"));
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
    }
    void searchIgnoresCaseAndDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, mustFind);
        QFETCH(QStringList, mustNotFind);
        HelpWindow help;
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
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
