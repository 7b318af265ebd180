/*
 * Checks the look of the main window whatever palette the desktop supplies and whatever size it is
 * given: text contrast under a dark palette, the calendar area scaling with the window and with
 * zoom, colours sampled from the painted picture, panel labels fitting at each zoom, and zoom keys
 * together with the window size and zoom being stored and restored. Contrast comes from the WCAG
 * luminance helpers, measured both from palette roles and from the pixels of a grabbed widget.
 * Each test starts a RunningProgram with one user and the news panel off.
 */
#include "core/Session.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/CalendarViewport.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGridWidget.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <cmath>

namespace {

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(QColor c)
{
    // This linearises an 8-bit channel: values up to 0.03928 of full scale are divided by 12.92,
    // and larger ones go through the 2.4 power curve. Pure white gives luminance 1 and black gives
    // 0.
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter, and the result ranges from 1 to 21. White on
    // black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text painted in a widget: its background is the commonest colour,
// its text the colour farthest from that.
double paintedContrast(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    // Counts how many pixels have each exact colour in the grabbed image.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The value starts at 1, so a widget painted in a single colour scores 1 and fails any
    // threshold above that.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

QPalette darkPalette()
{
    QPalette dark;
    // A grey of 0x35 under text of 0xEE comes to a contrast of about 10.5:1. Each setColor without
    // a group fills every colour group.
    const QColor window(0x35, 0x35, 0x35), text(0xEE, 0xEE, 0xEE);
    for (QPalette::ColorRole role : { QPalette::Window, QPalette::Button, QPalette::Base,
             QPalette::AlternateBase, QPalette::ToolTipBase })
        dark.setColor(role, window);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
             QPalette::ToolTipText, QPalette::BrightText })
        dark.setColor(role, text);
    return dark;
}

// The main window of one user, without the news panel, shown.
MainWindow& showWithOneUser(RunningProgram& program)
{
    program.writeUser(QStringLiteral("Adam"));
    program.setting("Novinky", "False");
    program.start();
    program.window().show();
    return program.window();
}

} // namespace

