/*
 * Shows the program's modal boxes with Qt widgets, running each one modally and turning its result
 * into the plain values that Dialogs promises. message() and input() build their boxes on the
 * stack with fixed Czech captions. chooseColor() converts between the program's 0xBBGGRR colours
 * and QColor, and saveFileName() runs Qt's own file dialog. choosePrinter() hands the whole job to
 * the "print" module.
 */
#include "platform/gui/Dialogs.h"

#include "modules/print/PrintModule.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Exclamation becomes Qt's Warning icon; the return after the switch covers any value outside the
// three enumerators.
QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::Information;
}
}

MessageResult QtDialogs::message(QWidget* parent, const QString& text, MessageIcon icon,
    MessageButtons buttons, MessageResult defaultButton, const QString& title)
{
    // NoButton leaves the box empty, so only the buttons added below appear.
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::NoButton, parent);
    // Texts carry user names from file names: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // Czech captions whatever translations the system has.
    if (buttons == MessageButtons::Ok) {
        // The single button is both the default and the escape button, so pressing Enter, pressing
        // Escape or closing the box all end the same way, and the result is Ok.
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return MessageResult::Ok;
    }
    QPushButton* yes = box.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    // Only Yes makes Ano the default; any other defaultButton, Ok included, makes Ne the default.
    box.setDefaultButton(defaultButton == MessageResult::Yes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    // Escape clicks Ne, and anything other than Ano counts as No.
    return box.clickedButton() == yes ? MessageResult::Yes : MessageResult::No;
}

QString QtDialogs::input(
    QWidget* parent, const QString& title, const QString& prompt, const QString& preset)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Storno"));
    // Cancel gives an empty string, the same result as accepting an empty text.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

quint32 QtDialogs::chooseColor(QWidget* parent, quint32 initial)
{
    // The program keeps colours as 0xBBGGRR (red in the low byte).
    const QColor start(
        int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    // Qt's own dialog, which speaks the program's language on every desktop.
    const QColor chosen
        = QColorDialog::getColor(start, parent, QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog gives 0, which is the same value as black.
    if (!chosen.isValid())
        return 0;
    return quint32(chosen.red()) | quint32(chosen.green()) << 8 | quint32(chosen.blue()) << 16;
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    const PrintModule* module = openModule<PrintModule>("print");
    // The result is false when the module cannot be opened; otherwise it is whatever the module's
    // printer dialog answers.
    return module != nullptr && module->printerDialog(parent, printer);
}

QString QtDialogs::saveFileName(
    QWidget* parent, const QString& title, const QString& suggestedPath, const QString& filter)
{
    // Qt's own dialog speaks the program's language whatever the desktop is.
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.selectFile(suggestedPath);
    // The result is empty on cancel or when nothing is selected, and only the first selected file
    // is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
