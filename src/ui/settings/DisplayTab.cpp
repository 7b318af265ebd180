/*
 * Builds one check box for each row of a fixed table, 34 pixels apart. Each box starts from the
 * model's state for its control name, and each click is passed to the model under that same name.
 */
#include "ui/settings/DisplayTab.h"

#include "core/SettingsWindowModel.h"
#include "ui/settings/Place.h"
#include "ui/settings/SettingsPanel.h"

#include <QCheckBox>

namespace {
// The control name is both the widget's object name and the key the model uses.
struct Box {
    const char* control;
    const char* caption;
};
// Top to bottom.
const Box boxes[] = {
    { "Check1", " *   Zobrazit fond pracovní doby včetně placených svátků " },
    { "Check2", "Povolit v kalendáři zvýraznění DNEŠNÍHO dne" },
    { "Check13", "Povolit v kalendáři  barevně zvýraznit aktuální týden, měsíc a čtvrtletí" },
    { "Check5", "Povolit v kalendáři zvýraznění dnů DEKÁD" },
    { "Check12", "Počítat dekádu pouze v rámci jednoho měsíce  I. - II. - III." },
    { "Check14", "Počítat dny a hodiny dovolené" },
    { "Check16", "Povolit v kalendáři zobrazit PRAVIDELNÉ termíny nastavené uživatelem" },
    { "Check15", "Povolit v kalendáři zobrazit NEPRAVIDELNÉ termíny nastavené uživatelem" },
    { "CheckSvatkyPodleZakona", "Státní svátky podle zákona platného v zobrazeném roce" },
};
}

DisplayTab::DisplayTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    SettingsWindowModel& model = host.model;
    int y = 16;
    // Nine rows starting at y = 16 put the last box at 16 + 8 × 34 = 288.
    for (const Box& b : boxes) {
        const QString control = QString::fromLatin1(b.control);
        QCheckBox* box
            = placed<QCheckBox>(this, control, QRect(20, y, 600, 24), QString::fromUtf8(b.caption));
        box->setChecked(model.ticked(control));
        // Only clicked is connected, so the initial setChecked does not call the model.
        connect(box, &QCheckBox::clicked, this,
            [&model, control](bool on) { model.clickSwitch(control, on); });
        y += 34;
    }
}
