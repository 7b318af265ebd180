#pragma once

#include "core/ShiftCycleEditor.h"

#include <QDialog>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Session;

// " Nastavení nepřetržitého provozu": the shift cycle of the current user, day by day,
// with today's cycle day and the shared template. It edits the record in place;
// "&Zavřít" brings back the cycle and colours it was opened with.
class ShiftCycleWindow : public QDialog {
    Q_OBJECT
public:
    // paletteColors: the settings window's working copy of the shift colours.
    ShiftCycleWindow(
        Session& session, std::array<quint32, 6>& paletteColors, QWidget* parent = nullptr);
    ~ShiftCycleWindow() override;

    ShiftCycleEditor& editor() { return *editor_; }

    void accept() override;
    void reject() override;

private:
    void build();
    void refresh();
    void run(void (ShiftCycleEditor::*command)());

    Session& session_;
    std::unique_ptr<ShiftCycleEditor> editor_;
    QTabWidget* tabs_ = nullptr;
    std::array<QCheckBox*, 57> ticks_ {};
    std::array<QWidget*, 57> rows_ {};
    std::array<std::array<QRadioButton*, 6>, 57> options_ {};
    std::array<QRadioButton*, 57> todays_ {};
    QPushButton* ok_ = nullptr;
    QAction* nove_ = nullptr;
    QAction* uloz_ = nullptr;
    QAction* nacti_ = nullptr;
    QAction* vymazat_ = nullptr;
    QAction* stare_ = nullptr;
};
