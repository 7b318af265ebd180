#pragma once

#include "core/VacationEditor.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class DayMonthField;
class Session;
class WeekdayLabel;

// Form9 " Nastavení dovolené ": the vacation periods of this and next year and the
// vacation switches of one calendar. Its OK writes them into the record in memory.
class VacationWindow : public QDialog {
    Q_OBJECT
public:
    // editMode: 0 working-week, 1 continuous-operation.
    VacationWindow(Session& session, int editMode, QWidget* parent = nullptr);
    ~VacationWindow() override;

    VacationEditor& editor() { return *editor_; }

    void accept() override;

private:
    void build();
    void buildYearPage(QWidget* page, int year);
    void refresh();

    std::unique_ptr<VacationEditor> editor_;
    QTabWidget* tabs_ = nullptr;
    std::array<DayMonthField*, VacationEditor::Fields + 1> fields_ {};
    std::array<QLabel*, VacationEditor::Fields + 1> counts_ {};
    std::array<QPushButton*, VacationEditor::Fields + 1> deletes_ {};
    QLabel* weekdayCaption_ = nullptr;
    WeekdayLabel* weekday_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QCheckBox* check3_ = nullptr;
    QCheckBox* check6_ = nullptr;
};
