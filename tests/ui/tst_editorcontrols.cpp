/*
 * Checks the two small editor widgets on their own, without the running program. For the date
 * field it checks the key filter, the length cap, selecting all on focus and the light-red state.
 * For the weekday label it checks its look and its weekend colour. Each test builds its widget
 * directly and drives it with simulated keys.
 */
#include "ui/common/DayMonthField.h"
#include "ui/common/WeekdayLabel.h"

#include <QApplication>
#include <QtTest>

class TestEditorControls : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the keys typed with what the field must end up holding. With digitsOnly, only
    // digits and points get through, and every row caps the text at six characters.
    void keyFilter_data()
    {
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and points") << true << "24.12."
                                           << "24.12.";
        QTest::newRow("letters and comma dropped") << true << "1a,5.x"
                                                   << "15.";
        QTest::newRow("blank dropped") << true << "1 2"
                                       << "12";
        QTest::newRow("any key") << false << "1a,5 x"
                                 << "1a,5 x";
        QTest::newRow("cut to the width") << true << "123456789"
                                          << "123456";
    }
    void keyFilter()
    {
        QFETCH(bool, digitsOnly);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The options are the length cap, the digits-only filter and select-all on focus, in the
        // order selectAllOnFocus also passes them.
        DayMonthField field({ 6, digitsOnly, false });
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), shown);
        // Editing keys pass the filter.
        QTest::keyClick(&field, Qt::Key_Backspace);
        // For "24.12.", Backspace leaves "24.12". Home and Delete then remove the first character,
        // leaving "4.12", which is shown.mid(1, 4).
        QCOMPARE(field.text(), shown.left(shown.size() - 1));
        QTest::keyClick(&field, Qt::Key_Home);
        QTest::keyClick(&field, Qt::Key_Delete);
        QCOMPARE(field.text(), shown.mid(1, shown.size() - 2));
    }

    void selectAllOnFocus_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::newRow("selects") << true;
        QTest::newRow("keeps the cursor") << false;
    }
    void selectAllOnFocus()
    {
        QFETCH(bool, selectAll);
        QWidget window;
        // A second line edit takes focus first, so the field gains focus anew rather than already
        // holding it; moving the field to y 40 keeps the two apart.
        auto* other = new QLineEdit(&window);
        auto* field = new DayMonthField({ 2, true, selectAll }, &window);
        field->move(0, 40);
        field->setText("15");
        // With the cursor inside "15", nothing is selected unless gaining focus selects it.
        field->setCursorPosition(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        field->setFocus(Qt::MouseFocusReason); // a line edit selects all on Tab by itself
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 60000);
        // Lets a selection made after the focus event has arrived run before the check.
        QCoreApplication::processEvents();
        QCOMPARE(field->selectedText(), selectAll ? QString("15") : QString());
    }

    void colourStates()
    {
        // Default options; the base colour starts white and returns to white when the light-red
        // state is switched off.
        DayMonthField field({});
        QCOMPARE(field.palette().color(QPalette::Base), QColor(Qt::white));
        field.setLightRed(true);
        QVERIFY(field.isLightRed());
        // 0xC0C0FF is red in the low byte: a light red.
        QCOMPARE(field.palette().color(QPalette::Base), QColor(0xFF, 0xC0, 0xC0));
        field.setLightRed(false);
        QCOMPARE(field.palette().color(QPalette::Base), QColor(Qt::white));
    }

    void weekdayLabel()
    {
        WeekdayLabel label;
        QCOMPARE(label.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        QVERIFY(label.font().bold());
        QCOMPARE(label.alignment(), Qt::AlignCenter);
        // 6 July 2024 is a Saturday, so the text turns red; 5 July, a Friday, turns it back to
        // black.
        label.setWeekday({ "6.7.2024 - sobota", QDate(2024, 7, 6) });
        QCOMPARE(label.text(), QString("6.7.2024 - sobota"));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::red));
        label.setWeekday({ "5.7.2024 - pátek", QDate(2024, 7, 5) });
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::black));
        // An empty weekday clears the text.
        label.setWeekday({});
        QVERIFY(label.text().isEmpty());
    }
};

QTEST_MAIN(TestEditorControls)
#include "tst_editorcontrols.moc"
