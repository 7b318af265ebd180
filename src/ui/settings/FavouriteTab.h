/*
 * Declares the favourite-user tab, with its user list, its chosen-user label and its cancel
 * button.
 */
#pragma once

#include "ui/settings/SettingsTab.h"

class QLabel;
class QListWidget;
class QPushButton;

// " Oblíbený ": the favourite user, stored at once.
class FavouriteTab : public SettingsTab {
    Q_OBJECT
public:
    FavouriteTab(SettingsHost& host, QWidget* parent = nullptr);

private:
    void showFavourite(const QString& name);

    QListWidget* list1_;
    QLabel* label17_;
    QPushButton* cancel_;
};
