#pragma once

#include "core/Session.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>

#include <functional>

class CalDavPublishing;
class CalDavWindow;
class CalendarArea;
class CalendarViewport;
class DayChangeCommands;
class CalendarPrinting;
class KeptCalendarFile;
class LegendStrip;
class MonthOverviewWindow;
class NewsPanel;
class QComboBox;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class Session;
class StatusPanels;
class UserCommands;
struct DrawResult;

// Form2: the frame around the calendars — toolbar, menus, status bar — routing their
// commands to the session, the calendar area, the user commands and the status panels.
// Its constructor runs the load duties; activation duties run on every activation;
// closing runs the unload handler.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The settings window comes from another library: true when it was closed with OK
    // after a change. Without it a short note is shown.
    using SettingsWindow = std::function<bool(Session&, QWidget* parent)>;

    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setSettingsWindow(SettingsWindow window) { settingsWindow_ = std::move(window); }

    // Redraws the shown calendar.
    void Start();

    // Year navigation.
    void RokyPlusJeden();
    void RokyMinusJeden();
    void RokyDnesniDen();
    void PosunRokuNepretrzite();

    void KontrolaOblibeneho();
    void KorekceData();
    void Nastaveni();
    void Tisk();
    void showNews();
    void openHelp();
    void showAbout();
    // FormPrehled: a month of all users (read again at every opening).
    void showMonthOverview();
    MonthOverviewWindow* monthOverview() const { return overview_; }
    // FormPripominky for the shown user; remindersChanged after its OK.
    void showReminders();
    // The tray icon that keeps the program running when the window is closed (while
    // "BehNaPozadi" is on and the icon is shown).
    void setBackgroundTray(QSystemTrayIcon* icon) { backgroundTray_ = icon; }
    // FormCalDav: publishing the shown user's calendar to a CalDAV server.
    void showCalDav();
    CalDavWindow* calDavWindow() const { return calDav_; }
    CalDavPublishing* publishing() const { return publishing_; }
    // After a change of a user's data: publishes it in the background when the user
    // publishes automatically.
    void publishSoon(const QString& userKey);
    // The user of a file ("Jan.da3") on date: the calendar of date's year with the day panel.
    void showUserDay(const QString& userKey, QDate date);

    QAction* action(const QString& key) const; // toolbar keys and menu item names
    QMenu* menu(const QString& name) const;
    UserCommands* users() const { return users_; }
    QComboBox* userList() const;
    QComboBox* appointmentList() const;
    CalendarArea* calendarArea() const { return calendar_; }
    CalendarPrinting* printing() const { return printing_; }
    DayChangeCommands* dayChanges() const { return dayChanges_; }
    // The users' kept-current calendar files, written after each change of a calendar.
    KeptCalendarFile* keptCalendarFile() const { return keptFile_; }
    LegendStrip* legendStrip() const { return legend_; }
    NewsPanel* newsPanel() const { return news_; }
    QTimer* dayTimer() const { return dayTimer_; }
    QTimer* reminderTimer() const { return reminderTimer_; }
    // Looks for what other programs wrote meanwhile (the database, the shown user's file)
    // and shows it; runs on its timer and at every activation.
    void checkOutsideChanges();
    QTimer* outsideChangesTimer() const { return outsideTimer_; }
    QString statusPanelText(int panel) const; // 1..10
    CalendarViewport* viewport() const { return viewport_; }

    static constexpr int MinYear = Session::MinYear;
    static constexpr int MaxYear = Session::MaxYear;

signals:
    // Every activation, after the favourite check: the splash closes on it.
    void activated();
    // FormPripominky or the settings window was closed with OK: the reminders are planned
    // again.
    void remindersChanged();
    // The window closed for good (the shut-down ran), not just into the tray.
    void closedForGood();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolbar();
    void placeToolbarWidgets();
    void buildMenus();
    void buildStatusBar();
    void buildViewKeys();
    void restoreWindowSize();
    void storeWindowSize();
    void placeNews();
    void runLoadDuties();
    void runActivationDuties();

    void showUser(bool switched);
    void applyDrawResult(const DrawResult& result);
    DrawResult drawShownView();
    void redrawShownView();
    void yearRedraw();
    void stepYear(int delta);
    void updateMenuEnabling();
    void setUserActionsEnabled(bool enabled);
    void setControlsEnabled(bool enabled);

    void setViewMode(int mode);
    void setVacationOnPanel(bool show);
    void setRegularDateOnPanel(bool show);
    void setHolidays(bool czech);
    void showSymbolLegend();
    void showReminder();
    void dayChangeTick();
    void endProgram();

    void inform(const QString& text);
    void notReadyYet();

    Session& session_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QToolBar* toolbar_ = nullptr;
    UserCommands* users_ = nullptr; // the user list and its commands
    StatusPanels* statusPanels_ = nullptr; // with the appointment list
    LegendStrip* legend_ = nullptr; // Picture3
    CalendarArea* calendar_ = nullptr; // Picture1
    CalendarViewport* viewport_ = nullptr;
    NewsPanel* news_ = nullptr;
    QTimer* dayTimer_ = nullptr; // Timer1
    QTimer* reminderTimer_ = nullptr; // Timer5
    QTimer* outsideTimer_ = nullptr;
    qint64 dataVersion_ = -1; // the database as last shown

    SettingsWindow settingsWindow_;
    CalendarPrinting* printing_ = nullptr;
    DayChangeCommands* dayChanges_ = nullptr; // day context menu, change dialog, list
    MonthOverviewWindow* overview_ = nullptr; // FormPrehled, made at first use
    KeptCalendarFile* keptFile_ = nullptr;
    QString calendarFileNotice_; // a failure before the window was shown, told at activation
    CalDavPublishing* publishing_ = nullptr;
    CalDavWindow* calDav_ = nullptr; // FormCalDav, made at first use

    bool userActionsEnabled_ = true; // false once the last user is deleted
    bool nepFromDrawing_ = true; // "nep" as the last drawing left it
    bool shutDownDone_ = false;
    bool quitting_ = false; // "&Konec" or the tray's Konec: close even with the tray
    QSystemTrayIcon* backgroundTray_ = nullptr;
};
