/*
 * Tests two shared controls that both work with a ControlLock. A ColorButton asks ScriptedDialogs
 * for a colour, starting from its swatch's colour, and reports the answer through colorChosen. A
 * CoverPanel covers a set area and locks the registered controls while it is open. ScriptedDialogs
 * records each call and returns the scripted answer, and its onCall hook lets a test read widget
 * state at the moment the dialog is asked.
 */
#include "support/TestPlatform.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/ControlLock.h"
#include "ui/common/CoverPanel.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestCommonControls : public QObject {
    Q_OBJECT
private slots:
    void colorButtonAsksWithTheSwatchColour_data();
    void colorButtonAsksWithTheSwatchColour();
    void coverPanelLocksWhileOpen();
};

void TestCommonControls::colorButtonAsksWithTheSwatchColour_data()
{
    QTest::addColumn<quint32>("answer");
    QTest::newRow("a colour") << 0x123456u;
    // A zero answer must still reach colorChosen once, as 0, so the button gets no chance to treat
    // it as "nothing chosen".
    QTest::newRow("black or cancelled") << 0u;
}

void TestCommonControls::colorButtonAsksWithTheSwatchColour()
{
    QFETCH(quint32, answer);
    ScriptedDialogs dialogs;
    QWidget window;
    QPushButton ok(&window);
    ControlLock lock;
    lock.add(&ok);
    ColorSwatch swatch(QStringLiteral("Sobota"), &window);
    swatch.setColor(0x00FF00);
    QCOMPARE(swatch.palette().color(QPalette::Window), QColor(0, 255, 0)); // 0xBBGGRR
    ColorButton button(dialogs, QStringLiteral("Nastavit barvu"), &swatch, &window);
    button.setLock(&lock);
    bool okEnabledDuringDialog = true;
    dialogs.onCall = [&](const DialogCall&) { okEnabledDuringDialog = ok.isEnabled(); };
    QSignalSpy chosen(&button, &ColorButton::colorChosen);
    dialogs.answerColor(answer);

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.calls.size(), 1);
    QCOMPARE(dialogs.calls.first().initialColor, 0x00FF00u);
    QVERIFY(!okEnabledDuringDialog);
    QVERIFY(ok.isEnabled());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().value<quint32>(), answer);
    // What is taken is the caller's rule: the swatch itself is unchanged.
    QCOMPARE(swatch.color(), 0x00FF00u);
    QCOMPARE(swatch.text(), QStringLiteral("Sobota"));
}

void TestCommonControls::coverPanelLocksWhileOpen()
{
    QWidget window;
    window.resize(400, 300);
    QPushButton ok(&window);
    QWidget tabs(&window);
    ControlLock lock;
    lock.add(&ok);
    lock.add(&tabs);
    CoverPanel panel(lock, &window);
    panel.setCoverArea(QRect(10, 40, 380, 200));
    window.show();
    QVERIFY(!panel.isVisible());

    QSignalSpy locks(&lock, &ControlLock::lockChanged);
    panel.openPanel();
    QVERIFY(panel.isVisible() && panel.isOpen());
    QCOMPARE(panel.geometry(), QRect(10, 40, 380, 200));
    QVERIFY(lock.isLocked());
    QVERIFY(!ok.isEnabled() && !tabs.isEnabled());
    // The lock disables only the widgets added to it; the panel was never added, so it stays
    // enabled.
    QVERIFY(panel.isEnabled()); // the panel's own buttons stay usable

    // Putting a panel away leaves the lock to whoever holds it.
    panel.putAway();
    QVERIFY(!panel.isVisible());
    QVERIFY(lock.isLocked());
    panel.openPanel();
    panel.closePanel();
    QVERIFY(!panel.isVisible());
    QVERIFY(!lock.isLocked());
    QVERIFY(ok.isEnabled() && tabs.isEnabled());
    // Exactly three lockChanged signals are expected over the whole sequence of open, put away,
    // reopen and close.
    QCOMPARE(locks.count(), 3);
}

QTEST_MAIN(TestCommonControls)
#include "tst_commoncontrols.moc"
