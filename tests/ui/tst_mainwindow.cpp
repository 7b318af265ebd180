/*
 * Tests the main window through `RunningProgram`. Each test writes user files and settings into
 * the test fixture, starts the program, triggers actions by object name, and then reads back
 * widgets, session fields, recorded dialogs and the stored user file. The test platform records
 * message boxes, opened URLs and settings writes, and its clock can be set, so no real dialog
 * appears. Timers are fired with `RunningProgram::fire()` instead of being waited on. Many tests
 * separate what the session holds in memory from what the user file holds, because the file
 * changes only when the user is saved.
 */
#include "core/Session.h"
#include "core/UserRecord.h"
#include "platform/Files.h"
#include "support/ByteFixture.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/LegendStrip.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NewsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

// The frame: toolbar, menus, status bar, news panel, help, timers and the redraw.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Test mode makes `QStandardPaths` return test-specific locations, so nothing is written to
    // the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void frameAtCreation()
    {
        RunningProgram program;
        program.start();
        MainWindow& window = program.window();
        QCOMPARE(window.objectName(), QStringLiteral("Form2"));
        QCOMPARE(window.size().width(), 942);
        // The menu bar's height is taken off, so 648 is the height below the menu bar.
        QCOMPARE(window.size().height() - window.menuBar()->sizeHint().height(), 648);
        // It opens at that size and can be resized and maximised.
        QVERIFY(window.minimumSize() != window.maximumSize());
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        // The palette's window colour has to be exactly C0C0C0, and the font Arial at 8.25 points.
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(window.font().family(), QStringLiteral("Arial"));
        QCOMPARE(window.font().pointSizeF(), 8.25);

        QComboBox* users = window.userList();
        QCOMPARE(users->toolTip(), QStringLiteral("Seznam uživatelů"));
        QVERIFY(users->font().bold());
        QCOMPARE(users->font().pointSizeF(), 9.0);
        QVERIFY(!users->isEditable());
        QCOMPARE(window.appointmentList()->toolTip(), QStringLiteral("Nastavené termíny"));

        // The day timer runs from the start. The reminder timer stays idle unless a reminder for
        // today is armed, as `reminderComesOnceForToday` shows.
        QCOMPARE(window.dayTimer()->interval(), 7000);
        QVERIFY(window.dayTimer()->isActive());
        QCOMPARE(window.reminderTimer()->interval(), 5000);
        QVERIFY(!window.reminderTimer()->isActive());
    }

    void toolbarButtonsInOrder()
    {
        RunningProgram program;
        program.start();
        auto* toolbar = program.window().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        QStringList keys, tips;
        for (QAction* action : toolbar->actions()) {
            // Separators and actions without an object name are skipped, so only the named buttons
            // are compared.
            if (action->isSeparator() || action->objectName().isEmpty())
                continue;
            keys << action->objectName();
            tips << action->toolTip();
            QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
            // Sharp at both scales: the picture is painted, not scaled up.
            QCOMPARE(action->icon().pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
        }
        QCOMPARE(keys,
            QStringList({ "new", "edit", "del", "prac", "nep", "oblibeny", "dov", "notDov", "ter",
                "notTer", "rokMinus", "dnes", "rokPlus", "tisk", "setup", "info" }));
        // The tooltips are compared verbatim, trailing blank included.
        QCOMPARE(tips,
            QStringList(
                { "Nový uživatel", "Editace jména uživatele", "Vymazání uživatele ze seznamu",
                    "Lomvida", "Nepřetržitý provoz", "Oblíbený uživatel",
                    "Zobrazit dovolenou na panelu", "Skrýt dovolenou", "Zobrazit termín na panelu",
                    "Skrýt termím", "Mínus jeden rok", "Dnešní den", "Plus jeden rok ",
                    "Tisk kalendáře", "Nastavení programu", "Informace o použitých symbolech" }));
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabledAtCreation");
        // The row is named after the action. With no shortcut argument the shortcut is empty, and
        // the item counts as enabled.
        auto row = [](const char* menu, const char* name, const char* caption,
                       QKeySequence shortcut = {}, bool enabled = true) {
            QTest::newRow(name) << QString::fromUtf8(menu) << QString::fromUtf8(name)
                                << QString::fromUtf8(caption) << shortcut << enabled;
        };
        row("miSoubory", "me_NovyUzivatel", "&Nový uživatel");
        row("miSoubory", "me_UlozJakoNovy", "&Ulož jako nový uživatel ...          ");
        row("miSoubory", "me_EditaceJmena", "&Editace jména uživatele   ");
        row("miSoubory", "me_VymazatJmeno", "&Odstranit uživatele ze seznamu   ");
        // F2 and F3 start disabled; `filesMenuOnOpening` shows that opening the menu enables one
        // of them.
        row("miSoubory", "me_Pracovni", "&Lomvida", QKeySequence(Qt::Key_F2), false);
        row("miSoubory", "me_Nepretrzity", "&Nepřetržitý provoz           ",
            QKeySequence(Qt::Key_F3), false);
        row("miSoubory", "me_Tisk", "&Tisk");
        row("miSoubory", "me_NahledTisku", "Náhled tisku...");
        row("miSoubory", "me_UlozitPdf", "Uložit jako PDF...");
        row("miSoubory", "me_Konec", "&Konec");
        row("miOvladani", "meCestina", "České státní svátky", QKeySequence(Qt::CTRL | Qt::Key_C),
            false);
        row("miOvladani", "meSlovenstina", "Slovenské státní svátky",
            QKeySequence(Qt::CTRL | Qt::Key_S));
        row("miOvladani", "me_Nastaveni", "&Nastavení...");
        row("miOvladani", "me_KorekceData", "Korekce systémového &Data   ");
        row("miOvladani", "me_info", "&Informace o použitých symbolech");
        row("miOvladani", "me_statniSvatky", "&Přehled státních svátků ČR ");
        row("miOvladani", "me_statniSvatky_SR", "Přehled &státních svátků SR");
        row("miNapoveda", "meNapoveda", "&Nápověd", QKeySequence(Qt::Key_F1));
        row("miNapoveda", "miInfo", "Informace o použitých symbolech ");
        row("miNapoveda", "miNovinkyProgramu", "Novinky v programu");
        row("miNapoveda", "me_Vernadt", "&O programu Lomvida...    ");
    }
    void menuItems()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabledAtCreation);
        RunningProgram program;
        // With "Poradi" set to -1, no user is selected at start.
        program.test.settings.values.insert(QStringLiteral("Poradi"), QStringLiteral("-1"));
        program.start(); // nothing selected: the menus as created
        QMenu* parent = program.window().menu(menu);
        QVERIFY(parent);
        QAction* item = program.window().action(name);
        QVERIFY(item);
        // The action has to belong to that menu itself, not just exist somewhere in the window.
        QVERIFY(parent->actions().contains(item));
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(item->isEnabled(), enabledAtCreation);
    }

    void menuCaptionsAndOrder()
    {
        RunningProgram program;
        program.start();
        QStringList captions;
        for (QAction* action : program.window().menuBar()->actions())
            captions << action->text();
        QCOMPARE(
            captions, QStringList({ "&Soubory", "Nastavení &programu", "Programy", "&Nápověda" }));
        QCOMPARE(program.window().menu(QStringLiteral("miProgramy"))->actions().size(), 3);
    }

    void programsItemsShowANote()
    {
        RunningProgram program;
        program.start();
        // Triggering each of the three items gives three recorded messages.
        for (QAction* item : program.window().menu(QStringLiteral("miProgramy"))->actions())
            item->trigger();
        QCOMPARE(program.test.dialogs.messages().size(), 3);
        QVERIFY(!program.test.dialogs.messageTexts().first().isEmpty());
    }

    void filesMenuOnOpening()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        // Opening the menu is what updates these items. Setting `ViewMode` to 1 directly has no
        // visible effect until the menu is opened again.
        program.openMenu("miSoubory");
        QVERIFY(!program.action("me_Pracovni")->isEnabled());
        QVERIFY(program.action("me_Nepretrzity")->isEnabled());
        for (const char* name : { "me_EditaceJmena", "me_VymazatJmeno", "me_UlozJakoNovy",
                 "me_NovyUzivatel", "me_Tisk", "me_Konec" })
            QVERIFY2(program.action(name)->isEnabled(), name);

        program.session().ViewMode = 1;
        program.openMenu("miSoubory");
        QVERIFY(program.action("me_Pracovni")->isEnabled());
        QVERIFY(!program.action("me_Nepretrzity")->isEnabled());
    }

    void menusWithoutAnyUser()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        // The answer is queued before the deletion, so the confirmation question is answered with
        // Yes.
        program.test.dialogs.answerMessage(MessageResult::Yes);
        program.action("del")->trigger();
        QCOMPARE(program.window().userList()->count(), 0);

        program.openMenu("miSoubory");
        QStringList enabled;
        for (QAction* item : program.window().menu(QStringLiteral("miSoubory"))->actions()) {
            if (!item->isSeparator() && item->isEnabled())
                enabled << item->objectName();
        }
        // With no user left, only these five items stay enabled, listed in menu order.
        QCOMPARE(enabled,
            QStringList(
                { "me_NovyUzivatel", "me_Tisk", "me_NahledTisku", "me_UlozitPdf", "me_Konec" }));
        program.openMenu("miOvladani");
        QVERIFY(!program.action("me_Nastaveni")->isEnabled());
        for (const char* key : { "del", "setup", "edit", "nep" })
            QVERIFY2(!program.action(key)->isEnabled(), key);
    }

    void holidaySetFromTheMenu()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        program.openMenu("miOvladani");
        QVERIFY(program.action("meSlovenstina")->isEnabled());
        QVERIFY(!program.action("meCestina")->isEnabled());

        program.action("meSlovenstina")->trigger();
        QVERIFY(!program.session().CzechHolidaysShown);
        // The switch changes both the shown flag and the holiday set.
        QVERIFY(!program.session().holidays.czech);
        program.openMenu("miOvladani");
        QVERIFY(!program.action("meSlovenstina")->isEnabled());
        QVERIFY(program.action("meCestina")->isEnabled());
        // Kept in memory until the next save.
        QCOMPARE(program.readUser(QStringLiteral("Adam")).CzechHolidays, qint16(-1));

        program.action("meCestina")->trigger();
        QVERIFY(program.session().CzechHolidaysShown);
    }

    void newsPanel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        // With no stored value, the news panel is shown.
        QTest::newRow("default") << QString() << true;
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
    }
    void newsPanel()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        RunningProgram program;
        if (!stored.isEmpty())
            program.test.settings.values.insert(QStringLiteral("Novinky"), stored);
        program.start();
        NewsPanel* news = program.window().newsPanel();
        QCOMPARE(news->objectName(), QStringLiteral("Frame1_0"));
        QCOMPARE(news->isVisible(), shown);
        auto* check = news->findChild<QCheckBox*>(QStringLiteral("Check1"));
        QCOMPARE(check->text(), QStringLiteral("Zobrazit tutu informaci vždy při startu programu"));
        QCOMPARE(check->isChecked(), shown);
        // Ticking at load writes nothing.
        QVERIFY(!program.test.settings.writes.contains(QStringLiteral("Novinky")));

        program.window().action(QStringLiteral("miNovinkyProgramu"))->trigger();
        QVERIFY(news->isVisible());
        // Measured below the menu bar: the panel starts 29 px down and is 513 x 616.
        QCOMPARE(news->geometry().top() - program.window().menuBar()->sizeHint().height(), 29);
        QCOMPARE(news->size(), QSize(513, 616));

        // Each click flips the box and writes the opposite text at once.
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(program.test.settings.values.value(QStringLiteral("Novinky")),
            shown ? QStringLiteral("False") : QStringLiteral("True"));
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(program.test.settings.values.value(QStringLiteral("Novinky")),
            shown ? QStringLiteral("True") : QStringLiteral("False"));

        auto* close = news->findChild<QPushButton*>(QStringLiteral("ComNovinkyProgramu"));
        QCOMPARE(close->text(), QStringLiteral("&Zavřít"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!news->isVisible());
    }

    void newsTexts()
    {
        // The static caption and the caption of the panel's label are compared separately, each
        // verbatim.
        QCOMPARE(NewsPanel::captionText(), QStringLiteral(" Novinky Lomvida verze 2.0.2.c"));
        QCOMPARE(NewsPanel::olderNews().size(), 9);
        QCOMPARE(NewsPanel::newerNews().size(), 12);
        NewsPanel panel;
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("Label10_0"))->text(),
            QStringLiteral(" Novinky Lomvida verze 2.0.3 "));
        // Rows alternate white and light grey.
        auto* first = panel.findChild<QLabel*>(QStringLiteral("newsNewer_1"));
        auto* second = panel.findChild<QLabel*>(QStringLiteral("newsNewer_2"));
        // The rows alternate starting with white: row 1 is FFFFFF and row 2 is E0E0E0.
        QCOMPARE(first->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(second->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        // The text as given, set off from the row's edge by a margin, not by blanks.
        QCOMPARE(first->text(), NewsPanel::newerNews().at(0));
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("newsOlder_1"))->text(),
            NewsPanel::olderNews().at(0));
        QVERIFY(first->indent() >= 4);
    }

    // A kept picture: a key line of whole 16 bytes, then the pixels of 513 x 616.
    static qsizetype keptSize(const QByteArray& bytes)
    {
        // The key line's length includes its newline, and the pixels take 4 bytes each. A 32-byte
        // key line gives 32 + 1,264,032 = 1,264,064 bytes. A 30-byte key line gives -1, which no
        // file size can equal.
        const qsizetype key = bytes.indexOf('\n') + 1;
        return key % 16 == 0 ? key + 513 * 616 * 4 : -1;
    }
    void newsPictureLooksAsDrawn_data()
    {
        QTest::addColumn<QString>("kept"); // what the cache folder holds before the start
        QTest::newRow("nothing yet") << QString();
        QTest::newRow("the picture of an earlier start") << QStringLiteral("earlier");
        QTest::newRow("a picture of another build") << QStringLiteral("other build");
        QTest::newRow("a cut picture") << QStringLiteral("cut");
        QTest::newRow("a folder in its place") << QStringLiteral("folder");
    }
    void newsPictureLooksAsDrawn()
    {
        // The panel drawn from the picture kept in the cache folder is, pixel for pixel, the
        // panel drawn anew; what is not fit to stand in is drawn anew and replaced.
        QFETCH(QString, kept);
        QTemporaryDir cache;
        const QString file = cache.filePath(QStringLiteral("news-513x616.pixels"));
        NewsPanel plain;
        // The reference picture comes from a panel with no picture folder, so it is always drawn
        // anew.
        const QImage drawn = plain.grab().toImage();
        if (!kept.isEmpty()) {
            // The first panel with the folder writes the kept file, and its own grab already has
            // to match the reference.
            NewsPanel earlier;
            earlier.setPictureFolder(cache.path());
            QCOMPARE(earlier.grab().toImage(), drawn);
            QByteArray bytes = Fixture::readFile(file);
            QCOMPARE(bytes.size(), keptSize(bytes));
            if (kept == QLatin1String("other build"))
                bytes.replace(bytes.indexOf(" Qt "), 4, " Qx ");
            if (kept == QLatin1String("cut"))
                bytes.chop(513 * 4);
            if (kept == QLatin1String("folder")) {
                // A folder now stands where the file was, so it can be neither read nor replaced.
                QVERIFY(QFile::remove(file));
                QVERIFY(QDir().mkpath(file));
            } else {
                QVERIFY(Fixture::writeFile(file, bytes));
            }
        }
        NewsPanel panel;
        panel.setPictureFolder(cache.path());
        QCOMPARE(panel.grab().toImage(), drawn);
        // The second grab uses whatever the first grab left behind, so a wrongly kept picture
        // would show here.
        QCOMPARE(panel.grab().toImage(), drawn);
        if (kept != QLatin1String("folder")) {
            const QByteArray now = Fixture::readFile(file);
            // Outside the folder case, the file has been rewritten with a valid key line and a
            // matching size.
            QVERIFY(now.startsWith("Lomvida news ") && now.contains(" Qt "));
            QCOMPARE(now.size(), keptSize(now));
        }
        // The lines stay the panel's own, for the screen reader; the check box stays live.
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("newsNewer_1"))->text(),
            NewsPanel::newerNews().at(0));
        // At twice the pixels a picture of its own, drawn in bands as well.
        const auto twice = [](NewsPanel& news) {
            // An image twice the size at pixel ratio 2 makes `render()` draw at double density.
            // This leads to a separate file named for 1026 x 1232, which is 513 x 616 doubled.
            QImage image(news.size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            news.render(&image);
            return image;
        };
        const QImage drawnTwice = twice(plain);
        QCOMPARE(twice(panel), drawnTwice);
        QVERIFY(QFileInfo::exists(cache.filePath(QStringLiteral("news-1026x1232.pixels"))));
        QCOMPARE(twice(panel), drawnTwice);
        // The check box is toggled in both panels to the same state. The grabs have to agree with
        // each other and differ from the first picture, so a kept picture never freezes the box.
        panel.checkBox()->setChecked(!panel.checkBox()->isChecked());
        plain.checkBox()->setChecked(panel.checkBox()->isChecked());
        QCOMPARE(panel.grab().toImage(), plain.grab().toImage());
        QVERIFY(panel.grab().toImage() != drawn);
    }

    void helpOpensTheFileBesideTheProgram_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("present") << true;
        QTest::newRow("missing") << false;
    }
    void helpOpensTheFileBesideTheProgram()
    {
        QFETCH(bool, present);
        RunningProgram program;
        // The help file is looked for next to the program.
        const QString help = program.test.programFolder() + QStringLiteral("/Napoveda.chm");
        if (present)
            QVERIFY(Files::write(help, "help"));
        program.start();
        // F1 is a window shortcut, so the window has to be active.
        program.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.window()));
        QTest::keyClick(&program.window(), Qt::Key_F1);
        if (present)
            QCOMPARE(program.test.desktop.opened, QList<QUrl> { QUrl::fromLocalFile(help) });
        else
            QVERIFY(program.test.desktop.opened.isEmpty());
        // A missing help file opens nothing and shows no message either.
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    void calendarChoiceFromToolbar()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            // The cycle is 1, 2, 3, 4 in `ShiftCycle[1]` to `ShiftCycle[4]`.
            for (int d = 1; d <= 4; ++d)
                r.ShiftCycle[d] = qint16(d);
            r.CycleStartIndex = 1;
            r.CycleYear.set(QStringLiteral("2024"));
        });
        program.start();
        MainWindow& window = program.window();
        QCOMPARE(window.windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
        // In the working-week view "prac" is disabled and "nep" is enabled; the switch below
        // reverses this.
        QVERIFY(!program.action("prac")->isEnabled());
        QVERIFY(program.action("nep")->isEnabled());
        // The working week shows its own legend in the strip: holidays and vacation.
        QVERIFY(!window.legendStrip()->isHidden());
        QCOMPARE(window.legendStrip()->legend().strip[5].caption, QStringLiteral("St.sv"));
        QVERIFY(!window.legendStrip()->legend().strip[1].visible);

        program.action("nep")->trigger();
        QCOMPARE(program.session().ViewMode, 1);
        QCOMPARE(
            window.windowTitle(), QStringLiteral("Kalendář nepřetržitého provozu pro rok: 2024"));
        QVERIFY(program.action("prac")->isEnabled());
        QVERIFY(!program.action("nep")->isEnabled());
        QVERIFY(!window.legendStrip()->isHidden());
        // F2 works after a drawing, without opening the menu first.
        QVERIFY(program.action("me_Pracovni")->isEnabled());
        program.action("me_Pracovni")->trigger();
        QCOMPARE(program.session().ViewMode, 0);
        QVERIFY(!window.legendStrip()->isHidden());
        QCOMPARE(window.legendStrip()->legend().strip[5].caption, QStringLiteral("St.sv"));
        QVERIFY(program.test.dialogs.messages().isEmpty());
        // The choice reaches the file only with a save.
        QCOMPARE(program.readUser(QStringLiteral("Adam")).LastViewMode, qint16(0));
    }

    void continuousCalendarWithoutCycle_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("toolbar nep") << QStringLiteral("nep");
        QTest::newRow("F3") << QStringLiteral("me_Nepretrzity");
    }
    void continuousCalendarWithoutCycle()
    {
        QFETCH(QString, command);
        RunningProgram program;
        // Adam has no cycle, so the continuous calendar has nothing to draw.
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        program.window().action(command)->trigger();
        QCOMPARE(program.test.dialogs.messageTexts(),
            QStringList { QStringLiteral(
                "Nejsou nastavany hodnoty pro nepřetržitý provoz. Nastave si je, prosím.") });
        const DialogCall call = program.test.dialogs.messages().first();
        QCOMPARE(call.icon, MessageIcon::Information);
        QCOMPARE(call.title, QStringLiteral("Lomvida"));
        // The view stays 0 and the caption is unchanged.
        QCOMPARE(program.session().ViewMode, 0);
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
    }

    // A cycle emptied while the shift calendar is shown: the next year step falls back too.
    void yearStepWithoutCycleFallsBack()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            r.ShiftCycle[1] = 1;
            r.ShiftCycle[2] = 5;
            r.CycleStartIndex = 1;
            r.CycleYear.set(QStringLiteral("2024"));
        });
        program.start();
        program.action("nep")->trigger();
        QCOMPARE(program.session().ViewMode, 1);
        // The cycle is emptied in memory only, after the continuous view has been drawn.
        program.session().store.record.ShiftCycle.fill(0);
        program.session().store.CycleLength = 0;

        program.action("rokPlus")->trigger();
        QCOMPARE(program.test.dialogs.messageTexts(),
            QStringList { QStringLiteral(
                "Nejsou nastavany hodnoty pro nepřetržitý provoz. Nastave si je, prosím.") });
        QCOMPARE(program.session().ViewMode, 0);
        // The year still moves to 2025; only the view falls back.
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2025"));
    }

    void statusBarPanels()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        MainWindow& window = program.window();
        QCOMPARE(window.statusPanelText(3), QStringLiteral("Pracovní doba:"));
        QCOMPARE(window.statusPanelText(5), QStringLiteral("Počet hodin v roce: "));
        QCOMPARE(window.statusPanelText(7), QStringLiteral("Počet pracovních dnů:"));
        QCOMPARE(window.statusPanelText(9), QStringLiteral("Počet volných dnů: "));
        // Filled by the drawing.
        for (int panel : { 4, 6, 8, 10 })
            QVERIFY2(!window.statusPanelText(panel).isEmpty(), qPrintable(QString::number(panel)));
        // The widths are in twips, and `(w + 7) / 15` gives pixels. For example 1900 gives 127 and
        // 500 gives 33. The loop checks panels 3 to 10.
        const int widths[] = { 1900, 1200, 1500, 500, 1800, 1000, 2000, 1000, 1800, 1000 };
        for (int i = 2; i < 10; ++i) {
            auto* panel = window.findChild<QLabel*>(QStringLiteral("StatusBar1_%1").arg(i + 1));
            QCOMPARE(panel->width(), (widths[i] + 7) / 15);
        }
        // The first two share their 3100 twips so that a whole date fits the second.
        auto* first = window.findChild<QLabel*>(QStringLiteral("StatusBar1_1"));
        auto* second = window.findChild<QLabel*>(QStringLiteral("StatusBar1_2"));
        // The first two panels have to add up to 127 + 80 = 207 px between them. The second gets
        // at least its own 80 px, and the first gets at least its text plus indent and frames.
        QCOMPARE(first->width() + second->width(), (1900 + 7) / 15 + (1200 + 7) / 15);
        QVERIFY(second->width() >= (1200 + 7) / 15);
        QVERIFY(first->width() >= first->fontMetrics().horizontalAdvance(first->text())
                + first->indent() + 2 * first->frameWidth());
        // All ten panels lie inside the window.
        auto* last = window.findChild<QLabel*>(QStringLiteral("StatusBar1_10"));
        // The right edge of the last panel, mapped into window coordinates, must not pass the
        // window's width.
        QVERIFY(last->mapTo(&window, QPoint(last->width(), 0)).x() <= window.width());
    }

    void appointmentListShowsTheWholeDate()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            // Here -1 means on and 0 means off, as the toolbar test below shows for the same
            // fields.
            r.ShowRegularDate[0] = -1;
            r.RegularDates[12 * 2].set(QStringLiteral("30.12.2024"));
        });
        program.start();
        program.window().show();
        QComboBox* list = program.window().appointmentList();
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentText(), QStringLiteral("30.12.2024"));
        // The style draws the text into its edit field, eliding what does not fit.
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field = list->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        // If the edit field were narrower than the text's bounding width, the style would elide
        // the date.
        QVERIFY2(field.width() >= list->fontMetrics().boundingRect(list->currentText()).width(),
            qPrintable(QStringLiteral("field %1 px").arg(field.width())));
    }

    void vacationAndAppointmentButtonsChangeOnlyMemory()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            r.RegularDates[6 * 2].set(QStringLiteral("20.6.2024"));
            r.VacationDates[1 * 2].set(QStringLiteral("1.7."));
            r.VacationDates[2 * 2].set(QStringLiteral("5.7."));
            r.ShowVacationOnPanel[0] = -1;
        });
        program.start();
        Session& session = program.session();
        // With appointments hidden, only "ter" can be used and the list stays hidden.
        QVERIFY(program.action("ter")->isEnabled());
        QVERIFY(!program.action("notTer")->isEnabled());
        QVERIFY(program.window().appointmentList()->isHidden());

        program.action("ter")->trigger();
        // The session's record changes at once, but the stored file does not, as the comparisons
        // below show.
        QCOMPARE(session.store.record.ShowRegularDate[0], qint16(-1));
        QVERIFY(!program.action("ter")->isEnabled());
        QVERIFY(program.action("notTer")->isEnabled());
        QVERIFY(!program.window().appointmentList()->isHidden());
        QCOMPARE(program.window().appointmentList()->currentText().trimmed(),
            QStringLiteral("20.6.2024"));
        QCOMPARE(program.window().statusPanelText(1), QStringLiteral("Nejbližší termín:"));

        program.action("notDov")->trigger();
        QCOMPARE(session.store.record.ShowVacationOnPanel[0], qint16(0));
        QVERIFY(program.action("dov")->isEnabled());
        QVERIFY(!program.action("notDov")->isEnabled());
        program.action("dov")->trigger();
        QCOMPARE(session.store.record.ShowVacationOnPanel[0], qint16(-1));
        QVERIFY(!program.action("dov")->isEnabled());
        QVERIFY(program.action("notDov")->isEnabled());

        const UserRecord stored = program.readUser(QStringLiteral("Adam"));
        QCOMPARE(stored.ShowRegularDate[0], qint16(0));
        QCOMPARE(stored.ShowVacationOnPanel[0], qint16(-1));
        // The vacation dates come through these toggles unchanged in the stored file.
        QCOMPARE(stored.VacationDates[2].text(), QStringLiteral("1.7."));
    }

    void reminderComesOnceForToday()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            // The appointment falls on today, 15.5.2024, and is both shown and reminded.
            r.RegularDates[5 * 2].set(QStringLiteral("15.5.2024"));
            r.ShowRegularDate[0] = -1;
            r.RemindRegularDate[0] = -1;
        });
        program.start();
        QTimer* timer = program.window().reminderTimer();
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        // Armed means saved at once.
        QCOMPARE(program.readUser(QStringLiteral("Adam")).LastReminderDates[0].text(),
            QStringLiteral("15.5."));
        QVERIFY(program.test.dialogs.messages().isEmpty());

        // `fire()` runs the timeout. The message ends with the date, one blank and nine more
        // blanks.
        QVERIFY(RunningProgram::fire(timer));
        QCOMPARE(program.test.dialogs.messageTexts(),
            QStringList { QStringLiteral("Upozornění. Na dnešní den je nastaven termín ")
                + QStringLiteral("15.5.2024 ") + QString(9, QLatin1Char(' ')) });
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Information);
        QVERIFY(!timer->isActive());

        // Drawn again the same day, or started again: no second reminder.
        program.action("rokPlus")->trigger();
        program.action("dnes")->trigger();
        QVERIFY(!timer->isActive());
        // A second program on the same date gets a copy of Adam's saved file, so only the stored
        // reminder day can stop it from arming.
        RunningProgram again;
        again.test.clock.set(QDate(2024, 5, 15));
        QVERIFY(Files::write(again.test.userFile(QStringLiteral("Adam")),
            Files::read(program.test.userFile(QStringLiteral("Adam")))));
        again.start();
        QVERIFY(!again.window().reminderTimer()->isActive());
    }

    void hidingAppointmentsDropsAPendingReminder()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), [](UserRecord& r) {
            r.RegularDates[5 * 2].set(QStringLiteral("15.5.2024"));
            r.ShowRegularDate[0] = -1;
            r.RemindRegularDate[0] = -1;
        });
        program.start();
        QVERIFY(program.window().reminderTimer()->isActive());
        // Hiding appointments stops a pending reminder, hides the list and empties status panel 1.
        program.action("notTer")->trigger();
        QVERIFY(!program.window().reminderTimer()->isActive());
        QCOMPARE(program.session().store.record.ShowRegularDate[0], qint16(0));
        QVERIFY(program.window().appointmentList()->isHidden());
        QCOMPARE(program.window().statusPanelText(1), QString());
    }

    void infoShowsTheNumberOfListedUsers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("toolbar") << QStringLiteral("info");
        QTest::newRow("miInfo") << QStringLiteral("miInfo");
        QTest::newRow("me_info") << QStringLiteral("me_info");
    }
    void infoShowsTheNumberOfListedUsers()
    {
        QFETCH(QString, command);
        RunningProgram program; // empty Data: "První uživatel" only
        program.start();
        program.window().show();
        program.window().action(command)->trigger();
        auto* count = program.window().findChild<QLabel*>(QStringLiteral("Label1_46"));
        QVERIFY(count);
        // The label counts the users in the list: one here.
        QCOMPARE(count->text(), QStringLiteral("Počet osob v databázi je : 1"));
        QVERIFY(program.window().findChild<QWidget*>(QStringLiteral("Frame1_1"))->isVisible());
    }

    void dayChangeRedrawsOnlyWhenTheDateMoved()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        Session& session = program.session();
        // Firing on the same date leaves `LastSeenDate` at 15.5.2024.
        QVERIFY(RunningProgram::fire(program.window().dayTimer()));
        QCOMPARE(session.LastSeenDate, QDate(2024, 5, 15));

        program.test.clock.set(QDate(2025, 1, 1));
        QVERIFY(RunningProgram::fire(program.window().dayTimer()));
        QCOMPARE(session.LastSeenDate, QDate(2025, 1, 1));
        // New Year changes neither year.
        QCOMPARE(session.ShownYear, QStringLiteral("2024"));
        QCOMPARE(session.CurrentYear, QStringLiteral("2024"));
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Lomvida pro rok: 2024"));
    }

    void dayPanelLocksToolbarAndMenus()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        auto* toolbar = program.window().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        CalendarArea* area = program.window().calendarArea();
        // The signals are emitted directly, so this checks that the window's reaction depends on
        // the signals alone.
        emit area->dayPanelOpened();
        QVERIFY(!toolbar->isEnabled());
        QVERIFY(!program.window().menuBar()->isEnabled());
        emit area->dayPanelClosed();
        QVERIFY(toolbar->isEnabled());
        QVERIFY(program.window().menuBar()->isEnabled());
    }

    void saveFailureIsReportedOnce()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        // The user's file is replaced by a folder: no save can succeed.
        const QString path = program.test.userFile(QStringLiteral("Adam"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        // Two failed saves in a row still give a single message, with the Exclamation icon.
        QVERIFY(!program.session().saveUser());
        QVERIFY(!program.session().saveUser());
        QCOMPARE(program.test.dialogs.messages().size(), 1);
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Exclamation);
    }

    void settingsWindowOpensFromMenuAndToolbar()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        for (const char* command : { "setup", "me_Nastaveni" }) {
            QString opened;
            // The zero-delay timer is queued before the trigger and runs inside the modal window's
            // event loop. It records the window's name and closes it. If no modal window opens,
            // `opened` stays empty and the comparison fails.
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = modal->objectName();
                    modal->close();
                }
            });
            program.action(command)->trigger();
            QCOMPARE(opened, QStringLiteral("Form4"));
            QVERIFY(!QApplication::activeModalWidget());
        }
        // Opening and closing the window records no message or other dialog.
        QVERIFY(program.test.dialogs.calls.isEmpty());
        QVERIFY(program.action("setup")->isEnabled());
    }

    void settingsWindowRedrawsAfterOk()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        int opened = 0;
        // The `App` is built with a callback that the program calls where the settings window
        // would open. The callback counts the calls, sets `ViewMode` to 1, and returns true.
        program.app = std::make_unique<App>(program.test.platform(),
            StartOptions { false, [&](Session& session, QWidget*) {
                              ++opened;
                              session.ViewMode = 1; // no cycle: falls back without a word
                              return true;
                          } });
        // `Main()` starts this `App` in place of `start()`.
        program.app->Main();
        program.action("setup")->trigger();
        QCOMPARE(opened, 1);
        // The redraw after the callback falls back to view 0 without a message, unlike "nep" on
        // the toolbar, which reports the missing cycle.
        QCOMPARE(program.session().ViewMode, 0);
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
