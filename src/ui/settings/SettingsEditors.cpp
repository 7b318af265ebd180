#include "ui/settings/SettingsPanel.h"

SettingsEditors lomvidaSettingsEditors()
{
    SettingsEditors editors;
    // Each editor plugs in here, e.g.
    //   editors.vacationEditor = [](SettingsHost& host) { VacationEditor(host).exec(); };
    return editors;
}
