/*
 * Builds the OK/Zrušit row. Both buttons are owned by the dialog, and the layout is returned
 * without a parent for the caller to place.
 */
#include "ui/common/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* okCancelRow(
    QDialog* dialog, QPushButton*& ok, const QString& okName, const QString& cancelName)
{
    ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(okName);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Zrušit"), dialog);
    cancel->setObjectName(cancelName);
    // With autoDefault off, Enter still presses OK even while Zrušit has the focus.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
