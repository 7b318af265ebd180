#pragma once

#include "ui/settings/SettingsTab.h"

#include <array>

class ColorSwatch;

// " Barvy dnů ": the six day colours, edited in the window's working copy.
class DayColorsTab : public SettingsTab {
    Q_OBJECT
public:
    DayColorsTab(SettingsHost& host, QWidget* parent = nullptr);

private:
    void paint();
    std::array<ColorSwatch*, 7> swatches_ {}; // 1..6
};
