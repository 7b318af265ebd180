#pragma once

#include "core/WeekdayDisplay.h"

#include <QLabel>

// The editors' "Den v týdnu" box: bold and centred on light grey, the text red on
// Saturday and Sunday, empty while no date is shown.
class WeekdayLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr quint32 Ground = 0xE0E0E0;
    static constexpr quint32 Weekend = 0x0000FF;

    explicit WeekdayLabel(QWidget* parent = nullptr);

    void setWeekday(const WeekdayDisplay& display);
    bool showsWeekend() const { return weekend_; }

private:
    bool weekend_ = false;
};
