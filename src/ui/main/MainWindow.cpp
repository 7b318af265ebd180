/*
 * Builds the main window, which joins a Session-backed calendar area, a toolbar with the legend
 * strip and user list, the menus, the status panels and three timers. Commands from buttons,
 * menus, keys, grid signals and timers change the session and then redraw through Start or
 * yearRedraw. Both run drawShownView under a wait cursor and pass its DrawResult to
 * applyDrawResult, which sets the title, status panels, legend and the enabled state of most
 * actions. Every action is registered in actions_ under its object name and fetched with action().
 * Notices that arrive while the window cannot show them are kept and shown once at the next
 * activation.
 */
#include "ui/main/MainWindow.h"

#include "core/CalendarWatch.h"
#include "core/Session.h"
#include "exchange/CalDavPublishing.h"
#include "exchange/KeptCalendarFile.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Dialogs.h"
#include "rules/Holidays.h"
#include "rules/ShiftCycle.h"
#include "ui/aux/AboutDialog.h"
#include "ui/aux/Artwork.h"
#include "ui/aux/Help.h"
#include "ui/common/Fonts.h"
#include "ui/common/Icons.h"
#include "ui/common/Twips.h"
#include "ui/main/CalDavWindow.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/CalendarPrinting.h"
#include "ui/main/CalendarViewport.h"
#include "ui/main/DateCorrection.h"
#include "ui/main/DayChangeCommands.h"
#include "ui/main/IcsExportDialog.h"
#include "ui/main/LegendStrip.h"
#include "ui/main/MonthOverviewWindow.h"
#include "ui/main/NewsPanel.h"
#include "ui/main/ReminderWindow.h"
#include "ui/main/ShiftTimesWindow.h"
#include "ui/main/StatusPanels.h"
#include "ui/main/UserCommands.h"
#include "ui/main/YearGridWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

// Client area 14130 x 9720 twips.
constexpr int ClientWidth = twipsToPixelsRounded(14130);
constexpr int ClientHeight = twipsToPixelsRounded(9720);

// Hourglass while a calendar is drawn; messages in between show the normal pointer.
class WaitCursor {
public:
    // Each instance pushes one override cursor and its destructor pops one; inform counts on this
    // stacking when it temporarily lifts every pushed cursor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The key is used as the icon name, the action's object name and its actions_ key; the tooltip,
// trimmed, also becomes the action text.
struct ToolbarButton {
    const char* key;
    const char* tooltip;
};

// In this order; a zero key marks a gap between groups.
const ToolbarButton toolbarButtons[] = {
    { "new", "Nový uživatel" },
    { "edit", "Editace jména uživatele" },
    { "del", "Vymazání uživatele ze seznamu" },
    { nullptr, nullptr },
    { "prac", "Lomvida" },
    { "nep", "Nepřetržitý provoz" },
    { "oblibeny", "Oblíbený uživatel" },
    { nullptr, nullptr },
    { "dov", "Zobrazit dovolenou na panelu" },
    { "notDov", "Skrýt dovolenou" },
    { "ter", "Zobrazit termín na panelu" },
    { "notTer", "Skrýt termím" },
    { nullptr, nullptr },
    { "rokMinus", "Mínus jeden rok" },
    { "dnes", "Dnešní den" },
    { "rokPlus", "Plus jeden rok " },
    { nullptr, nullptr },
    { "tisk", "Tisk kalendáře" },
    { "setup", "Nastavení programu" },
    { "info", "Informace o použitých symbolech" },
};

// Shown whenever the shift view is asked for but the session has no shift cycle; the caller then
// falls back to view mode 0.
const QString noCycleMessage
    = QStringLiteral("Nejsou nastavany hodnoty pro nepřetržitý provoz. Nastave si je, prosím.");

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Lomvida"));
    setWindowIcon(programIcon());
    // Resizable and maximisable: the calendar scales with the window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(arialPointFont(8.25));
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    setAutoFillBackground(true);
    // The construction order matters: buildToolbar connects user signals to publishing_, and
    // buildMenus connects to dayChanges_ and printing_, so all of these must exist before the
    // build calls below.
    calendar_ = new CalendarArea(session_, this);
    printing_ = new CalendarPrinting(session_, *this);
    calendar_->setObjectName(QStringLiteral("Picture1"));
    dayChanges_ = new DayChangeCommands(session_, session_.platform.dialogs, this);
    publishing_ = new CalDavPublishing(session_, this);
    // A publish that failed before the program ended goes once the window is up.
    QTimer::singleShot(0, publishing_, &CalDavPublishing::publishOwed);
    viewport_ = new CalendarViewport(calendar_, this);
    setCentralWidget(viewport_);

    buildToolbar();
    buildMenus();
    buildStatusBar();

    news_ = new NewsPanel(this);
    news_->hide();
    // A click on the news check box updates the in-memory setting and writes it to the settings
    // store straight away.
    connect(news_, &NewsPanel::novinkyClicked, this, [this](bool checked) {
        session_.settings.Novinky = checked;
        ProgramSettings::writeBool(session_.platform.settings, QStringLiteral("Novinky"), checked);
    });

    dayTimer_ = new QTimer(this);
    dayTimer_->setObjectName(QStringLiteral("Timer1"));
    // Polls every 7 seconds; dayChangeTick redraws only when the date differs from the last one
    // seen, so a new day shows within about 7 seconds.
    dayTimer_->setInterval(7000);
    connect(dayTimer_, &QTimer::timeout, this, &MainWindow::dayChangeTick);
    dayTimer_->start();

