/*
 * A top-level window that lists one year's shift changes in a five-column table and turns user
 * actions into requests. A double-click or Enter on a row emits editRequested with that row's
 * date. The delete button or the Delete key emits deleteRequested with the selected dates. The
 * window stores nothing itself: setContents replaces every row, keeps the selection by date across
 * the rebuild, and its editable flag decides whether deleting is offered. Each row keeps its QDate
 * in the first column's UserRole, and every request reads it from there.
 */
#include "ui/main/DayChangeList.h"

#include "ui/aux/Artwork.h"
#include "ui/common/Fonts.h"
#include "ui/main/YearGridAccessible.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Indexed by QDate::dayOfWeek() - 1, which runs from Monday 1 to Sunday 7.
const char16_t* const Weekdays[] = { u"po", u"út", u"st", u"čt", u"pá", u"so", u"ne" };
}

DayChangeListWindow::DayChangeListWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormZmenySmen"));
    setProperty("helpChapter", QStringLiteral("zmeny-smen"));
    setWindowIcon(programIcon());
    setFont(arialPointFont(9));
    // Deleted on close, so an owner that holds it in a QPointer sees it become null.
    setAttribute(Qt::WA_DeleteOnClose);

    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("GridZmeny"));
    table_->setHorizontalHeaderLabels({ QStringLiteral("Datum"), QStringLiteral("Den"),
        QStringLiteral("Plán"), QStringLiteral("Změna"), QStringLiteral("Poznámka") });
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table instead of moving between cells.
    table_->setTabKeyNavigation(false);

    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("LabelSoucty"));

    delete_ = new QPushButton(QStringLiteral("&Smazat vybrané"), this);
    delete_->setObjectName(QStringLiteral("ComSmazatZmeny"));
    delete_->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("ComZavritZmeny"));
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(counts_, 1);
    buttons->addWidget(delete_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Nothing is emitted when the selection is empty.
    connect(delete_, &QPushButton::clicked, this, [this] {
        const QList<QDate> dates = selectedDates();
        if (!dates.isEmpty())
            emit deleteRequested(dates);
    });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (QTableWidgetItem* item = table_->item(row, 0))
            emit editRequested(item->data(Qt::UserRole).toDate());
    });
    connect(table_, &QTableWidget::itemSelectionChanged, this,
        [this] { delete_->setEnabled(editable_ && !selectedDates().isEmpty()); });
}

void DayChangeListWindow::setContents(
    const QString& title, const QList<Row>& rows, int extra, int givenUp, bool editable)
{
    setWindowTitle(title);
    editable_ = editable;
    // The selection is read before clearContents, so rows with the same dates can be selected
    // again after the rebuild.
    const QList<QDate> selected = selectedDates();
    table_->clearContents();
    table_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        auto* date = new QTableWidgetItem(row.date.toString(QStringLiteral("d.M.yyyy")));
        date->setData(Qt::UserRole, row.date);
        table_->setItem(r, 0, date);
        // For example, a Wednesday has dayOfWeek 3 and shows "st".
        table_->setItem(
            r, 1, new QTableWidgetItem(QString::fromUtf16(Weekdays[row.date.dayOfWeek() - 1])));
        table_->setItem(r, 2, new QTableWidgetItem(row.planned));
        table_->setItem(r, 3, new QTableWidgetItem(row.changed));
        table_->setItem(r, 4, new QTableWidgetItem(row.note));
        // Screen readers get the long date in the first column and the cell text in the others.
        for (int c = 0; c < 5; ++c)
            table_->item(r, c)->setData(Qt::AccessibleTextRole,
                c == 0 ? longCzechDate(row.date) : table_->item(r, c)->text());
        if (selected.contains(row.date))
            table_->selectRow(r);
    }
    table_->resizeColumnsToContents();
    // Set again after resizeColumnsToContents so the note column still fills the remaining width.
    table_->horizontalHeader()->setStretchLastSection(true);
    counts_->setText(rows.isEmpty()
            ? QStringLiteral("V tomto roce nejsou žádné změny.")
            : QStringLiteral("Směny navíc: %1, volno místo směny: %2").arg(extra).arg(givenUp));
    // The delete button needs an editable list and a selection; the selection signal keeps it in
    // step after this.
    delete_->setEnabled(editable && !selectedDates().isEmpty());
}

QList<QDate> DayChangeListWindow::selectedDates() const
{
    QList<QDate> dates;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows(0))
        dates.append(index.data(Qt::UserRole).toDate());
    // Sorted so requests list the dates earliest first, whatever order the rows were selected in.
    std::sort(dates.begin(), dates.end());
    return dates;
}

void DayChangeListWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter edits the current row; when there is no item there, the key goes on to QWidget.
        if (QTableWidgetItem* item = table_->item(table_->currentRow(), 0)) {
            emit editRequested(item->data(Qt::UserRole).toDate());
            return;
        }
        break;
    case Qt::Key_Delete:
        if (editable_ && !selectedDates().isEmpty()) {
            emit deleteRequested(selectedDates());
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape closes the window, and WA_DeleteOnClose then deletes it.
        close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
