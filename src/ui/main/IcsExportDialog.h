#pragma once

#include "exchange/CalendarEvents.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QWidget;
class Session;

// What to export and for how many years from the shown one.
struct IcsExportChoice {
    EventKinds kinds = allEventKinds;
    int years = 1; // 1: the shown year, 2: the shown and the next year

    // Kept in the settings group "Lomvida"; anything unreadable gives the default.
    static IcsExportChoice read(Session& session);
    void write(Session& session) const;
};

// The small dialog before the file dialog.
class IcsExportDialog : public QDialog {
    Q_OBJECT
public:
    // Without a cycle the shifts cannot be chosen.
    IcsExportDialog(const IcsExportChoice& choice, int shownYear, bool hasCycle, QWidget* parent);
    IcsExportChoice choice() const;

private:
    void updateButton();

    QCheckBox* kinds_[5] {};
    QRadioButton* oneYear_ = nullptr;
    QRadioButton* twoYears_ = nullptr;
    QPushButton* exportButton_ = nullptr;
};

// Asks what to export; false when cancelled. Replaced by tests.
using IcsExportChooser
    = std::function<bool(IcsExportChoice& choice, int shownYear, bool hasCycle, QWidget* parent)>;
bool showIcsExportDialog(IcsExportChoice& choice, int shownYear, bool hasCycle, QWidget* parent);

// "Exportovat do kalendáře (iCalendar)...": the choice, the file dialog and the file of the
// current user, from the shown year on.
void exportToIcs(
    Session& session, QWidget* parent, const IcsExportChooser& chooser = showIcsExportDialog);
