/*
 * Tests for the helpers that the window tests use to act inside modal windows. inModal runs one
 * call that opens a modal window and one action against that window. The tests expect it to return
 * true only when a modal window appeared and the action closed it. A window left open must end
 * with Rejected and make inModal return false, and with no modal window the action must never run.
 * setShiftCycle must replace the whole cycle stored in a record.
 */
#include "support/Modal.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

// The helpers the window tests use to act inside modal windows.
class TestModal : public QObject {
    Q_OBJECT
private slots:
    void actsInsideAndTypes()
    {
        QDialog dialog;
        auto* field = new QLineEdit(QStringLiteral("staré"), &dialog);
        field->setObjectName(QStringLiteral("Text1"));
        int result = -1;
        // dialog.exec() blocks in its own event loop, so the action has to run from inside that
        // loop; accept() ends the loop, and only after that does exec() return Accepted into
        // result.
        const bool ok = inModal([&] { result = dialog.exec(); },
            [&](QWidget& modal) {
                QCOMPARE(&modal, &dialog);
                typeText(
                    childOf<QLineEdit>(modal, QStringLiteral("Text1")), QStringLiteral("Žofie 12"));
                dialog.accept();
            });
        QVERIFY(ok);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(field->text(), QStringLiteral("Žofie 12"));
    }

    void windowLeftOpenIsClosedAndReported()
    {
        QDialog dialog;
        int result = -1;
        // The action leaves the dialog open, so the dialog has to be ended from outside it; exec()
        // then returns Rejected.
        QVERIFY(!inModal([&] { result = dialog.exec(); }, [](QWidget&) {}));
        QCOMPARE(result, int(QDialog::Rejected));
    }

    void noModalWindowIsReported()
    {
        bool acted = false;
        // The first call opens nothing, so there is no window to hand to the action.
        QVERIFY(!inModal([] {}, [&](QWidget&) { acted = true; }));
        QVERIFY(!acted);
    }

    void cycleIntoRecord()
    {
        UserRecord r;
        r.ShiftCycle[7] = 3;
        // The cycle fills the slots from index 1 onward: 1→1, 2→1, 3→2. Slot 4 and every later
        // slot are reset to 0, which also clears the 3 set in slot 7.
        setShiftCycle(r, { 1, 1, 2 });
        QCOMPARE(r.ShiftCycle[1], int16_t(1));
        QCOMPARE(r.ShiftCycle[3], int16_t(2));
        QCOMPARE(r.ShiftCycle[4], int16_t(0));
        QCOMPARE(r.ShiftCycle[7], int16_t(0)); // nothing of an older cycle stays
    }
};

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