// The look of the windows, whatever the desktop gives.
class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readableUnderADarkTheme()
    {
        // The dark palette is set before the program starts, so the program starts under it as it
        // would under a dark desktop.
        QApplication::setPalette(darkPalette());
        RunningProgram program;
        MainWindow& window = showWithOneUser(program);
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMenuBar* menu = window.menuBar();
        auto* status = window.findChild<QLabel*>(QStringLiteral("StatusBar1_3"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Pracovní doba:"));
        // Each widget is checked twice: its palette roles, and the pixels that were actually
        // painted.
        for (QWidget* widget : { static_cast<QWidget*>(menu), static_cast<QWidget*>(status) }) {
            const QPalette pal = widget->palette();
            QVERIFY2(
                contrast(pal.color(widget->foregroundRole()), pal.color(widget->backgroundRole()))
                    >= 4.5,
                qPrintable(widget->objectName()));
            QVERIFY2(paintedContrast(widget) >= 4.5, qPrintable(widget->objectName()));
        }
        // The window keeps its silver; its text is dark on it.
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(contrast(window.palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0))
            >= 4.5);
        // Every role a window fixes comes light, in every colour group.
        const QPalette app = QApplication::palette();
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            // Active and inactive groups are both checked. Highlighted text only needs 3:1.
            QVERIFY(
                contrast(app.color(group, QPalette::WindowText), app.color(group, QPalette::Window))
                >= 4.5);
            QVERIFY(contrast(app.color(group, QPalette::Text), app.color(group, QPalette::Base))
                >= 4.5);
            QVERIFY(
                contrast(app.color(group, QPalette::ButtonText), app.color(group, QPalette::Button))
                >= 4.5);
            QVERIFY(contrast(app.color(group, QPalette::HighlightedText),
                        app.color(group, QPalette::Highlight))
                >= 3);
            QVERIFY(contrast(app.color(group, QPalette::ToolTipText),
                        app.color(group, QPalette::ToolTipBase))
                >= 4.5);
            // The window colour must stay light (luminance above 0.5) even though the dark palette
            // was set before.
            QVERIFY(luminance(app.color(group, QPalette::Window)) > 0.5);
        }
    }

    void windowResizesAndTheCalendarScales()
    {
        RunningProgram program;
        MainWindow& window = showWithOneUser(program);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window must be resizable: it has a maximize button and its minimum size differs from
        // its maximum.
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(window.minimumSize() != window.maximumSize());
        QCOMPARE(window.viewport()->factor(), 1.0);
        CalendarArea* area = window.calendarArea();
        // At factor 1 the area has exactly its designed size.
        QCOMPARE(area->size(), CalendarArea::designedSize());

        // Half as large again: the calendar grows with it, keeping its proportions.
        window.resize(window.width() * 3 / 2, window.height() * 3 / 2);
        // The factor is applied after the resize, so it is polled for up to 60 s. It is compared
        // with 1.4 rather than with exactly 1.5.
        QTRY_VERIFY_WITH_TIMEOUT(window.viewport()->factor() > 1.4, 60000);
        const double f = window.viewport()->factor();
        // The area is its 942 × 596 size times the factor, rounded: at f = 1.5 that is 1413 × 894.
        QCOMPARE(area->size(), QSize(qRound(942 * f), qRound(596 * f)));
        // The whole scaled area must lie inside the scroll viewport.
        QVERIFY(window.viewport()->viewport()->rect().contains(
            QRect(area->mapTo(window.viewport()->viewport(), QPoint(0, 0)), area->size())));
        QCOMPARE(area->gridWidget()->scale(), f);
        // Smaller than designed, as on a small screen.
        window.resize(700, 500);
        QTRY_VERIFY_WITH_TIMEOUT(window.viewport()->factor() < 0.75, 60000);
        // The window accepted a width below the designed size, so the factor dropped under 0.75.
        QVERIFY(window.width() <= 700);
    }

    void scaledPicture_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("75 %") << 75;
        QTest::newRow("100 %") << 100;
        QTest::newRow("200 %") << 200;
    }
    void scaledPicture()
    {
        QFETCH(int, zoom);
        // A zoom percentage becomes the factor: 75 gives 0.75.
        const double f = zoom / 100.0;
        RunningProgram program(QDate(2024, 5, 15));
        program.writeUser(QStringLiteral("Adam"));
        program.setting("Novinky", "False");
        program.start();
        MainWindow& window = program.window();
        window.show();
        window.viewport()->setZoom(zoom);
        CalendarArea* area = window.calendarArea();
        QCOMPARE(window.viewport()->factor(), f);
        QCOMPARE(area->size(), QSize(qRound(942 * f), qRound(596 * f)));
        const QImage picture = area->grab().toImage();
        // The grab is in device pixels, so its size is the area size times the device pixel ratio.
        QCOMPARE(picture.size(), area->size() * picture.devicePixelRatio());
        const YearGrid& grid = area->grid();
        // A point just inside a cell's top left corner, where no text is.
        auto sample = [&](QDate date) {
            // Cell and quarter coordinates are converted to picture pixels by dividing by 15 and
            // scaling by f, here and below.
            const GridCell& c = grid.Lb1[std::size_t(cellOfDate(grid, date))];
            return QColor(
                picture.pixel(qRound((c.x + 45) / 15.0 * f), qRound((c.y + 45) / 15.0 * f)));
        };
        // Weekend cells are filled green, holiday cells red and ordinary days white.
        QCOMPARE(sample(QDate(2024, 5, 18)), QColor(0x00, 0xFF, 0x00)); // Saturday
        QCOMPARE(sample(QDate(2024, 5, 1)), QColor(0xFF, 0x00, 0x00)); // Svátek práce
        QCOMPARE(sample(QDate(2024, 5, 14)), QColor(Qt::white));
        // Between the halves lies the silver of the area.
        QCOMPARE(QColor(picture.pixel(qRound(6950 / 15.0 * f), qRound(3000 / 15.0 * f))),
            QColor(0xC0, 0xC0, 0xC0));
        // The last quarter box is whole: its lower edge is inside the picture.
        const QuarterBox& q4 = grid.quarters[4];
        // quarters[4] is the last quarter box.
        QVERIFY(qRound((q4.top + q4.height) / 15.0 * f) < picture.height());

        // Painted anew, not a small picture stretched: at 200 % the text of a day differs
        // from the 100 % picture blown up pixel by pixel.
        if (zoom == 200) {
            window.viewport()->setZoom(100);
            const QImage small = area->grab().toImage();
            const GridCell& c = grid.Lb1[std::size_t(cellOfDate(grid, QDate(2024, 5, 28)))];
            // A 21 × 15 cell at 100 % is doubled by plain scaling and compared with the same cell
            // painted at 200 %. More than 10 differing pixels means the text was painted again at
            // the new size.
            const QRect cell(c.x / 15, c.y / 15, 21, 15);
            const QImage blownUp = small.copy(cell).scaled(cell.size() * 2);
            const QImage painted = picture.copy(QRect(cell.topLeft() * 2, cell.size() * 2));
            int differing = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x)
                    differing += painted.pixel(x, y) != blownUp.pixel(x, y);
            QVERIFY(differing > 10);
        }
    }

    // This reuses the three zoom rows.
    void panelsKeepTheirTextsWhole_data() { scaledPicture_data(); }
    void panelsKeepTheirTextsWhole()
    {
        QFETCH(int, zoom);
        RunningProgram program;
        MainWindow& window = showWithOneUser(program);
        window.viewport()->setZoom(zoom);
        CalendarArea* area = window.calendarArea();
        // The legend, the holiday overview shown and hidden again, and the day panel of 15 May
        // 2024 between them make the four panels checked below visible.
        area->showSymbolLegend();
        area->showHolidayOverview(true);
        area->showHolidayOverview(false);
        QVERIFY(area->openDayPanel(cellOfDate(area->grid(), QDate(2024, 5, 15))));
        for (const char* name : { "Frame1_1", "Frame1_2", "Frame1_3", "Picture5" }) {
            auto* panel = area->findChild<QWidget*>(QString::fromUtf8(name));
            QVERIFY2(panel && panel->isVisible(), name);
            // The panel lies inside the area, and so does every text in it.
            QVERIFY2(area->rect().contains(panel->geometry()), name);
            for (QLabel* label : panel->findChildren<QLabel*>()) {
                // Hidden, empty and word-wrapped labels are skipped, because a wrapped text may
                // need less width than its single-line advance.
                if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
                    continue;
                // The needed width is the text advance plus the frame on both sides. One extra
                // pixel is allowed for rounding.
                const int needed = label->fontMetrics().horizontalAdvance(label->text())
                    + 2 * label->frameWidth();
                QVERIFY2(needed <= label->width() + 1,
                    qPrintable(
                        QStringLiteral("%1: %2").arg(QString::fromUtf8(name), label->text())));
                const QRect inPanel(label->mapTo(panel, QPoint(0, 0)), label->size());
                QVERIFY2(panel->rect().contains(inPanel), qPrintable(label->text()));
            }
        }
        // The panels grow with the calendar.
        QCOMPARE(area->findChild<QWidget*>(QStringLiteral("Frame1_2"))->width(),
            qRound(425 * zoom / 100.0));
    }

    void zoomKeysAndRememberedSize()
    {
        RunningProgram program;
        MainWindow& window = showWithOneUser(program);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* grid = window.calendarArea()->gridWidget();
        // Ctrl+Plus and Ctrl+= both zoom in, from 100 to 110 to 125, and Ctrl+0 resets to 100. Two
        // Ctrl+Minus presses then reach 80, which is factor 0.8.
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(window.viewport()->zoom(), 110);
        QTest::keyClick(grid, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(window.viewport()->zoom(), 125);
        QTest::keyClick(grid, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(window.viewport()->zoom(), 100);
        QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(window.viewport()->zoom(), 80);
        QCOMPARE(window.viewport()->factor(), 0.8);
        window.resize(1200, 900);
        // Closing the window writes its size, zoom and maximized state to the settings.
        window.close();
        QCOMPARE(program.stored("Lomvida/SirkaOkna"), QStringLiteral("1200"));
        QCOMPARE(program.stored("Lomvida/VyskaOkna"), QStringLiteral("900"));
        QCOMPARE(program.stored("Lomvida/Zvetseni"), QStringLiteral("80"));
        QCOMPARE(program.stored("Lomvida/Maximalizovano"), QStringLiteral("False"));
        // The described section keeps its own keys only.
        for (const QString& key : program.test.settings.values.keys())
            QVERIFY2(
                !key.contains(u'/') || key.startsWith(QLatin1String("Lomvida/")), qPrintable(key));

        RunningProgram again;
        // A fresh program given the stored values must come back at 1200 × 900 and 80 % zoom.
        again.test.settings.values = program.test.settings.values;
        again.start();
        QCOMPARE(again.window().size(), QSize(1200, 900));
        QCOMPARE(again.window().viewport()->zoom(), 80);
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
