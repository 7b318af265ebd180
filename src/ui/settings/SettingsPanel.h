#pragma once

#include "ui/common/CoverPanel.h"

#include <functional>

class ControlLock;
class Dialogs;
class Session;
class SettingsWindowModel;

// What the settings window lends to its panels and to the editor windows it opens:
// the session, the window's model with its working copies, the switch of its own
// controls (Tlacitka), the window itself and the area a panel covers.
struct SettingsHost {
    Session& session;
    SettingsWindowModel& model;
    ControlLock& lock;
    QWidget* window;
    QRect coverArea;
    Dialogs& dialogs() const;
};

// A panel of the settings window. It is made when the window opens (so it can fill
// itself from the record then), parked out of sight, and shown over the tab area by
// openFor(); closePanel() (Tlacitka(1)) puts it back. While it is open the window's OK,
// Zavřít and tab strip are disabled, and Esc and the close box do nothing.
class SettingsPanel : public CoverPanel {
    Q_OBJECT
public:
    explicit SettingsPanel(SettingsHost& host);

    // The window's button for this panel was clicked. `argument` is the set of an
    // irregular appointment panel (0 or 1), otherwise 0. The default just opens.
    virtual void openFor(int argument);

protected:
    SettingsHost& host() { return host_; }

private:
    SettingsHost& host_;
};

// The panels and editor windows that come from their own classes. The settings window
// calls a factory once when it opens and a runner each time its button is clicked; an
// empty entry leaves its buttons present but without effect: they show nothing and change
// nothing. Where the rules say so, the window marks its settings as changed before it opens
// a panel or runs an editor.
struct SettingsEditors {
    // Panels: "Nastavení termínů..." (both tabs) and "Nastavení nepravidelných termínů".
    std::function<SettingsPanel*(SettingsHost&)> regularAppointments;
    std::function<SettingsPanel*(SettingsHost&)> irregularAppointments;
    // Modal windows run to their end: "Dovolené..." (for session.EditMode) and
    // "Nastavení nepřetržitého provozu".
    std::function<void(SettingsHost&)> vacationEditor;
    std::function<void(SettingsHost&)> shiftCycleEditor;
};

// The editors this program has; the one place a new editor is plugged in.
SettingsEditors lomvidaSettingsEditors();
