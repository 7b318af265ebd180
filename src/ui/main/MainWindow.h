#pragma once

#include "core/Session.h"
#include "ui/main/NameDialog.h"

#include <QHash>
#include <QMainWindow>

#include <functional>

class CalendarArea;
class CalendarViewport;
class CalendarPrinting;
class LegendStrip;
class NewsPanel;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class Session;
struct DrawResult;

// Form2: the frame around the calendars. Its constructor runs the load duties;
// activation duties run on every activation; closing runs the unload handler.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Windows that come from other libraries: the settings window (true when it was
    // closed with OK after a change) and printing. Without them a short note is shown.
    using SettingsWindow = std::function<bool(Session&, QWidget* parent)>;

    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setSettingsWindow(SettingsWindow window) { settingsWindow_ = std::move(window); }

    // Clears Combo2 and adds UserNames(1..UserCount) in order; selects nothing.
    void FillUserList();
    // Selects a list position (runs the user switch); a negative one selects nothing.
    // Without saveOnLeave the user being left is not saved (it was just deleted).
    void selectPosition(int position, bool saveOnLeave = true);

    // Redraws the shown calendar.
    void Start();

    // Year navigation.
    void RokyPlusJeden();
    void RokyMinusJeden();
    void RokyDnesniDen();
    void PosunRokuNepretrzite();

    void Oblibeny();
    void KontrolaOblibeneho();

    // User dialogs.
    void NovyUzivatel();
    void UlozJakoNovy();
    void EditujNazev();
    void Vymazat();

    void KorekceData();
    void Nastaveni();
    void Tisk();
    void showNews();
    void openHelp();
    void showAbout();

    QAction* action(const QString& key) const; // toolbar keys and menu item names
    QMenu* menu(const QString& name) const;
    QComboBox* userList() const { return combo2_; }
    QComboBox* appointmentList() const { return combo1_; }
    CalendarArea* calendarArea() const { return picture1_; }
    CalendarPrinting* printing() const { return printing_; }
    LegendStrip* legendStrip() const { return picture3_; }
    NewsPanel* newsPanel() const { return news_; }
    QTimer* dayTimer() const { return timer1_; }
    QTimer* reminderTimer() const { return timer5_; }
    QString statusPanelText(int panel) const; // 1..10
    CalendarViewport* viewport() const { return viewport_; }

    // Where the window's size and the calendar's zoom are kept.
    static constexpr const char* WidthKey = "Lomvida/SirkaOkna";
    static constexpr const char* HeightKey = "Lomvida/VyskaOkna";
    static constexpr const char* MaximizedKey = "Lomvida/Maximalizovano";
    static constexpr const char* ZoomKey = "Lomvida/Zvetseni";

    static constexpr int MinYear = Session::MinYear;
    static constexpr int MaxYear = Session::MaxYear;

signals:
    // Every activation, after the favourite check: the splash closes on it.
    void activated();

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

    void userSwitch(int index, bool saveOnLeave = true);
    // continuous: the drawing was of the continuous-operation calendar.
    void applyDrawResult(const DrawResult& result);
    DrawResult drawShownView();
    void redrawShownView();
    void yearRedraw();
    void stepYear(int delta);
    void updateMenuEnabling();
    void setUserActionsEnabled(bool enabled);
    void setControlsEnabled(bool enabled);

    void openNameDialog(NameDialog::Mode mode);
    bool createUser(const QString& name, bool copy);
    bool renameUser(const QString& oldName, const QString& newName);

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
    QComboBox* combo2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    LegendStrip* picture3_ = nullptr;
    CalendarArea* picture1_ = nullptr;
    CalendarViewport* viewport_ = nullptr;
    NewsPanel* news_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer5_ = nullptr;
    QList<QLabel*> panels_; // status bar panels 1..10 at 0..9

    SettingsWindow settingsWindow_;
    CalendarPrinting* printing_ = nullptr;

    bool userActionsEnabled_ = true; // false once the last user is deleted
    bool nepFromDrawing_ = true; // "nep" as the last drawing left it
    bool shutDownDone_ = false;
};
