#pragma once

#include "rules/ShiftChanges.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

// The shown user's changes of the shown year: date, weekday, planned and changed shift,
// note; with the counts of extra shifts and of shifts given up.
class DayChangeListWindow : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QDate date;
        QString planned, changed, note;
    };

    explicit DayChangeListWindow(QWidget* parent = nullptr);

    void setContents(
        const QString& title, const QList<Row>& rows, int extra, int givenUp, bool editable);
    QTableWidget* table() const { return table_; }
    QList<QDate> selectedDates() const;

signals:
    void editRequested(QDate date);
    void deleteRequested(const QList<QDate>& dates);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* table_ = nullptr;
    QLabel* counts_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool editable_ = true;
};
