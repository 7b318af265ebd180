/*
 * Builds the start-up settings tab: a bold note, an autostart box, and a box that turns on a
 * choice between two start-up users. The boxes are loaded from the SettingsWindowModel. Later user
 * clicks go straight to the model's click methods. Ticking Check3 also enables or greys the two
 * radio buttons beside it.
 */
#include "ui/settings/StartTab.h"

#include "core/SettingsWindowModel.h"
#include "ui/settings/Place.h"
#include "ui/settings/SettingsPanel.h"

#include <QCheckBox>
#include <QRadioButton>

StartTab::StartTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    SettingsWindowModel& model = host.model;
    QLabel* label2 = helpLabel(this, QStringLiteral("Label2"), QRect(20, 18, 590, 40),
        QStringLiteral("Toto nastavení je společné pro všechny uživatele a nemusí se zadávat pro "
                       "každého zvlášť"));
    QFont bold = label2->font();
    bold.setBold(true);
    label2->setFont(bold);

    // Geometry here is given directly in pixels through placed(), unlike the twip-based dialogs.
    check4_ = placed<QCheckBox>(this, QStringLiteral("Check4"), QRect(20, 76, 590, 24),
        QStringLiteral("Spustit program LOMVIDA po startu vašeho PC"));
    check3_ = placed<QCheckBox>(this, QStringLiteral("Check3"), QRect(20, 118, 590, 24),
        QStringLiteral("Spustit při startu programu..."));
    option2_ = placed<QRadioButton>(this, QStringLiteral("Option2"), QRect(48, 148, 560, 24),
        QStringLiteral("Naposledy vybraného uživatele"));
    option3_ = placed<QRadioButton>(this, QStringLiteral("Option3"), QRect(48, 174, 560, 24),
        QStringLiteral("Uživatele, který je označen jako oblíbený"));

    // The window sets the boxes; only a user's click writes.
    check4_->setChecked(model.ticked(QStringLiteral("Check4")));
    check3_->setChecked(model.ticked(QStringLiteral("Check3")));
    // The radio buttons follow Check3 from the start, as they do after each click in the handler
    // below.
    option2_->setEnabled(check3_->isChecked());
    option3_->setEnabled(check3_->isChecked());
    (model.startOptionFavourite() ? option3_ : option2_)->setChecked(true);

    connect(check4_, &QCheckBox::clicked, this, [&model](bool on) { model.clickAutoStart(on); });
    // The handler updates the model first, then enables or greys both radio buttons to match the
    // new tick.
    connect(check3_, &QCheckBox::clicked, this, [this, &model](bool on) {
        model.clickSwitch(QStringLiteral("Check3"), on);
        option2_->setEnabled(on);
        option3_->setEnabled(on);
    });
    connect(option2_, &QRadioButton::clicked, this, [&model] { model.chooseStartOption(false); });
    connect(option3_, &QRadioButton::clicked, this, [&model] { model.chooseStartOption(true); });
}
