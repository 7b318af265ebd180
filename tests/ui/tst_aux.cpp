/*
 * Checks the auxiliary windows: the About dialog's texts, its mail and web links and its closing
 * keys, the Splash and its timer that hands over to the main window, the splash picture kept on
 * disk, the lazily loaded window icon, and optional screenshots. The About tests pass a
 * RecordingDesktop, whose opened list collects the URLs the dialog asks it to open. The App tests
 * run on a TestPlatform. The splash test treats the kept file as a header followed by raw pixels,
 * and edits the pixels, the header and the length to see how Splash reacts to each change.
 */
#include "core/Session.h"
#include "support/TestPlatform.h"
#include "ui/aux/AboutDialog.h"
#include "ui/aux/Artwork.h"
#include "ui/aux/Splash.h"
#include "ui/common/PaintedIcon.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NameDialog.h"
#include "ui/main/NewsPanel.h"

#include "core/UserRecord.h"
#include "platform/Files.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Splash, About and pictures of every window at both screen scales.
class TestAux : public QObject {
    Q_OBJECT
private slots:
    // Points QStandardPaths at test locations before any test runs, so no test reads or writes the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aboutShowsTheBuildVersion()
    {
        RecordingDesktop desktop;
        AboutDialog about(desktop);
        QCOMPARE(about.windowTitle(), QStringLiteral("O programu Lomvida"));
        auto* version = about.findChild<QLabel*>(QStringLiteral("Label2_0"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("verze  2.0.3 pro 32-bit Windows "));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2_7"))->text(),
            QStringLiteral("Czech Republic"));
        // This label is expected to be present but empty.
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2_6"))->text(), QString());
        auto* close = about.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QCOMPARE(close->text(), QStringLiteral("&Zavřít"));
        // As the default button it is the one that Enter activates, which the closing test depends
        // on.
        QVERIFY(close->isDefault());
    }

