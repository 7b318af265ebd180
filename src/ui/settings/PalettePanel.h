#pragma once

#include "ui/settings/SettingsPanel.h"

#include <array>

class ColorSwatch;
class QLineEdit;

// Picture2: the colours and names of the five shift kinds. The colours are the window's
// working copy PaletteColors, the names its name boxes; both reach the record on the
// window's OK.
class PalettePanel : public SettingsPanel {
    Q_OBJECT
public:
    explicit PalettePanel(SettingsHost& host);

    // The panel's size in its design, 9105 x 4845 twips.
    static QSize designSize();

    // The swatches in the record's colours (after the shift cycle editor closed).
    void showRecordColors();

private:
    void paintSwatches();
    void showNames();
    void pick(int kind, quint32 color);

    std::array<ColorSwatch*, 6> label3_ {}; // 1..5
    std::array<QLineEdit*, 6> text5_ {}; // 1..5
};
