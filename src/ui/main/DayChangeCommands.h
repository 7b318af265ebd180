#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>

#include "ui/main/DayChangeList.h"

#include <QMenu>

class Dialogs;
class QAction;
class QPoint;
class QWidget;
class Session;

// The day changes of the shift calendar: the day's context menu, the change dialog and the
// list of the year's changes. Every stored change is announced by changed(), on which the
// frame redraws.
class DayChangeCommands : public QObject {
    Q_OBJECT
public:
    DayChangeCommands(Session& session, Dialogs& dialogs, QWidget* window);

    // The context menu of a day (continuous-operation calendar with a cycle only); it
    // opens at pos and returns at once.
    void showDayMenu(QDate date, const QPoint& pos);
    // The change dialog of a day; true when something was stored.
    bool editDay(QDate date);
    bool clearDay(QDate date);
    // The list window of the shown user's changes in the shown year (one window, raised
    // when open).
    void showList();
    // After a drawing: the list follows the shown user and year.
    void refresh();

    QMenu* dayMenu() const { return menu_; }
    DayChangeListWindow* listWindow() const { return list_; }

signals:
    void changed();

private:
    bool offered() const;
    void refuse(const QString& reason);

    Session& session_;
    Dialogs& dialogs_;
    QWidget* window_;
    QAction* edit_ = nullptr; // me_ZmenitDen
    QAction* clear_ = nullptr; // me_ZrusitZmenuDne
    QPointer<QMenu> menu_;
    QPointer<DayChangeListWindow> list_;
    QDate menuDate_;
};
