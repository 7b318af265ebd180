#pragma once

#include "ui/main/MonthOverview.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QMenu;
class MonthOverviewWidget;
class Session;

// FormPrehled: a month of every user side by side. It only reads the users' files; a click
// or Enter on a cell asks the main window to show that user's day.
class MonthOverviewWindow : public QWidget {
    Q_OBJECT
public:
    MonthOverviewWindow(Session& session, QWidget* parent = nullptr);

    int year() const { return year_; }
    int month() const { return month_; }
    MonthOverviewWidget* table() const { return table_; }

    void showMonth(int year, int month);
    void stepMonth(int delta);
    void thisMonth();
    // Reads every user again (after the users or their data changed).
    void reload() { showMonth(year_, month_); }

    // The users the shown user hides here (by file), remembered in the database.
    QSet<QString> hiddenUsers() const { return hidden_; }
    void setUserShown(const QString& key, bool shown);

    void print();
    void preview();
    void savePdf();

signals:
    // A cell was chosen: the user of that file ("Jan.da3") on date.
    void dayChosen(const QString& userKey, QDate date);

private:
    Session& session_;
    MonthOverviewWidget* table_ = nullptr;
    QLabel* title_ = nullptr;
    QMenu* chooser_ = nullptr;
    QSet<QString> hidden_;
    QString hiddenOf_; // the user whose choice hidden_ is
    int year_ = 0;
    int month_ = 0;
};
