/*
 * Shows every user's month side by side in a toolbar over a scrolling table, and every month
 * change goes through showMonth. showMonth reloads the hidden-user set when the session's user has
 * changed, then rebuilds the overview and hands it to the table. The users menu is rebuilt from
 * the user store each time it opens; toggling an item goes through setUserShown, which updates
 * hidden_, saves it when the database allows and reloads. Print, preview and PDF copy the table's
 * current overview and pass paintMonthPrint to the platform printing service, reporting failures
 * in a message box.
 */
#include "ui/main/MonthOverviewWindow.h"

#include "core/Session.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Printing.h"
#include "ui/main/MonthOverviewWidget.h"
#include "ui/main/MonthPage.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

// The window size is taken only after thisMonth has loaded the first overview, so sizeHint
// measures a filled table rather than an empty one.
MonthOverviewWindow::MonthOverviewWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    setObjectName(QStringLiteral("FormPrehled"));
    setWindowTitle(QStringLiteral("Přehled měsíce všech uživatelů"));
    // Closing, including by Escape, only hides the window, so the object and its hidden-user
    // choice survive until it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* bar = new QHBoxLayout;
    // Buttons never become default and take focus only by Tab, so clicking one leaves focus on the
    // table and Enter keeps reaching the table's cellActivated.
    auto button = [this, bar](const char* name, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button("prehledMinus", QStringLiteral("◀ Předchozí měsíc"), [this] {
        stepMonth(-1);
    })->setToolTip(QStringLiteral("Předchozí měsíc (PgUp)"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("prehledMesic"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title_->setFont(bold);
    title_->setMinimumWidth(200);
    title_->setAlignment(Qt::AlignCenter);
    bar->addWidget(title_);
    button("prehledPlus", QStringLiteral("Další měsíc ▶"), [this] {
        stepMonth(1);
    })->setToolTip(QStringLiteral("Další měsíc (PgDn)"));
    button("prehledDnes", QStringLiteral("Tento měsíc"), [this] {
        thisMonth();
    })->setToolTip(QStringLiteral("Tento měsíc (Home)"));
    auto* users = new QToolButton(this);
    users->setObjectName(QStringLiteral("prehledUzivatele"));
    users->setText(QStringLiteral("Uživatelé..."));
    users->setToolTip(QStringLiteral("Kteří uživatelé se v přehledu ukazují"));
    users->setPopupMode(QToolButton::InstantPopup);
    users->setFocusPolicy(Qt::TabFocus);
    chooser_ = new QMenu(users);
    chooser_->setObjectName(QStringLiteral("prehledVyberUzivatelu"));
    users->setMenu(chooser_);
    // The menu is refilled on each opening so it follows the current user list; items are keyed by
    // the file name of each user's file, the same key hidden_ holds, not by display name.
    connect(chooser_, &QMenu::aboutToShow, this, [this] {
        chooser_->clear();
        const UserStore& store = session_.store;
        for (int p = 0; p < store.UserNames.size(); ++p) {
            const QString key = QFileInfo(store.filePathAt(p)).fileName();
            QAction* item = chooser_->addAction(trimBlanks(store.UserNames.at(p)));
            item->setObjectName(QStringLiteral("prehledUzivatel_%1").arg(p));
            item->setCheckable(true);
            item->setChecked(!hidden_.contains(key));
            // The check state is set before this connection, so filling the menu never calls
            // setUserShown.
            connect(item, &QAction::toggled, this,
                [this, key](bool shown) { setUserShown(key, shown); });
        }
    });
    bar->addWidget(users);
    bar->addStretch();
    button("prehledTisk", QStringLiteral("Tisk..."), [this] { print(); });
    button("prehledNahled", QStringLiteral("Náhled tisku..."), [this] { preview(); });
    button("prehledPdf", QStringLiteral("Uložit jako PDF..."), [this] { savePdf(); });

    table_ = new MonthOverviewWidget;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("prehledOblast"));
    scroll->setWidget(table_);
    scroll->setFocusPolicy(Qt::NoFocus);
    connect(table_, &MonthOverviewWidget::cursorMoved, this, [this, scroll] {
        const QRect r = table_->cellRect(table_->cursorRow(), table_->cursorDay());
        // Using the cell size as margins around its centre keeps the whole cell plus half a cell
        // of border in view.
        scroll->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
    });
    connect(table_, &MonthOverviewWidget::cellActivated, this, [this](int row, int day) {
        const MonthOverview& o = table_->overview();
        // The signal carries a model row; a row outside the current overview emits nothing.
        if (row >= 0 && row < int(o.rows.size()))
            emit dayChosen(o.rows[std::size_t(row)].key, o.dateOf(day));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    auto key = [this](QKeySequence sequence, auto slot) {
        auto* shortcut = new QShortcut(sequence, this);
        // WindowShortcut makes the keys work while any widget of this window has focus, not only
        // the table.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_PageUp), [this] { stepMonth(-1); });
    key(QKeySequence(Qt::Key_PageDown), [this] { stepMonth(1); });
    key(QKeySequence(Qt::Key_Home), [this] { thisMonth(); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });

    thisMonth();
    // 40 x 80 adds room for the toolbar and frame; the result is capped at 1300 x 800 so a large
    // table scrolls instead of making the window huge.
    const QSize wanted = table_->sizeHint() + QSize(40, 80);
    resize(std::min(wanted.width(), 1300), std::min(wanted.height(), 800));
    table_->setFocus();
}

void MonthOverviewWindow::showMonth(int year, int month)
{
    // Out-of-range input leaves the shown month, title and table unchanged.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return;
    year_ = year;
    month_ = month;
    // The choice belongs to the user shown in the main window.
    const QString viewer = session_.userKey();
    // The stored list is read only when the viewer changes, so repeated calls for the same viewer
    // keep the in-memory choice, including one that could not be saved.
    if (viewer != hiddenOf_) {
        hiddenOf_ = viewer;
        const QStringList stored = session_.database.hiddenInOverview(viewer);
        hidden_ = QSet<QString>(stored.begin(), stored.end());
    }
    // Cuts as many characters from the front as the prefix has, leaving month and year for the
    // title between the arrows.
    title_->setText(monthHeading(year, month).mid(QStringLiteral("Směny – ").size()));
    table_->setOverview(buildMonthOverview(session_, year, month, hidden_));
}

void MonthOverviewWindow::setUserShown(const QString& key, bool shown)
{
    // An unchanged state returns early, with no database write and no reload.
    if (shown == !hidden_.contains(key))
        return;
    if (shown)
        hidden_.remove(key);
    else
        hidden_.insert(key);
    QStringList list(hidden_.begin(), hidden_.end());
    // Sorting makes the stored list independent of QSet iteration order.
    list.sort();
    // A database that cannot be written keeps the choice for this window only.
    if (session_.database.isWritable() && !hiddenOf_.isEmpty())
        session_.database.setHiddenInOverview(hiddenOf_, list);
    reload();
}

void MonthOverviewWindow::stepMonth(int delta)
{
    // addMonths crosses year boundaries: January with -1 gives December of the year before. Before
    // the first showMonth, year_ and month_ are 0, the date is invalid and nothing happens.
    const QDate next = QDate(year_, month_, 1).addMonths(delta);
    if (next.isValid())
        showMonth(next.year(), next.month());
}

void MonthOverviewWindow::thisMonth()
{
    const QDate today = session_.today();
    showMonth(today.year(), today.month());
}

void MonthOverviewWindow::print()
{
    // The callback captures these locals by reference, so it may only be called while print runs.
    const MonthOverview overview = table_->overview();
    const QDate today = session_.today();
    const PrintOutcome outcome
        = session_.platform.printing.print([&](QPainter& painter, const QRectF& target) {
              paintMonthPrint(painter, target, overview, today);
          });
    if (outcome.ok)
        return;
    // Without a printer the message points to PDF and leaves out the reason; other failures append
    // the reason on a new line.
    QString text = outcome.noPrinter
        ? QStringLiteral("Není k dispozici žádná tiskárna. Přehled můžete uložit jako PDF.")
        : QStringLiteral("Tisk se nepodařil.");
    if (!outcome.noPrinter && !outcome.reason.isEmpty())
        text += QLatin1Char('\n') + outcome.reason;
    session_.platform.dialogs.message(this, text, MessageIcon::Exclamation);
}

void MonthOverviewWindow::preview()
{
    const MonthOverview overview = table_->overview();
    const QDate today = session_.today();
    session_.platform.printing.preview(this, [&](QPainter& painter, const QRectF& target) {
        paintMonthPrint(painter, target, overview, today);
    });
}

void MonthOverviewWindow::savePdf()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents folder, the suggestion falls back to the home folder; the month is padded
    // to two digits, so March gives "03".
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString suggested = folder
        + QStringLiteral("/Směny %1-%2.pdf").arg(year_).arg(month_, 2, 10, QLatin1Char('0'));
    QString path = session_.platform.dialogs.saveFileName(
        this, QStringLiteral("Uložit jako PDF"), suggested, QStringLiteral("Dokument PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The extension is added only when missing in any letter case: "plan" becomes "plan.pdf",
    // while "plan.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const MonthOverview overview = table_->overview();
    const QDate today = session_.today();
    const PrintOutcome outcome = session_.platform.printing.writePdf(
        path,
        [&](QPainter& painter, const QRectF& target) {
            paintMonthPrint(painter, target, overview, today);
        },
        session_.ownFiles());
    if (outcome.ok)
        return;
    QString text = QStringLiteral("Přehled se nepodařilo uložit jako PDF.");
    if (!outcome.reason.isEmpty())
        text += QLatin1Char('\n') + outcome.reason;
    session_.platform.dialogs.message(this, text, MessageIcon::Exclamation);
}
