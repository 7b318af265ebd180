#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
struct AppointmentDisplay;
struct StatusFigures;

// The ten panels of the status bar (StatusBar1_1..10) with the appointment list Combo1
// lying over the second one.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    QComboBox* appointmentList() const { return appointmentList_; }
    QString panelText(int panel) const; // 1..10

    // The figures after the captions of panels 4, 6, 8 and 10.
    void showFigures(const StatusFigures& figures);
    // The appointment list, its colours and the text of panel 1.
    void showAppointments(const AppointmentDisplay& appointments);

private:
    void widenDatePanel();

    QList<QLabel*> panels_; // 1..10 at 0..9
    QComboBox* appointmentList_ = nullptr;
};