    reminderTimer_ = new QTimer(this);
    reminderTimer_->setObjectName(QStringLiteral("Timer5"));
    reminderTimer_->setInterval(5000);
    // Single shot: applyDrawResult arms it when a reminder is due, and showReminder runs 5 seconds
    // later unless notTer or closing stops it first.
    reminderTimer_->setSingleShot(true);
    connect(reminderTimer_, &QTimer::timeout, this, &MainWindow::showReminder);

    // A command or another program may write to the data while the window runs.
    dataVersion_ = session_.database.dataVersion();
    outsideTimer_ = new QTimer(this);
    outsideTimer_->setObjectName(QStringLiteral("TimerData"));
    // The same check also runs on every window activation from event().
    outsideTimer_->setInterval(1500);
    connect(outsideTimer_, &QTimer::timeout, this, &MainWindow::checkOutsideChanges);
    outsideTimer_->start();

    // An open day panel disables the toolbar and menu bar through setControlsEnabled until the
    // panel closes.
    connect(calendar_, &CalendarArea::dayPanelOpened, this, [this] { setControlsEnabled(false); });
    connect(calendar_, &CalendarArea::dayPanelClosed, this, [this] { setControlsEnabled(true); });
    // The grid's keys step years as the toolbar does, and not while the toolbar is locked.
    connect(calendar_->gridWidget(), &YearGridWidget::yearStepRequested, this, [this](int delta) {
        QAction* step = action(delta < 0 ? "rokMinus" : "rokPlus");
        // Only steps of exactly one year pass, and only through an enabled step action; at the
        // upper year bound, for example, rokPlus is disabled, so the key does nothing.
        if (!calendar_->dayPanelOpen() && step->isEnabled() && (delta == 1 || delta == -1))
            step->trigger();
    });
    // Day changes belong to the shift calendar and wait, like the menus, for the day panel.
    connect(calendar_->gridWidget(), &YearGridWidget::dayMenuRequested, this,
        [this](QDate date, QPoint pos) {
            if (!calendar_->dayPanelOpen())
                dayChanges_->showDayMenu(date, pos);
        });
    // Any day change redraws the whole calendar through Start.
    connect(dayChanges_, &DayChangeCommands::changed, this, &MainWindow::Start);
    keptFile_ = new KeptCalendarFile(session_, this);
    connect(keptFile_, &KeptCalendarFile::writeFailed, this, [this](const QString& text) {
        // While the window is hidden, for example when it runs in the background, the text waits
        // in calendarFileNotice_ until runActivationDuties shows it.
        if (isVisible())
            session_.platform.dialogs.message(this, text, MessageIcon::Exclamation);
        else
            calendarFileNotice_ = text;
    });
    // Whatever changes a user's calendar publishes it again (when the user asked for that).
    connect(
        &session_.calendarWatch, &CalendarWatch::calendarChanged, this, &MainWindow::publishSoon);
    connect(publishing_, &CalDavPublishing::message, this, &MainWindow::inform);
    connect(calendar_->gridWidget(), &YearGridWidget::todayRequested, this, [this] {
        if (!calendar_->dayPanelOpen())
            RokyDnesniDen();
    });
    connect(&session_, &Session::saveFailed, this, [this](const QString& text) {
        session_.platform.dialogs.message(this, text, MessageIcon::Exclamation);
    });
    connect(&session_, &Session::loadFailed, this, [this](const QString& text) {
        session_.platform.dialogs.message(this, text, MessageIcon::Exclamation);
    });
    // After the flow that wanted to save has ended.
    connect(
        &session_, &Session::userFileChanged, this,
        [this](bool vanished, const QString& text) {
            // The queued connection delays this until the current flow has returned. If the file
            // vanished, only the user list is read again; otherwise the user is reloaded and
            // redrawn.
            session_.platform.dialogs.message(this, text, MessageIcon::Exclamation);
            if (vanished) {
                users_->readListAgain();
            } else {
                session_.reloadIfChangedElsewhere();
                Start();
            }
        },
        Qt::QueuedConnection);
    // A favourite chosen in the settings window can be selected at once; a cancelled one
    // is noticed by the favourite check at the next activation.
    connect(&session_.settingsChanges, &SettingsChanges::changed, this, [this](const QString& key) {
        // This only enables the favourite button. Disabling it is left to KontrolaOblibeneho on
        // activation.
        if (key == u"Oblibeny" && !session_.settings.Oblibeny.trimmed().isEmpty())
            action("oblibeny")->setEnabled(true);
    });

