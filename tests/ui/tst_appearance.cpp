#include "core/Session.h"
#include "support/RunningProgram.h"
#include "ui/main/App.h"
#include "ui/main/MainWindow.h"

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
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text painted in a widget: its background is the commonest colour,
// its text the colour farthest from that.
double paintedContrast(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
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
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), text(0xEE, 0xEE, 0xEE);
    for (QPalette::ColorRole role : { QPalette::Window, QPalette::Button, QPalette::Base,
             QPalette::AlternateBase, QPalette::ToolTipBase })
        dark.setColor(role, window);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
             QPalette::ToolTipText, QPalette::BrightText })
        dark.setColor(role, text);
    return dark;
}

} // namespace

// The look of the windows, whatever the desktop gives.
class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readableUnderADarkTheme()
    {
        QApplication::setPalette(darkPalette());
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.setting("Novinky", "False");
        program.start();
        MainWindow& window = program.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMenuBar* menu = window.menuBar();
        auto* status = window.findChild<QLabel*>(QStringLiteral("StatusBar1_3"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Pracovní doba:"));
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
            QVERIFY(luminance(app.color(group, QPalette::Window)) > 0.5);
        }
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
