/*
 * Builds the favourite-user tab: a list of the store's user names, a bold label with the current
 * favourite, and a cancel button. Choosing or cancelling goes through the window model. Its
 * favouriteChanged signal calls showFavourite, which updates the label and the button. The tab
 * first shows the favourite from the session settings.
 */
#include "ui/settings/FavouriteTab.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "ui/common/Icons.h"
#include "ui/settings/Place.h"
#include "ui/settings/SettingsPanel.h"

#include <QListWidget>
#include <QPushButton>

FavouriteTab::FavouriteTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    SettingsWindowModel& model = host.model;
    QLabel* image1 = placed<QLabel>(this, QStringLiteral("Image1"), QRect(20, 14, 32, 32));
    image1->setPixmap(toolbarIcon(QStringLiteral("oblibeny")).pixmap(32, 32));
    helpLabel(this, QStringLiteral("Label14"), QRect(68, 10, 546, 50),
        settingsHelpText(QStringLiteral("Label14"), 0));
    helpLabel(this, QStringLiteral("Label15"), QRect(68, 62, 546, 50),
        settingsHelpText(QStringLiteral("Label15"), 0));
    placed<QLabel>(this, QStringLiteral("Label16"), QRect(20, 118, 280, 20),
        QStringLiteral("Seznam uživatelů:"));
    list1_ = placed<QListWidget>(this, QStringLiteral("List1"), QRect(20, 140, 290, 176));
    const QStringList& names = host.session.store.UserNames;
    // Bounded by both UserCount and the list's size, so a count larger than the names list never
    // indexes past its end.
    for (int i = 0; i < host.session.store.UserCount && i < names.size(); ++i)
        list1_->addItem(names[i]);

    label17_ = placed<QLabel>(this, QStringLiteral("Label17"), QRect(330, 140, 290, 44));
    label17_->setWordWrap(true);
    // Plain text, so characters in a user name are not read as markup.
    label17_->setTextFormat(Qt::PlainText);
    QFont bold = label17_->font();
    bold.setBold(true);
    label17_->setFont(bold);
    cancel_ = placed<QPushButton>(this, QStringLiteral("CommZrusOblibeneho"),
        QRect(330, 288, 230, 28), QStringLiteral("Zrušit oblíbenou položku"));

    // The initial state is filled in before any connection, so it triggers nothing in the model.
    showFavourite(host.session.settings.Oblibeny);
    // A single click and an activation both choose the user.
    const auto choose = [&model](QListWidgetItem* item) { model.chooseFavourite(item->text()); };
    connect(list1_, &QListWidget::itemClicked, this, choose);
    connect(list1_, &QListWidget::itemActivated, this, choose);
    connect(cancel_, &QPushButton::clicked, this, [&model] { model.cancelFavourite(); });
    connect(&model, &SettingsWindowModel::favouriteChanged, this, &FavouriteTab::showFavourite);
}

// A name made only of spaces counts as no favourite: it hides the label and disables the cancel
// button.
void FavouriteTab::showFavourite(const QString& name)
{
    const QString trimmed = name.trimmed();
    label17_->setText(QStringLiteral("Vybraný uživatel : ") + trimmed);
    label17_->setVisible(!trimmed.isEmpty());
    cancel_->setEnabled(!trimmed.isEmpty());
}
