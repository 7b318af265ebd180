#pragma once

#include "rules/Appointments.h"
#include "rules/Vacation.h"
#include "rules/YearFigures.h"
#include "ui/main/YearGrid.h"

#include <QWidget>

#include <optional>

class Session;
class YearGridWidget;
class DayInfoPanel;
class SymbolLegendPanel;
class HolidayOverviewPanel;

// What a drawing leaves for the main window to show.
struct DrawResult {
    QString caption; // window caption
    StatusFigures status; // status-bar panels 4, 6, 8, 10
    bool pracEnabled = false, nepEnabled = true; // toolbar keys "prac", "nep"
    std::optional<VacationButtons> vacationButtons; // only when the vacation list was rebuilt
    // Combo1, panel 1, "ter"/"notTer". When appointments.armReminder is set the frame
    // stores newLastReminder in the record, saves it and starts Timer5.
    AppointmentDisplay appointments;
    Legend legend; // for LegendStrip (Picture3) and printing
};

// The calendar area Picture1: the year grid of either view, the day information
// panel Picture5 and the information panels Frame1(1..3).
class CalendarArea : public QWidget {
    Q_OBJECT
public:
    explicit CalendarArea(Session& session, QWidget* parent = nullptr);
    ~CalendarArea() override;

    DrawResult NahrejKalendar(); // working-week view of session.ShownYear
    // Continuous-operation view (runs PocitejRoky itself). The frame calls it only with
    // a cycle; without one it draws the empty grid and does not crash.
    DrawResult NahrejNepretrzity();

    const YearGrid& grid() const;
    YearGridWidget* gridWidget() const { return gridWidget_; }
    // Built at the first call: the panels over the grid are made when first needed.
    DayInfoPanel* dayPanel();
    SymbolLegendPanel* symbolPanel();
    HolidayOverviewPanel* holidayPanel(bool czech);

    void setSlovakLabelVisible(bool visible); // Label14
    void showSymbolLegend(); // Frame1(1)
    void setUserCount(int count); // Label1(46)
    void showHolidayOverview(bool czech); // Frame1(2) / Frame1(3)
    // The holiday overviews of the year the program started in: its Easter and, by law,
    // its sets.
    void writeHolidayOverviews();
    bool dayPanelOpen() const;
    void closeDayPanel();

    // Opens the day panel for a cell, as a click on it does; false for an empty cell.
    bool openDayPanel(int cellIndex);

    // One factor for the grid, its boxes and labels, and the panels over it.
    void setScale(double factor);
    double scale() const { return scale_; }
    // The size at factor 1.
    static QSize designedSize();

    QSize sizeHint() const override;

    // Closes the panel that holds the focus, else the one on top; false when none is open.
    bool closeTopPanel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void dayPanelOpened(); // the frame disables toolbar and menus
    void dayPanelClosed(); // and enables them again
    void cursorRectChanged(const QRect& rect); // the day cursor's cell, in this widget

private:
    void showGrid(YearGrid grid);
    QList<QWidget*> overlayPanels() const;
    void placePanels();
    // A panel just built: hidden, scaled, placed and watched like the others.
    void adopt(QWidget* panel);
    void writeHolidayOverview(HolidayOverviewPanel* panel, bool czech);
    void showPanel(QWidget* panel);
    // Draws calendar `mode` (0 working-week, 1 continuous-operation) of the shown year.
    DrawResult draw(int mode);

    Session& session_;
    YearGrid grid_;
    bool slovakLabelVisible_ = false;
    double scale_ = 1.0;
    int dayPanelX_ = 7230; // twips; the day panel stands beside the clicked half
    bool gridShown_ = false; // a drawing has filled grid_
    std::optional<int> userCount_; // for the symbol legend
    int overviewYear_ = 0; // the year of the holiday overviews' Easter
    YearGridWidget* gridWidget_ = nullptr;
    DayInfoPanel* dayPanel_ = nullptr;
    SymbolLegendPanel* symbolPanel_ = nullptr;
    HolidayOverviewPanel* czechPanel_ = nullptr;
    HolidayOverviewPanel* slovakPanel_ = nullptr;
};
