#pragma once

#include "ui/main/PrintPage.h"

#include <QObject>

class MainWindow;
class Session;

// Printing of the shown year: the printer, the print preview and a PDF file, all
// painted from the grid the window shows.
class CalendarPrinting : public QObject {
    Q_OBJECT
public:
    CalendarPrinting(Session& session, MainWindow& window);

    // The page of the shown calendar as it is drawn now.
    PrintPageContent page() const;

    void Tisk(); // "&Tisk", toolbar "tisk"
    void preview(); // "Náhled tisku..."
    void savePdf(); // "Uložit jako PDF..."

private:
    // False (and nothing happens) while the day panel is open.
    bool canPrint() const;
    // After a print: Combo1 again when the shown calendar's appointment is on the panel.
    void afterPrint();

    Session& session_;
    MainWindow& window_;
};
