#pragma once

#include "core/IrregularAppointmentEditor.h"
#include "core/RegularAppointmentEditor.h"
#include "ui/settings/SettingsPanel.h"

#include <array>
#include <memory>

class ColorButton;
class ColorSwatch;
class DayMonthField;
class QCheckBox;
class QLabel;
class QPushButton;
class WeekdayLabel;

// The regular appointment panel: one day a month for the calendar being edited.
// Its check boxes and its OK write the record in memory at once.
class RegularAppointmentPanel : public SettingsPanel {
    Q_OBJECT
public:
    explicit RegularAppointmentPanel(SettingsHost& host);
    ~RegularAppointmentPanel() override;

    RegularAppointmentEditor& editor() { return *editor_; }
    // "Nastavení termínů...": filled anew for the calendar edited at this moment.
    void openFor(int argument) override;

private:
    void refresh();

    std::unique_ptr<RegularAppointmentEditor> editor_;
    std::array<DayMonthField*, 13> fields_ {};
    std::array<QLabel*, 13> hints_ {};
    WeekdayLabel* weekday_ = nullptr;
    QCheckBox* check20_ = nullptr;
    QCheckBox* check21_ = nullptr;
    QPushButton* nove_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The irregular appointment panel: twenty dates, a name and a colour of one of the two
// sets, on the settings window's working copies, which its OK writes into the record.
class IrregularAppointmentPanel : public SettingsPanel {
    Q_OBJECT
public:
    explicit IrregularAppointmentPanel(SettingsHost& host);
    ~IrregularAppointmentPanel() override;

    IrregularAppointmentEditor& editor() { return *editor_; }
    // "Nastavení nepravidelných termínů  [#1]" (0) or "[#2]" (1).
    void openFor(int set) override;

private:
    void refresh();

    std::unique_ptr<IrregularAppointmentEditor> editor_;
    std::array<DayMonthField*, 21> fields_ {};
    std::array<QPushButton*, 21> clears_ {};
    DayMonthField* name_ = nullptr;
    ColorSwatch* swatch_ = nullptr;
    ColorButton* colorButton_ = nullptr;
    WeekdayLabel* weekday_ = nullptr;
    QPushButton* ok_ = nullptr;
};
