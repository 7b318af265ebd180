#include "support/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

bool inModal(const std::function<void()>& open, const std::function<void(QWidget& modal)>& act)
{
    bool acted = false;
    bool leftOpen = false;
    // Polls for as long as open() runs: a slow machine only shows the window later.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        acted = true;
        act(*modal);
        // A window the action left open would block the test for ever.
        if (modal && modal->isVisible()) {
            leftOpen = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
    poll.start();
    open();
    poll.stop();
    return acted && !leftOpen;
}

void typeText(QWidget* field, const QString& text)
{
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
        return;
    }
    // QTest::keyClicks knows ASCII only; Czech letters go as key events with their text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, char(c.unicode()));
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void setShiftCycle(UserRecord& record, std::initializer_list<int> shifts)
{
    std::size_t day = 1;
    for (std::size_t d = 1; d < record.ShiftCycle.size(); ++d)
        record.ShiftCycle[d] = 0;
    for (const int shift : shifts) {
        if (day >= record.ShiftCycle.size())
            break;
        record.ShiftCycle[day++] = int16_t(shift);
    }
}
