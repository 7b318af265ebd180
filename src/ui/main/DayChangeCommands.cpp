/*
 * Gives the shift calendar its per-day change commands: a context menu on a day, the change
 * dialog, clearing a day, and one list window of the shown year's changes. The two menu actions
 * are built once and reused. The menu stores its date in menuDate_, and the actions' triggered
 * handlers read it from there. Every path that stores or clears a change emits changed().
 * refresh() rebuilds the list's rows from the session, so the list always shows stored state.
 */
#include "ui/main/DayChangeCommands.h"

#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "platform/gui/Dialogs.h"
#include "ui/main/DayChangeDialog.h"
#include "ui/main/DayChangeList.h"
#include "ui/main/YearGridAccessible.h"

#include <QAction>
#include <QMenu>

namespace {
QString shiftName(const UserRecord& record, int kind)
{
    // Kinds outside 1..5 have no shift. A blank stored name falls back to a numbered label, for
    // example kind 3 gives "3. směna".
    if (kind < 1 || kind > 5)
        return QStringLiteral("bez směny");
    const QString name = record.ShiftNames[std::size_t(kind)].text().trimmed();
    return name.isEmpty() ? QStringLiteral("%1. směna").arg(kind) : name;
}
}

DayChangeCommands::DayChangeCommands(Session& session, Dialogs& dialogs, QWidget* window)
    : QObject(window)
    , session_(session)
    , dialogs_(dialogs)
    , window_(window)
{
    edit_ = new QAction(QStringLiteral("Změnit směnu v tento den..."), window);
    edit_->setObjectName(QStringLiteral("me_ZmenitDen"));
    clear_ = new QAction(QStringLiteral("Zrušit změnu"), window);
    clear_->setObjectName(QStringLiteral("me_ZrusitZmenuDne"));
    connect(edit_, &QAction::triggered, this, [this] { editDay(menuDate_); });
    connect(clear_, &QAction::triggered, this, [this] { clearDay(menuDate_); });
}

bool DayChangeCommands::offered() const
{
    // The menu is offered only in ViewMode 1, with a shift cycle and a non-empty user key.
    return session_.ViewMode == 1 && session_.hasShiftCycle() && !session_.userKey().isEmpty();
}

void DayChangeCommands::refuse(const QString& reason)
{
    dialogs_.message(window_, reason, MessageIcon::Exclamation);
}

void DayChangeCommands::showDayMenu(QDate date, const QPoint& pos)
{
    if (!offered() || !shiftChangeDateAllowed(date))
        return;
    // An open menu is closed first; it has WA_DeleteOnClose, so it deletes itself and the QPointer
    // becomes null.
    if (menu_)
        menu_->close();
    menuDate_ = date;
    // Asking for the range date..date shows whether this one day already has a change; only then
    // is the clear action added.
    const bool changedDay = shiftChangesBetween(session_, date, date).contains(date);
    // A non-empty lock text means changes are locked; both actions stay in the menu but are
    // disabled.
    const bool editable = shiftChangesLocked(session_).isEmpty();
    edit_->setEnabled(editable);
    clear_->setEnabled(editable);
    menu_ = new QMenu(window_);
    menu_->setObjectName(QStringLiteral("menuZmenaDne"));
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    menu_->addAction(edit_);
    if (changedDay)
        menu_->addAction(clear_);
    menu_->popup(pos);
}

bool DayChangeCommands::editDay(QDate date)
{
    if (!shiftChangeDateAllowed(date))
        return false;
    if (const QString locked = shiftChangesLocked(session_); !locked.isEmpty()) {
        refuse(locked);
        return false;
    }
    const UserRecord& record = session_.store.record;
    // Slot 0 stays default-constructed, matching the dialog's 1..5 indexing.
    std::array<DayChangeDialog::Shift, 6> shifts;
    for (int k = 1; k <= 5; ++k)
        shifts[std::size_t(k)]
            = { shiftName(record, k), quint32(record.ShiftColors[std::size_t(k)]) };
    const ShiftChanges now = shiftChangesBetween(session_, date, date);
    const ShiftChange current = now.value(date);
    bool stored = false;
    DayChangeDialog dialog(
        date, plannedShiftKind(record, date), shifts, current.kind, current.note, dialogs_,
        [&](int kind, const QString& note) {
            const QString problem = enterShiftChange(session_, date, kind, note);
            stored = problem.isEmpty();
            return problem;
        },
        window_);
    dialog.exec();
    if (stored)
        emit changed();
    return stored;
}

bool DayChangeCommands::clearDay(QDate date)
{
    // A refusal comes back as the text of clearShiftChanges and is shown; an empty text counts as
    // cleared.
    const QString problem = clearShiftChanges(session_, { date });
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    emit changed();
    return true;
}

void DayChangeCommands::showList()
{
    // The list window is built and connected only once. It deletes itself on close, list_ then
    // becomes null, and the next call builds a new window.
    if (!list_) {
        list_ = new DayChangeListWindow(window_);
        connect(list_, &DayChangeListWindow::editRequested, this, &DayChangeCommands::editDay);
        connect(
            list_, &DayChangeListWindow::deleteRequested, this, [this](const QList<QDate>& dates) {
                const QString question = dates.size() == 1
                    ? QStringLiteral("Smazat změnu směny %1?")
                          .arg(dates.first().toString(QStringLiteral("d.M.yyyy")))
                    : QStringLiteral("Smazat vybrané změny směn (%1)?").arg(dates.size());
                // Deleting needs an explicit Yes, with No as the default. For example, two
                // selected dates ask about "(2)".
                if (dialogs_.message(list_, question, MessageIcon::Exclamation,
                        MessageButtons::YesNo, MessageResult::No)
                    != MessageResult::Yes)
                    return;
                const QString problem = clearShiftChanges(session_, dates);
                if (!problem.isEmpty()) {
                    dialogs_.message(list_, problem, MessageIcon::Exclamation);
                    return;
                }
                // The list itself is rebuilt only by refresh(), not here.
                emit changed();
            });
    }
    refresh();
    list_->show();
    list_->raise();
    list_->activateWindow();
}

void DayChangeCommands::refresh()
{
    if (!list_)
        return;
    const UserRecord& record = session_.store.record;
    const int year = session_.shownYear();
    // Rows follow the changes' key order. Each row pairs the date's planned shift with the stored
    // kind and note.
    const ShiftChanges changes = shiftChangesOfYear(session_, year);
    QList<DayChangeListWindow::Row> rows;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        rows.append({ it.key(), shiftName(record, plannedShiftKind(record, it.key())),
            shiftName(record, it->kind), it->note });
    // The lock state is passed as editable, so the list's delete button follows the same rule as
    // the day menu.
    const ShiftChangeCounts counts = countShiftChanges(record, changes);
    const QString title
        = QStringLiteral("Změny směn – %1 – %2").arg(session_.currentUserName()).arg(year);
    list_->setContents(
        title, rows, counts.extra, counts.givenUp, shiftChangesLocked(session_).isEmpty());
}
