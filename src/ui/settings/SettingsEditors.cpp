/*
 * Fills the editor table. The two factories make appointment panels for the host. The two runners
 * build a modal window on the stack and exec it, so each run blocks until that window closes.
 */
#include "ui/settings/SettingsPanel.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "ui/settings/AppointmentPanels.h"
#include "ui/settings/ShiftCycleWindow.h"
#include "ui/settings/VacationWindow.h"

SettingsEditors lomvidaSettingsEditors()
{
    SettingsEditors editors;
    editors.regularAppointments
        = [](SettingsHost& host) -> SettingsPanel* { return new RegularAppointmentPanel(host); };
    editors.irregularAppointments
        = [](SettingsHost& host) -> SettingsPanel* { return new IrregularAppointmentPanel(host); };
    editors.vacationEditor = [](SettingsHost& host) {
        VacationWindow(host.session, host.session.EditMode, host.window).exec();
    };
    editors.shiftCycleEditor = [](SettingsHost& host) {
        // The cycle editor gets the window's working PaletteColors, not the record's.
        ShiftCycleWindow(host.session, host.model.PaletteColors, host.window).exec();
    };
    return editors;
}