    void aboutOpensMailAndWeb()
    {
        RecordingDesktop desktop;
        AboutDialog about(desktop);
        about.show();
        auto* mail = about.findChild<QLabel*>(QStringLiteral("Label1"));
        auto* web = about.findChild<QLabel*>(QStringLiteral("Label5"));
        QVERIFY(mail->text().startsWith(QStringLiteral("e-mail:  ")));
        QCOMPARE(mail->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(web->font().underline());
        // The clicks go mail first, then web, so opened[0] must be the mailto URL and opened[1]
        // the web URL.
        QTest::mouseClick(mail, Qt::LeftButton);
        QTest::mouseClick(web, Qt::LeftButton);
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0].scheme(), QStringLiteral("mailto"));
        // The address sits in the mailto URL's path, so putting the label's lead text back in
        // front of it must give the label text exactly.
        QCOMPARE(QStringLiteral("e-mail:  ") + desktop.opened[0].path(), mail->text());
        // The web label shows only the host part of the URL it opens.
        QCOMPARE(desktop.opened[1].host(), web->text());
    }

    void aboutClosesWithEscAndEnter()
    {
        RecordingDesktop desktop;
        // Each key gets a fresh dialog, so a dialog closed by one key cannot hide a failure of the
        // other.
        for (Qt::Key key : { Qt::Key_Escape, Qt::Key_Return }) {
            AboutDialog about(desktop);
            // exec() runs its own event loop, and the zero-delay timer fires inside it to send the
            // key. exec() returns only if that key closes the dialog; otherwise the test hangs
            // here.
            QTimer::singleShot(0, &about, [&] { QTest::keyClick(&about, key); });
            about.exec();
            QVERIFY(!about.isVisible());
        }
    }

    void splashShowsTheMainWindowOnlyWhenItsTimerFires()
    {
        TestPlatform test;
        App app(test.platform(), StartOptions {});
        app.Main();
        Splash* splash = app.splash();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        // The shown splash has a fixed 570 by 428 size, and its timer runs 3000 ms before the main
        // window appears.
        QCOMPARE(splash->size(), QSize(570, 428));
        QVERIFY(splash->timer()->isActive());
        QCOMPARE(splash->timer()->interval(), 3000);
        QVERIFY(!app.mainWindow()->isVisible());

        // The timer is stopped so it cannot fire a second time. timeout is then emitted by hand
        // through invokeMethod, which returns false if no such signal exists, so the test does not
        // wait three seconds.
        splash->timer()->stop();
        QVERIFY(QMetaObject::invokeMethod(splash->timer(), "timeout"));
        QVERIFY(app.mainWindow()->isVisible());
        QVERIFY(!splash->isVisible());
    }

    // The splash drawn once is kept and shown again pixel for pixel, at either scale; a
    // picture of another version (or any other key) is drawn anew and replaced.
    void splashPictureIsKeptAndShownAgain_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void splashPictureIsKeptAndShownAgain()
    {
        QFETCH(qreal, scale);
        QTemporaryDir cache;
        const QString folder = cache.filePath(QStringLiteral("Lomvida"));
        // Paints the widget into a transparent image of the widget's size times the scale, with
        // that device pixel ratio, the way a screen of that scale would.
        const auto render = [scale](QWidget& widget) {
            QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            widget.render(&image);
            return image;
        };
        // As a screen of that scale shows it: the artwork painted at the device's pixel ratio.
        // Qt's first text of a new size and scale may differ by a shade from the later ones,
        // so the drawing compared with is the second.
        Splash drawn(nullptr);
        const auto paint = [&] {
            QImage image(drawn.size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintSplashArtwork(painter, drawn.rect());
            return image;
        };
        paint();
        const QImage expected = paint();
        // A freshly drawn Splash is compared directly only at 1x; at 2x only the kept Splash is
        // compared.
        if (scale == 1)
            QCOMPARE(render(drawn), expected);
        Splash kept(nullptr);
        // Once it has a picture folder, the first render draws the artwork and writes exactly one
        // file there.
        kept.setPictureFolder(folder);
        QCOMPARE(render(kept), expected); // drawn, then written
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString path = QDir(folder).filePath(files.first());
        QByteArray bytes = Files::read(path);
        // Four bytes per pixel, counted in device pixels: a 100 by 50 logical image at 2x is 200
        // by 100 pixels, so 80000 bytes.
        const qsizetype pixels = qsizetype(expected.width()) * expected.height() * 4;
        // The file length is a multiple of 16 and longer than the pixel data, so a header comes
        // before the pixels.
        QCOMPARE(bytes.size() % 16, 0);
        QVERIFY(bytes.size() > pixels);
        QVERIFY(bytes.startsWith("Lomvida splash 2.0.3 "));
        QCOMPARE(render(kept), expected); // read back

        // The kept pixels are what is shown: a changed pixel shows.
        const qsizetype first = bytes.size() - pixels;
        bytes[first] = char(0x11);
        bytes[first + 1] = char(0x22);
        bytes[first + 2] = char(0x33);
        QVERIFY(Files::writeReplacing(path, bytes));
        // The first pixel's bytes are stored blue, green, red, so writing 11, 22, 33 reads back as
        // red 33, green 22, blue 11; this proves the shown picture comes from the file.
        QCOMPARE(render(kept).pixel(0, 0), qRgb(0x33, 0x22, 0x11));

        // Another key, or a cut file: drawn anew and kept again.
        bytes.replace("2.0.3", "1.9.9");
        QVERIFY(Files::writeReplacing(path, bytes));
        QCOMPARE(render(kept), expected);
        QVERIFY(Files::read(path).startsWith("Lomvida splash 2.0.3 "));
        // Cutting the file to 100 pixel bytes makes it too short. It is drawn anew, and the file
        // is back to its full length of header plus pixels.
        QVERIFY(Files::writeReplacing(path, Files::read(path).left(first + 100)));
        QCOMPARE(render(kept), expected);
        QCOMPARE(Files::read(path).size(), first + pixels);
    }

    // The window icon's files are read only when it is drawn, and it draws as the files do.
    void fileIconDrawsAsItsFiles()
    {
        QTemporaryDir folder;
        QList<std::pair<QString, QSize>> files;
        QIcon eager;
        // Two files of different sizes and colours, so the test can see which file a pixmap of a
        // given size was made from.
        for (const int side : { 32, 256 }) {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setBrush(side == 32 ? Qt::red : Qt::blue);
            painter.drawEllipse(image.rect().adjusted(1, 1, -1, -1));
            painter.end();
            const QString path = folder.filePath(QStringLiteral("icon-%1.png").arg(side));
            QVERIFY(image.save(path));
            files.append({ path, QSize(side, side) });
            // The eager icon reads each file as soon as it is added, which gives the reference
            // result.
            eager.addFile(path);
        }
        // fileIcon is given each path with its size, so it can list sizes without reading the
        // files.
        const QIcon lazy = fileIcon(files);
        QVERIFY(!lazy.isNull());
        QCOMPARE(lazy.availableSizes(), eager.availableSizes());
        for (const qreal scale : { 1.0, 2.0 }) {
            // Sizes below, equal to, between and above the two files test both the choice of file
            // and the scaling.
            for (const int side : { 16, 32, 48, 256, 512 }) {
                const QPixmap expected = eager.pixmap(QSize(side, side), scale);
                const QPixmap got = lazy.pixmap(QSize(side, side), scale);
                QCOMPARE(got.size(), expected.size());
                QCOMPARE(got.devicePixelRatio(), expected.devicePixelRatio());
                QCOMPARE(got.toImage(), expected.toImage());
            }
        }
        QCOMPARE(lazy.actualSize(QSize(100, 100)), eager.actualSize(QSize(100, 100)));
        // Checked again after drawing: reading the files must not change the listed sizes.
        QCOMPARE(lazy.availableSizes(), eager.availableSizes());
    }

    // Pictures for a look by eye; written only when LOMVIDA_SCREENSHOTS names a folder.
    void screenshots_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("LOMVIDA_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("LOMVIDA_SCREENSHOTS not set");
        QFETCH(qreal, scale);
        // A 2x picture gets the @2x suffix, so both scales can be saved side by side in one
        // folder.
        const QString suffix = scale > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
        auto save = [&](QWidget& widget, const QString& name) {
            // Pending events are handled first so layout and painting are up to date before the
            // widget is rendered.
            QCoreApplication::processEvents();
            QPixmap pixmap(widget.size() * scale);
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            widget.render(&pixmap);
            QVERIFY(pixmap.save(folder + QLatin1Char('/') + name + suffix));
        };

        TestPlatform test;
        // A shift worker besides the first user, for the continuous-operation calendar.
        QDir().mkpath(test.dataFolder());
        UserRecord shifts;
        ApplyNewUserDefaults(shifts, 2024);
        // A ten-day cycle, with each shift number on two days in a row. ShiftCycle counts from 1,
        // hence cycle[d - 1].
        const int cycle[] = { 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 };
        for (int d = 1; d <= 10; ++d)
            shifts.ShiftCycle[d] = qint16(cycle[d - 1]);
        shifts.CycleStartIndex = 3;
        shifts.CycleYear.set(QStringLiteral("2024"));
        shifts.LastViewMode = 1;
        // Flags in UserRecord are set with -1 here, as the other flags in these tests are.
        shifts.Initialized = -1;
        QVERIFY(Files::write(
            test.userFile(QStringLiteral("Směnový provoz")), encodeUserRecord(shifts)));
        // An office clerk with a summer vacation and regular appointments.
        UserRecord clerk;
        ApplyNewUserDefaults(clerk, 2024);
        clerk.CzechHolidays = -1;
        clerk.ShowVacationOnPanel[0] = -1;
        // Vacation slots sit at even indexes (slot times two); slots 1 and 2 hold the two dates of
        // one vacation.
        clerk.VacationDates[1 * 2].set(QStringLiteral("15.7."));
        clerk.VacationDates[2 * 2].set(QStringLiteral("26.7."));
        clerk.ShowRegularDate[0] = -1;
        clerk.RegularDates[6 * 2].set(QStringLiteral("20.6.2024"));
        clerk.RegularDates[9 * 2].set(QStringLiteral("12.9.2024"));
        clerk.Initialized = -1;
        QVERIFY(Files::write(test.userFile(QStringLiteral("Jan Novák")), encodeUserRecord(clerk)));
        App app(test.platform(), StartOptions {});
        app.Main();
        save(*app.splash(), QStringLiteral("splash"));
        MainWindow& window = *app.mainWindow();
        window.show();
        save(window, QStringLiteral("main-news"));
        // Hiding the news panel leaves the working-week calendar visible for the next picture.
        window.newsPanel()->hide();
        save(window, QStringLiteral("main-working-week"));
        // Selecting the second entry of the user list switches to the continuous-operation view
        // that is saved next.
        window.userList()->setCurrentIndex(1);
        save(window, QStringLiteral("main-continuous"));

        RecordingDesktop desktop;
        AboutDialog about(desktop);
        about.show();
        save(about, QStringLiteral("about"));

        // The dialog opens in Rename mode for the clerk, on the running session's store and the
        // test dialogs.
        NameDialog dialog(
            NameDialog::Rename, QStringLiteral("Jan Novák"), app.session().store, test.dialogs, {});
        dialog.show();
        save(dialog, QStringLiteral("namedialog"));
    }
};

QTEST_MAIN(TestAux)
#include "tst_aux.moc"
