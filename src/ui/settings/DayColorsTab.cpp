/*
 * Builds six rows, each a colour swatch with a button that picks its colour, plus a button that
 * restores the default palette. Every choice and the reset go to the window model. The model's
 * dayColorsChanged signal then recolours all six swatches, so the swatches always show the model's
 * colours, not the button's last pick.
 */
#include "ui/settings/DayColorsTab.h"

#include "core/SettingsWindowModel.h"
#include "ui/common/ColorSwatch.h"
#include "ui/settings/Place.h"
#include "ui/settings/SettingsPanel.h"

#include <QPushButton>

DayColorsTab::DayColorsTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    SettingsWindowModel& model = host.model;
    helpLabel(this, QStringLiteral("Label6"), QRect(20, 10, 594, 52),
        settingsHelpText(QStringLiteral("Label6"), 0));

    // Slot 0 is empty so the captions line up with the 1-based rows and the model's colour
    // indices.
    static const char* const captions[7] = { nullptr, "Sobota", "Neděle", "Státní svátky",
        "Aktuální týden", "Dovolená", "Pravidelný termín" };
    for (int i = 1; i <= 6; ++i) {
        // Rows are 36 apart, so row 6 sits at y = 250, above the reset button at 290.
        const int y = 70 + (i - 1) * 36;
        ColorSwatch* swatch = placed<ColorSwatch>(this, QStringLiteral("Label4_%1").arg(i),
            QRect(110, y, 210, 28), QString::fromUtf8(captions[i]));
        swatches_[size_t(i)] = swatch;
        ColorButton* button = placed<ColorButton>(this, QStringLiteral("ComDny_%1").arg(i),
            QRect(336, y, 170, 28), host.dialogs(), QStringLiteral("Nastavit barvu"), swatch);
        button->setLock(&host.lock);
        // Cancelled or black: nothing changes.
        connect(button, &ColorButton::colorChosen, this,
            [&model, i](quint32 color) { model.setDayColor(i, color); });
    }
    QPushButton* reset = placed<QPushButton>(this, QStringLiteral("ComPuvodniDny"),
        QRect(336, 290, 260, 28), QStringLiteral("Původní barevná paleta"));
    connect(reset, &QPushButton::clicked, this, [&model] { model.restoreDayColors(); });
    // Changes from a picked colour and from the reset both come back here.
    connect(&model, &SettingsWindowModel::dayColorsChanged, this, &DayColorsTab::paint);
    paint();
}

// Reads all six colours from the model again.
void DayColorsTab::paint()
{
    for (int i = 1; i <= 6; ++i)
        swatches_[size_t(i)]->setColor(host().model.dayColor(i));
}
