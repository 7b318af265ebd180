#pragma once

#include "ui/settings/SettingsPanel.h"

#include <QDialog>
#include <memory>

class ControlLock;
class PalettePanel;
class QLabel;
class QPushButton;
class Session;
class SettingsTab;
class SettingsWindowModel;
class ShiftHoursPanel;
class TwoRowTabs;
class WorkingWeekHoursPanel;

// Form4, " Nastavení programu Lomvida ": every option of the program in seven tabs,
// panels that cover the tab area, and the commit on OK. Its rules live in
// SettingsWindowModel; this class lays out and routes.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(Session& session, const SettingsEditors& editors, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // What the main window's "&Nastavení..." runs: EditMode from ViewMode, the window
    // modal until it closes; true when the calendar must be drawn again.
    static bool run(Session& session, QWidget* parent,
        const SettingsEditors& editors = lomvidaSettingsEditors());

    SettingsWindowModel& model() { return *model_; }
    ControlLock& lock() { return *lock_; }
    TwoRowTabs* tabs() const { return tabs_; }
    PalettePanel* palettePanel() const { return palette_; }
    WorkingWeekHoursPanel* workingWeekHoursPanel() const { return workingHours_; }
    ShiftHoursPanel* shiftHoursPanel() const { return shiftHours_; }
    SettingsPanel* regularPanel() const { return regular_; }
    SettingsPanel* irregularPanel() const { return irregular_; }

    // The client size of the design, 9750 x 6945 twips.
    static QSize designSize();

public slots:
    void reject() override; // Zavřít, Esc, the close box

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tabChanged(int index);
    void confirm();
    void openPanel(SettingsPanel* panel, int kind, int argument = 0);
    void runEditor(const std::function<void(SettingsHost&)>& editor, int kind);

    Session& session_;
    SettingsEditors editors_;
    std::unique_ptr<SettingsWindowModel> model_;
    ControlLock* lock_;
    std::unique_ptr<SettingsHost> host_;
    QLabel* label9_ = nullptr;
    TwoRowTabs* tabs_ = nullptr;
    QList<SettingsTab*> pages_;
    QPushButton* ok_ = nullptr;
    QPushButton* close_ = nullptr;
    WorkingWeekHoursPanel* workingHours_ = nullptr;
    ShiftHoursPanel* shiftHours_ = nullptr;
    PalettePanel* palette_ = nullptr;
    SettingsPanel* regular_ = nullptr;
    SettingsPanel* irregular_ = nullptr;
};