    buildViewKeys();
    // The menu bar lies outside the client area, as on the original frame.
    const QSize designed(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    setMinimumSize(designed / 2);
    resize(designed);
    // A stored size may replace the design size. The window is then centred on its screen using
    // the frame size, so the title bar and borders are included.
    restoreWindowSize();
    if (const QScreen* screen = this->screen()) {
        QRect area(QPoint(0, 0), frameGeometry().size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
    placeNews();
    // User list, grid, appointment list.
    setTabOrder(userList(), calendar_->gridWidget());
    setTabOrder(calendar_->gridWidget(), appointmentList());
    connect(news_->closeButton(), &QPushButton::clicked, calendar_->gridWidget(),
        [this] { calendar_->gridWidget()->setFocus(Qt::OtherFocusReason); });

    // Runs last, because it uses the news panel, actions and calendar area created above.
    runLoadDuties();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar()
{
    // Its fixed height of 420 twips matches the legend strip's height, so the vertically centred
    // strip fits exactly.
    auto* toolbar = toolbar_ = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->layout()->setSpacing(0);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->setFixedHeight(twipsToPixelsRounded(420));
    addToolBar(Qt::TopToolBarArea, toolbar);

    for (const ToolbarButton& button : toolbarButtons) {
        // A null key adds a separator: the four null entries split the buttons into five groups.
        if (!button.key) {
            toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(button.key);
        const QString tooltip = QString::fromUtf8(button.tooltip);
        // The action text is the trimmed tooltip, while the tooltip keeps any trailing space as
        // written.
        auto* action = new QAction(toolbarIcon(key), tooltip.trimmed(), this);
        action->setObjectName(key);
        action->setToolTip(tooltip);
        toolbar->addAction(action);
        // Narrow buttons leave room for the legend strip and the user list.
        if (QWidget* widget = toolbar->widgetForAction(action))
            widget->setFixedSize(22, 24);
        actions_.insert(key, action);
    }

    // The legend strip and the user list lie on the toolbar, as on the original frame,
    // so the buttons keep their room whatever the strip shows.
    legend_ = new LegendStrip(toolbar);
    legend_->setObjectName(QStringLiteral("Picture3"));
    // Stays hidden until the first applyDrawResult gives it a legend and shows it.
    legend_->hide();

    users_ = new UserCommands(session_, this, toolbar);
    connect(users_, &UserCommands::userShown, this, &MainWindow::showUser);
    connect(users_, &UserCommands::usersPresent, this, &MainWindow::setUserActionsEnabled);
    connect(users_, &UserCommands::favouriteToCheck, this, &MainWindow::KontrolaOblibeneho);
    // The keyring entry and what publishing keeps in memory follow the user.
    connect(users_, &UserCommands::userRenamed, publishing_, &CalDavPublishing::userRenamed);
    connect(users_, &UserCommands::userDeleting, publishing_, &CalDavPublishing::userDeleting);
    connect(users_, &UserCommands::userDeleted, publishing_, &CalDavPublishing::userDeleted);
    // The event filter repositions the strip and user list whenever the toolbar resizes or re-lays
    // out.
    toolbar->installEventFilter(this);

    connect(action("new"), &QAction::triggered, users_, &UserCommands::NovyUzivatel);
    connect(action("edit"), &QAction::triggered, users_, &UserCommands::EditujNazev);
    connect(action("del"), &QAction::triggered, users_, &UserCommands::Vymazat);
    connect(action("prac"), &QAction::triggered, this, [this] { setViewMode(0); });
    connect(action("nep"), &QAction::triggered, this, [this] {
        // For a year other than the current one, PosunRokuNepretrzite switches to the shift view
        // and keeps the shown year. Otherwise the mode is set and Start redraws.
        if (session_.ShownYear != session_.CurrentYear)
            PosunRokuNepretrzite();
        else
            setViewMode(1);
    });
    connect(action("oblibeny"), &QAction::triggered, users_, &UserCommands::Oblibeny);
    connect(action("dov"), &QAction::triggered, this, [this] { setVacationOnPanel(true); });
    connect(action("notDov"), &QAction::triggered, this, [this] { setVacationOnPanel(false); });
    connect(action("ter"), &QAction::triggered, this, [this] { setRegularDateOnPanel(true); });
    connect(action("notTer"), &QAction::triggered, this, [this] {
        // The pending reminder is stopped before the date leaves the panel, so it cannot pop up
        // for something no longer shown.
        reminderTimer_->stop();
        setRegularDateOnPanel(false);
    });
    connect(action("rokMinus"), &QAction::triggered, this, [this] { stepYear(-1); });
    connect(action("dnes"), &QAction::triggered, this, &MainWindow::RokyDnesniDen);
    connect(action("rokPlus"), &QAction::triggered, this, [this] { stepYear(+1); });
    connect(action("tisk"), &QAction::triggered, this, &MainWindow::Tisk);
    connect(action("setup"), &QAction::triggered, this, &MainWindow::Nastaveni);
    connect(action("info"), &QAction::triggered, this, &MainWindow::showSymbolLegend);
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    // The menu and its menu action share one object name, and the menu is registered in menus_ for
    // menu().
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromUtf8(name));
        menu->menuAction()->setObjectName(QString::fromUtf8(name));
        menus_.insert(menu->objectName(), menu);
        return menu;
    };
    // Every menu item is registered in actions_ by name, so menu names must not collide with
    // toolbar keys or view-key names.
    auto addItem = [&](QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut = {}) {
        auto* item = new QAction(caption, this);
        item->setObjectName(QString::fromUtf8(name));
        item->setShortcut(shortcut);
        menu->addAction(item);
        actions_.insert(item->objectName(), item);
        return item;
    };

    QMenu* files = addMenu("miSoubory", QStringLiteral("&Soubory"));
    connect(addItem(files, "me_NovyUzivatel", QStringLiteral("&Nový uživatel")),
        &QAction::triggered, users_, &UserCommands::NovyUzivatel);
    connect(
        addItem(files, "me_UlozJakoNovy", QStringLiteral("&Ulož jako nový uživatel ...          ")),
        &QAction::triggered, users_, &UserCommands::UlozJakoNovy);
    connect(addItem(files, "me_EditaceJmena", QStringLiteral("&Editace jména uživatele   ")),
        &QAction::triggered, users_, &UserCommands::EditujNazev);
    connect(addItem(files, "me_VymazatJmeno", QStringLiteral("&Odstranit uživatele ze seznamu   ")),
        &QAction::triggered, users_, &UserCommands::Vymazat);
    files->addSeparator();
    QAction* pracovni = addItem(files, "me_Pracovni", QStringLiteral("&Lomvida"), Qt::Key_F2);
    // Starts disabled; updateMenuEnabling sets the real state when the menu opens or after a
    // drawing.
    pracovni->setEnabled(false);
    connect(pracovni, &QAction::triggered, this, [this] { setViewMode(0); });
    QAction* nepretrzity = addItem(
        files, "me_Nepretrzity", QStringLiteral("&Nepřetržitý provoz           "), Qt::Key_F3);
    nepretrzity->setEnabled(false);
    // The menu draws through Start for any shown year; the toolbar keeps the year.
    connect(nepretrzity, &QAction::triggered, this, [this] { setViewMode(1); });
    files->addSeparator();
    connect(addItem(files, "me_Tisk", QStringLiteral("&Tisk")), &QAction::triggered, this,
        &MainWindow::Tisk);
    connect(addItem(files, "me_NahledTisku", QStringLiteral("Náhled tisku...")),
        &QAction::triggered, this, [this] { printing_->preview(); });
    connect(addItem(files, "me_UlozitPdf", QStringLiteral("Uložit jako PDF...")),
        &QAction::triggered, this, [this] { printing_->savePdf(); });
    connect(
        addItem(files, "me_ExportIcs", QStringLiteral("Exportovat do kalendáře (iCalendar)...")),
        &QAction::triggered, this, [this] { exportToIcs(session_, this); });
    connect(addItem(files, "me_PrehledMesice", QStringLiteral("Přehled měsíce všech uživatelů..."),
                Qt::Key_F4),
        &QAction::triggered, this, &MainWindow::showMonthOverview);
    files->addSeparator();
    connect(addItem(files, "me_Konec", QStringLiteral("&Konec")), &QAction::triggered, this,
        &MainWindow::endProgram);

    QMenu* control = addMenu("miOvladani", QStringLiteral("Nastavení &programu"));
    QAction* czech = addItem(control, "meCestina", QStringLiteral("České státní svátky"),
        QKeySequence(Qt::CTRL | Qt::Key_C));
    czech->setEnabled(false);
    connect(czech, &QAction::triggered, this, [this] { setHolidays(true); });
    connect(addItem(control, "meSlovenstina", QStringLiteral("Slovenské státní svátky"),
                QKeySequence(Qt::CTRL | Qt::Key_S)),
        &QAction::triggered, this, [this] { setHolidays(false); });
    control->addSeparator();
    connect(addItem(control, "me_Nastaveni", QStringLiteral("&Nastavení...")), &QAction::triggered,
        this, &MainWindow::Nastaveni);
    connect(addItem(control, "me_KorekceData", QStringLiteral("Korekce systémového &Data   ")),
        &QAction::triggered, this, &MainWindow::KorekceData);
    control->addSeparator();
    connect(addItem(control, "me_info", QStringLiteral("&Informace o použitých symbolech")),
        &QAction::triggered, this, &MainWindow::showSymbolLegend);
    connect(addItem(control, "me_statniSvatky", QStringLiteral("&Přehled státních svátků ČR ")),
        &QAction::triggered, this, [this] { calendar_->showHolidayOverview(true); });
    connect(addItem(control, "me_statniSvatky_SR", QStringLiteral("Přehled &státních svátků SR")),
        &QAction::triggered, this, [this] { calendar_->showHolidayOverview(false); });
    control->addSeparator();
    connect(addItem(control, "me_ZmenySmen", QStringLiteral("Změny směn...")), &QAction::triggered,
        dayChanges_, &DayChangeCommands::showList);
    connect(addItem(control, "me_CasySmen", QStringLiteral("Časy směn...")), &QAction::triggered,
        this, [this] { editShiftTimes(session_, this); });
    connect(addItem(control, "me_CalDav", QStringLiteral("Publikování kalendáře...")),
        &QAction::triggered, this, &MainWindow::showCalDav);
    connect(addItem(control, "me_Pripominky", QStringLiteral("Připomínky...")), &QAction::triggered,
        this, &MainWindow::showReminders);

    QMenu* programs = addMenu("miProgramy", QStringLiteral("Programy"));
    const QString programCaptions[] = { QStringLiteral("Přehled programů autora"),
        QStringLiteral("Programy pro firmy"), QStringLiteral("Programy pro domácnost") };
    // All three items show the same message.
    for (int i = 0; i < 3; ++i) {
        auto* item = new QAction(programCaptions[i], this);
        item->setObjectName(QStringLiteral("miProgramy_%1").arg(i + 1));
        programs->addAction(item);
        actions_.insert(item->objectName(), item);
        connect(item, &QAction::triggered, this, [this] {
            inform(QStringLiteral("Další programy autora najdete na adrese ") + makerWebAddress()
                + QLatin1Char('.'));
        });
    }

    QMenu* help = addMenu("miNapoveda", QStringLiteral("&Nápověda"));
    connect(addItem(help, "meNapoveda", QStringLiteral("&Nápověd"), Qt::Key_F1),
        &QAction::triggered, this, &MainWindow::openHelp);
    connect(addItem(help, "miInfo", QStringLiteral("Informace o použitých symbolech ")),
        &QAction::triggered, this, &MainWindow::showSymbolLegend);
    connect(addItem(help, "miNovinkyProgramu", QStringLiteral("Novinky v programu")),
        &QAction::triggered, this, &MainWindow::showNews);
    connect(addItem(help, "me_Vernadt", QStringLiteral("&O programu Lomvida...    ")),
        &QAction::triggered, this, &MainWindow::showAbout);

    // Enabling as the original menus did it when they were opened.
    connect(files, &QMenu::aboutToShow, this, &MainWindow::updateMenuEnabling);
    connect(control, &QMenu::aboutToShow, this, &MainWindow::updateMenuEnabling);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);

    statusPanels_ = new StatusPanels(bar);
    // Stretch factor 1 lets the panels take the whole status bar width.
    bar->addWidget(statusPanels_, 1);
}

QAction* MainWindow::action(const QString& key) const
{
    return actions_.value(key);
}

QMenu* MainWindow::menu(const QString& name) const
{
    return menus_.value(name);
}

QComboBox* MainWindow::userList() const
{
    return users_->userList();
}

QComboBox* MainWindow::appointmentList() const
{
    return statusPanels_->appointmentList();
}

QString MainWindow::statusPanelText(int panel) const
{
    return statusPanels_->panelText(panel);
}

void MainWindow::runLoadDuties()
{
    // With the news setting on, the panel opens at start with its box already ticked.
    if (session_.settings.Novinky) {
        news_->checkBox()->setChecked(true);
        showNews();
    }
    action("oblibeny")->setEnabled(!session_.settings.Oblibeny.trimmed().isEmpty());
    // The current year is shown at start.
    action("dnes")->setEnabled(session_.ShownYear != session_.CurrentYear);

    const UserRecord& record = session_.store.record;
    // The shift view is restored only when a cycle exists and the stored last mode was non-zero;
    // otherwise mode 0.
    session_.setViewMode(session_.hasShiftCycle() && record.LastViewMode != 0 ? 1 : 0);
    session_.YearCycleStartIndex = record.CycleStartIndex;
    session_.setHolidaySet(record.CzechHolidays != 0);
    // The overviews keep the Easter of the year the program started in.
    session_.computeHolidays();
    // Holidays are computed once here, before the overviews are written from them.
    calendar_->writeHolidayOverviews();
}

// Runs on every activation. Each notice is copied, cleared and only then shown, so the
// reactivation caused by closing its box finds nothing left to show.
void MainWindow::runActivationDuties()
{
    KontrolaOblibeneho();
    emit activated();
    if (!session_.DataFolderNotice.isEmpty()) {
        // Cleared first: closing the box activates the window again.
        const QString notice = session_.DataFolderNotice;
        session_.DataFolderNotice.clear();
        inform(notice);
    }
    if (!session_.DatabaseNotice.isEmpty()) {
        // Cleared first: closing the box activates the window again.
        const QString notice = session_.DatabaseNotice;
        session_.DatabaseNotice.clear();
        session_.platform.dialogs.message(this, notice, MessageIcon::Exclamation);
    }
    if (!calendarFileNotice_.isEmpty()) {
        // Cleared first: closing the box activates the window again.
        const QString notice = calendarFileNotice_;
        calendarFileNotice_.clear();
        session_.platform.dialogs.message(this, notice, MessageIcon::Exclamation);
    }
    if (!session_.SettingsNotice.isEmpty()) {
        // Cleared first: closing the box activates the window again.
        const QString notice = session_.SettingsNotice;
        session_.SettingsNotice.clear();
        session_.platform.dialogs.message(this, notice, MessageIcon::Exclamation);
    }
    if (session_.MigrationDone) {
        // Cleared first: closing the box activates the window again.
        session_.MigrationDone = false;
        inform(QStringLiteral("Pozor, program provedl automatický převod dat z verze 2.0.2 do "
                              "verze 2.0.3.")
            + QLatin1Char('\n')
            + QStringLiteral("Zkontrolujte prosím nastavení parametrů hlavně u nepřetržitého "
                             "provozu. "));
        const QString failures = session_.conversionFailureMessage();
        // Failures are read into the message before they are cleared, so they are reported once.
        session_.FailedConversions.clear();
        if (!failures.isEmpty())
            session_.platform.dialogs.message(this, failures, MessageIcon::Exclamation);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The base class still sees every event; this only adds the repositioning.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        && watched == toolbar_)
        placeToolbarWidgets();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::placeToolbarWidgets()
{
    QComboBox* list = userList();
    const int height = toolbar_->height();
    // The user list sits 4 px from the toolbar's right edge and is centred vertically.
    list->move(toolbar_->width() - list->width() - 4, (height - list->height()) / 2);
    int buttonsEnd = 0;
    if (QWidget* last = toolbar_->widgetForAction(action("info")))
        buttonsEnd = last->geometry().right() + 1;
    // After the buttons; never over the user list.
    const int stripX = std::min(buttonsEnd + 8, list->x() - 6 - legend_->width());
    legend_->move(stripX, (height - legend_->height()) / 2);
}

bool MainWindow::event(QEvent* event)
{
    // The base class handles the event first; activation duties and the data check then run after
    // the window is active.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        runActivationDuties();
        checkOutsideChanges();
    }
    return handled;
}

void MainWindow::buildViewKeys()
{
    // Each key action is added to the window with WindowShortcut context, so it works without a
    // menu entry and is listed in actions_ like the others.
    auto add = [this](const char* name, QList<QKeySequence> keys, auto slot) {
        auto* key = new QAction(this);
        key->setObjectName(QString::fromUtf8(name));
        key->setShortcuts(keys);
        key->setShortcutContext(Qt::WindowShortcut);
        addAction(key);
        actions_.insert(key->objectName(), key);
        connect(key, &QAction::triggered, this, slot);
    };
    // Three sequences cover keyboard layouts where plus is typed with or without Shift.
    add("zoomIn",
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal) },
        [this] { viewport_->zoomIn(); });
    add("zoomOut", { QKeySequence(Qt::CTRL | Qt::Key_Minus) }, [this] { viewport_->zoomOut(); });
    add("zoomReset", { QKeySequence(Qt::CTRL | Qt::Key_0) }, [this] { viewport_->setZoom(100); });
    // Ctrl+Q ends the program as "&Konec" does, and only while it could be chosen.
    add("konecKey", { QKeySequence(Qt::CTRL | Qt::Key_Q) }, [this] {
        // The menu bar is disabled while the day panel is open, so Ctrl+Q waits for the panel as
        // the menu does.
        if (menuBar()->isEnabled() && action("me_Konec")->isEnabled())
            action("me_Konec")->trigger();
    });
}

