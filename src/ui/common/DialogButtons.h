#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The bottom row of our small dialogs: OK and Zrušit at the right. OK answers Enter, Zrušit
// rejects the dialog (as Esc does); ok is set to the OK button, whose action is the caller's.
QHBoxLayout* okCancelRow(
    QDialog* dialog, QPushButton*& ok, const QString& okName, const QString& cancelName);
