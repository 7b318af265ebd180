/*
 * Builds the print tab: three radio options whose index is the header mode, a name field that is
 * enabled only in mode 2, and a printer button. The constructor and entered() both set the options
 * and the field from session.PrintHeaderMode and the model's printHeaderNameShown. The user's
 * choices go to choosePrintHeaderMode and the typed name goes to setPrintHeaderName.
 */
#include "ui/settings/PrintTab.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "platform/gui/Printing.h"
#include "ui/settings/Place.h"
#include "ui/settings/SettingsPanel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

PrintTab::PrintTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    setProperty("helpChapter", QStringLiteral("tisk"));
    helpLabel(this, QStringLiteral("Label18"), QRect(20, 10, 594, 52),
        settingsHelpText(QStringLiteral("Label18"), 0));
    static const char* const captions[3] = { "Ponechat v záhlaví jméno totožné s jménem uživatele",
        "Tisknout Lomvida bez vyznačeného jména",
        "Zadat pro záhlaví kalendáře jiné jméno než je jméno uživatele" };
    for (int i = 0; i < 3; ++i) {
        option1_[size_t(i)] = placed<QRadioButton>(this, QStringLiteral("Option1_%1").arg(i),
            QRect(40, 72 + i * 28, 570, 24), QString::fromUtf8(captions[i]));
        // clicked fires only on user action, so the setChecked calls below and in entered() do not
        // reach the model.
        connect(option1_[size_t(i)], &QRadioButton::clicked, this, [this, i] { choose(i); });
    }
    label19_ = placed<QLabel>(this, QStringLiteral("Label19"), QRect(64, 166, 550, 20),
        QStringLiteral("Napište jméno pro záhlaví tištěného Kalenáře (max. 35 znaků)"));
    text7_ = placed<QLineEdit>(this, QStringLiteral("Text7"), QRect(64, 188, 330, 26));
    text7_->setMaxLength(SettingsWindowModel::PrintNameWidth);
    QPushButton* commTisk = placed<QPushButton>(this, QStringLiteral("CommTisk"),
        QRect(64, 262, 200, 28), QStringLiteral("Výběr tiskárny"));

    // As the run stands; nothing is written until the user acts.
    const Session& session = host.session;
    // PrintHeaderMode indexes option1_ directly, so it must be 0, 1 or 2.
    option1_[size_t(session.PrintHeaderMode)]->setChecked(true);
    enableName(session.PrintHeaderMode == 2);
    // This is filled before the textChanged connect, so it does not write back to the model.
    text7_->setText(host.model.printHeaderNameShown());

    connect(text7_, &QLineEdit::textChanged, this,
        [this](const QString& text) { this->host().model.setPrintHeaderName(text); });
    connect(commTisk, &QPushButton::clicked, this, &PrintTab::choosePrinter);
}

void PrintTab::entered()
{
    const int mode = host().session.PrintHeaderMode;
    option1_[size_t(mode)]->setChecked(true);
    enableName(mode == 2);
    // Unlike in the constructor, the connection exists here, so this setText also passes the shown
    // name to setPrintHeaderName.
    text7_->setText(host().model.printHeaderNameShown());
}

void PrintTab::choose(int mode)
{
    host().model.choosePrintHeaderMode(mode);
    enableName(mode == 2);
    if (mode == 2) {
        // clear emits textChanged, so the model's print header name becomes empty too.
        text7_->clear();
        text7_->setFocus();
    }
}

void PrintTab::enableName(bool on)
{
    label19_->setEnabled(on);
    text7_->setEnabled(on);
}

void PrintTab::choosePrinter()
{
    // The printer chosen is the one printing uses for the rest of the run; a cancelled or
    // failed dialog changes nothing and reports nothing.
    host().session.platform.printing.choosePrinter(window());
}