// Size, maximised state and zoom, kept in a section of our own.
void MainWindow::restoreWindowSize()
{
    const SettingsStore& store = session_.platform.settings;
    const std::optional<qint64> width = ProgramSettings::readNumber(store, u"SirkaOkna");
    const std::optional<qint64> height = ProgramSettings::readNumber(store, u"VyskaOkna");
    // A stored size is applied only when both values exist and neither is below the minimum;
    // otherwise the design size stays.
    if (width && height && *width >= minimumWidth() && *height >= minimumHeight())
        resize(int(*width), int(*height));
    if (const std::optional<qint64> zoom = ProgramSettings::readNumber(store, u"Zvetseni"))
        viewport_->setZoom(int(*zoom));
    // A missing flag counts as not maximised.
    if (ProgramSettings::readFlag(store, u"Maximalizovano").value_or(false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::storeWindowSize()
{
    SettingsStore& store = session_.platform.settings;
    // When maximised or full screen, the normal geometry is stored, so the next start restores the
    // unmaximised size and the flag maximises it again.
    const QSize size = (isMaximized() || isFullScreen()) ? normalGeometry().size() : this->size();
    if (size.isValid()) {
        ProgramSettings::writeNumber(store, u"SirkaOkna", size.width());
        ProgramSettings::writeNumber(store, u"VyskaOkna", size.height());
    }
    ProgramSettings::writeBool(store, u"Maximalizovano", isMaximized());
    ProgramSettings::writeNumber(store, u"Zvetseni", viewport_->zoom());
}

void MainWindow::placeNews()
{
    // Its top 430 twips below the window's top, across the calendar.
    news_->move(std::max(0, (width() - news_->width()) / 2),
        menuBar()->sizeHint().height() + twipsToPixelsRounded(430));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // news_ is created partway through the constructor; this check covers resize events that
    // arrive before that.
    if (news_)
        placeNews();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc that no calendar panel took closes the news panel.
    if (event->key() == Qt::Key_Escape && news_ && news_->isVisible()) {
        news_->hide();
        calendar_->gridWidget()->setFocus(Qt::OtherFocusReason);
        // Returning here consumes the key so the base class never sees it.
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Running in the background: the window goes, the program and its reminders stay.
    if (!quitting_ && !shutDownDone_ && session_.settings.BehNaPozadi && backgroundTray_
        && backgroundTray_->isVisible()) {
        event->ignore();
        hide();
        return;
    }
    // The unload handler never cancels.
    if (!shutDownDone_) {
        shutDownDone_ = true;
        storeWindowSize();
        dayTimer_->stop();
        reminderTimer_->stop();
        session_.shutDown(userList()->currentIndex(), userList()->count());
        emit closedForGood();
    }
    event->accept();
}

void MainWindow::endProgram()
{
    // The flag makes closeEvent shut down for good instead of hiding to the tray.
    quitting_ = true;
    session_.saveViewChoiceIfChanged();
    close();
}

void MainWindow::showReminders()
{
    // Nothing happens without a shown user, and remindersChanged is emitted only when the dialog
    // is accepted.
    if (session_.userKey().isEmpty())
        return;
    ReminderWindow window(session_, this);
    if (window.exec() == QDialog::Accepted)
        emit remindersChanged();
}

void MainWindow::showMonthOverview()
{
    // The overview is created once and reused; on later opens it reloads.
    if (!overview_) {
        overview_ = new MonthOverviewWindow(session_, this);
        connect(overview_, &MonthOverviewWindow::dayChosen, this, &MainWindow::showUserDay);
    } else {
        overview_->reload();
    }
    overview_->show();
    overview_->raise();
    overview_->activateWindow();
}

void MainWindow::showUserDay(const QString& userKey, QDate date)
{
    if (calendar_->dayPanelOpen())
        calendar_->closeDayPanel();
    QComboBox* list = userList();
    int position = -1;
    // The user's position is the first stored file whose file name equals userKey.
    for (int p = 0; p < session_.store.UserNames.size() && position < 0; ++p)
        if (QFileInfo(session_.store.filePathAt(p)).fileName() == userKey)
            position = p;
    // An unknown user, a position beyond the list or an invalid date returns silently, after any
    // open day panel has already been closed.
    if (position < 0 || position >= list->count() || !date.isValid())
        return;
    if (list->currentIndex() != position)
        list->setCurrentIndex(position);
    // yearRedraw runs only when the year differs and the session accepts the new year.
    if (session_.shownYear() != date.year() && session_.showYear(date.year()))
        yearRedraw();
    raise();
    activateWindow();
    // The window is raised before the panel opens at the cell the grid gives for the date.
    calendar_->openDayPanel(cellOfDate(calendar_->grid(), date));
}

void MainWindow::showUser(bool switched)
{
    // The overview marks the shown user and shows that user's choice of rows.
    if (overview_ && overview_->isVisible())
        overview_->reload();
    if (calDav_ && calDav_->isVisible())
        calDav_->showUser();
    // Disabling dnes and repainting first makes the toolbar change visible before the slower
    // redraw in Start.
    if (switched) {
        action("dnes")->setEnabled(false);
        repaint();
    }
    Start();
}

void MainWindow::Start()
{
    DrawResult result;
    {
        // The wait cursor is dropped before applyDrawResult, so messages from applying the result
        // show the normal pointer.
        WaitCursor wait;
        calendar_->setSlovakLabelVisible(!session_.CzechHolidaysShown);
        // In the shift view the cycle start is reset from the stored record on each Start;
        // yearRedraw skips this.
        if (session_.ViewMode != 0 && session_.hasShiftCycle())
            session_.YearCycleStartIndex = session_.store.record.CycleStartIndex;
        result = drawShownView();
    }
    applyDrawResult(result);
}

DrawResult MainWindow::drawShownView()
{
    // View mode 0 draws the working calendar. A non-zero mode draws the shift calendar when a
    // cycle exists, and otherwise tells the user, resets the mode to 0 and draws the working
    // calendar.
    if (session_.ViewMode != 0 && session_.hasShiftCycle())
        return calendar_->NahrejNepretrzity();
    // A shift calendar without a cycle falls back to the working week, wherever it is asked for.
    if (session_.ViewMode != 0) {
        inform(noCycleMessage);
        session_.setViewMode(0);
    }
    return calendar_->NahrejKalendar();
}

void MainWindow::redrawShownView()
{
    // Unlike Start, this has no wait cursor and neither updates the holiday label nor resets the
    // cycle start.
    applyDrawResult(drawShownView());
}

void MainWindow::applyDrawResult(const DrawResult& result)
{
    setWindowTitle(result.caption);
    statusPanels_->showFigures(result.status);

    action("prac")->setEnabled(result.pracEnabled);
    // Kept so setUserActionsEnabled can recombine it: nep is enabled only when both the drawing
    // and the user state allow it.
    nepFromDrawing_ = result.nepEnabled;
    action("nep")->setEnabled(result.nepEnabled && userActionsEnabled_);
    // Without vacation buttons in the result, dov and notDov keep their earlier state.
    if (result.vacationButtons) {
        action("dov")->setEnabled(result.vacationButtons->dovEnabled);
        action("notDov")->setEnabled(result.vacationButtons->notDovEnabled);
    }

    const AppointmentDisplay& appointments = result.appointments;
    statusPanels_->showAppointments(appointments);
    action("ter")->setEnabled(appointments.terEnabled);
    action("notTer")->setEnabled(appointments.notTerEnabled);

    // Both calendars end their legend set-up by showing the strip.
    legend_->setLegend(result.legend);
    legend_->show();
    placeToolbarWidgets();

    const int year = session_.shownYear();
    // The year step buttons are disabled at MinYear and MaxYear, and the grid's year keys depend
    // on this.
    action("rokMinus")->setEnabled(year > MinYear);
    action("rokPlus")->setEnabled(year < MaxYear);
    updateMenuEnabling();
    dayChanges_->refresh();

    // A due reminder saves the new last reminder date for the current mode, index 0 or 1, before
    // the 5 s reminder timer starts.
    if (appointments.armReminder) {
        const int mode = session_.ViewMode != 0 ? 1 : 0;
        session_.store.record.LastReminderDates[mode].set(appointments.newLastReminder);
        session_.saveUser();
        reminderTimer_->start();
    }
}

void MainWindow::updateMenuEnabling()
{
    const bool haveUsers = session_.store.UserCount != 0;
    action("me_Pracovni")->setEnabled(session_.ViewMode != 0);
    action("me_Nepretrzity")->setEnabled(session_.ViewMode == 0 && haveUsers);
    for (const char* name : { "me_EditaceJmena", "me_VymazatJmeno", "me_UlozJakoNovy",
             "me_ExportIcs", "me_PrehledMesice" })
        action(QString::fromUtf8(name))->setEnabled(haveUsers);
    // Exactly one of the two holiday items is enabled: the one for the set not shown.
    action("meSlovenstina")->setEnabled(session_.CzechHolidaysShown);
    action("meCestina")->setEnabled(!session_.CzechHolidaysShown);
    action("me_Nastaveni")->setEnabled(haveUsers);
    action("me_ZmenySmen")->setEnabled(haveUsers);
    action("me_CasySmen")->setEnabled(haveUsers);
    action("me_CalDav")->setEnabled(haveUsers);
    action("me_Pripominky")->setEnabled(haveUsers);
}

void MainWindow::setUserActionsEnabled(bool enabled)
{
    // Passing true does not re-enable the two menu items; updateMenuEnabling does that when the
    // menu opens.
    userActionsEnabled_ = enabled;
    for (const char* key : { "del", "setup", "edit" })
        action(QString::fromUtf8(key))->setEnabled(enabled);
    action("nep")->setEnabled(enabled && nepFromDrawing_);
    if (!enabled) {
        action("me_EditaceJmena")->setEnabled(false);
        action("me_VymazatJmeno")->setEnabled(false);
    }
}

void MainWindow::setControlsEnabled(bool enabled)
{
    // While the day panel is open, the rest of the frame waits.
    toolbar_->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void MainWindow::setViewMode(int mode)
{
    session_.setViewMode(mode);
    Start();
}

void MainWindow::setVacationOnPanel(bool show)
{
    // The panel flag is stored per mode as -1 for shown and 0 for hidden, then redrawn.
    session_.store.record.ShowVacationOnPanel[session_.ViewMode != 0 ? 1 : 0] = show ? -1 : 0;
    Start();
}

void MainWindow::setRegularDateOnPanel(bool show)
{
    session_.store.record.ShowRegularDate[session_.ViewMode != 0 ? 1 : 0] = show ? -1 : 0;
    Start();
}

void MainWindow::setHolidays(bool czech)
{
    // The change is worked out before the set is applied, so the calendar watch is told only about
    // an actual switch.
    const bool changed = session_.CzechHolidaysShown != czech;
    session_.setHolidaySet(czech);
    Start();
    if (changed)
        session_.calendarWatch.notify(session_.userKey());
}

void MainWindow::showSymbolLegend()
{
    // The current user count is handed over before the symbol legend is shown.
    calendar_->setUserCount(userList()->count());
    calendar_->showSymbolLegend();
}

void MainWindow::showReminder()
{
    // The timer is stopped so a direct call cannot leave it running; the text comes from the
    // current appointment list item.
    reminderTimer_->stop();
    inform(reminderText(appointmentList()->currentText()));
}

void MainWindow::checkOutsideChanges()
{
    // Not under an open panel or dialog that works on what is shown: the next look.
    if (calendar_->dayPanelOpen() || QApplication::activeModalWidget() || shutDownDone_)
        return;
    const qint64 version = session_.database.dataVersion();
    const bool databaseChanged = version != dataVersion_;
    // The new version becomes the baseline before the file check, so one database change triggers
    // one redraw.
    dataVersion_ = version;
    const UserStore::FileState file = session_.reloadIfChangedElsewhere();
    // A vanished user file is reported and the list re-read, with no redraw here.
    if (file == UserStore::FileState::Vanished) {
        inform(session_.fileChangedMessage(file));
        users_->readListAgain();
        return;
    }
    // Neither change means no redraw.
    if (!databaseChanged && file == UserStore::FileState::Unchanged)
        return;
    Start();
    if (overview_ && overview_->isVisible())
        overview_->reload();
    // Reminder settings or day changes may have moved what is due.
    if (databaseChanged)
        emit remindersChanged();
}

void MainWindow::dayChangeTick()
{
    const QDate today = session_.today();
    // The redraw runs only when the session's date changes, normally once after midnight.
    if (today == session_.LastSeenDate)
        return;
    session_.LastSeenDate = today;
    Start();
}

void MainWindow::stepYear(int delta)
{
    // If the session refuses the step, nothing is redrawn.
    if (!session_.stepYear(delta))
        return;
    if (delta > 0)
        RokyPlusJeden();
    else
        RokyMinusJeden();
}

void MainWindow::RokyPlusJeden()
{
    yearRedraw();
}

void MainWindow::RokyMinusJeden()
{
    yearRedraw();
}

void MainWindow::yearRedraw()
{
    DrawResult result;
    {
        WaitCursor wait;
        const int year = session_.shownYear();
        // dnes is enabled whenever the shown year differs from today's year.
        action("dnes")->setEnabled(year != session_.today().year());
        // Outside 1900 to 2099 the Easter message is shown, but the year is still drawn.
        if (year < 1900 || year > 2099)
            inform(outsideEasterYearsMessage(session_.holidayRules().byLaw));
        result = drawShownView();
    }
    applyDrawResult(result);
}

void MainWindow::RokyDnesniDen()
{
    {
        WaitCursor wait;
        // dnes is disabled and repainted before the session moves back to today. Start then takes
        // its own wait cursor once this one is gone.
        action("dnes")->setEnabled(false);
        repaint();
        session_.backToToday();
    }
    Start();
}

void MainWindow::PosunRokuNepretrzite()
{
    // Without a cycle the mode falls back to 0 with no redraw.
    if (!session_.hasShiftCycle()) {
        inform(noCycleMessage);
        session_.setViewMode(0);
        return;
    }
    session_.setViewMode(1);
    yearRedraw();
}

void MainWindow::KontrolaOblibeneho()
{
    // This only ever disables the favourite button; enabling is done at load and after the
    // settings change.
    if (!session_.KontrolaOblibeneho())
        action("oblibeny")->setEnabled(false);
}

void MainWindow::KorekceData()
{
    if (correctSystemDate(session_, this))
        redrawShownView();
}

void MainWindow::Nastaveni()
{
    // With no settings window function set, only the "being prepared" message appears.
    if (!settingsWindow_) {
        notReadyYet();
        return;
    }
    const bool redraw = settingsWindow_(session_, this);
    if (redraw) {
        // The shift view is dropped if the settings left no cycle, so Start does not show the
        // no-cycle message.
        if (session_.ViewMode == 1 && !session_.hasShiftCycle())
            session_.setViewMode(0);
        Start();
        // Appointments, vacation or the cycle may have changed what is reminded of.
        emit remindersChanged();
    }
}

void MainWindow::showCalDav()
{
    if (session_.userKey().isEmpty())
        return;
    // The window is created once; on later opens it is refreshed for the shown user.
    if (!calDav_)
        calDav_ = new CalDavWindow(session_, *publishing_, this);
    else
        calDav_->showUser();
    calDav_->show();
    calDav_->raise();
    calDav_->activateWindow();
}

void MainWindow::publishSoon(const QString& userKey)
{
    publishing_->publishSoon(userKey);
}

void MainWindow::Tisk()
{
    printing_->Tisk();
}

void MainWindow::showNews()
{
    news_->show();
    news_->raise();
}

void MainWindow::openHelp()
{
    showHelp(this);
}

void MainWindow::showAbout()
{
    AboutDialog about(session_.platform.desktop, this);
    about.exec();
}

void MainWindow::inform(const QString& text)
{
    // The normal pointer while the user reads a message.
    int waits = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++waits;
    }
    session_.platform.dialogs.message(this, text, MessageIcon::Information);
    while (waits-- > 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::notReadyYet()
{
    inform(QStringLiteral("Tato funkce se připravuje."));
}
