#pragma once

#include "core/EditorPrompt.h"
#include "core/UserRecord.h"
#include "core/WeekdayDisplay.h"

#include <QDate>
#include <QString>
#include <array>

// The rules of the regular appointment panel, without a window: one day field per month
// for the calendar being edited, the two check boxes that write the record at once, and
// OK writing the days with today's year. Lives as long as the settings window.
class RegularAppointmentEditor {
public:
    struct Context {
        UserRecord& record;
        int shownYear; // the weekday display's year
        QDate today; // February's length and the year written by OK
        PromptAsker ask;
    };

    explicit RegularAppointmentEditor(Context context);

    // Fills the fields and check boxes from the record of calendar editMode; that
    // calendar is the one edited until the next fill.
    void NactiTerminy(int editMode);
    int editMode() const { return editMode_; }

    static QString monthName(int month);
    // "( 1 - 31 )", "( 1 - 30 )", February by today's year.
    QString rangeHint(int month) const;

    // Field of month m (1..12); setting a different text runs the change steps.
    QString text(int month) const { return fields_[month]; }
    void setText(int month, const QString& text);

    const WeekdayDisplay& weekday() const { return weekday_; }

    bool checksEnabled() const { return checksEnabled_; }
    bool check20() const { return check20_; }
    bool check21() const { return check21_; }
    void setCheck20(bool ticked);
    void setCheck21(bool ticked);

    bool okEnabled() const { return okEnabled_; }
    bool noveEnabled() const { return noveEnabled_; }

    // "&OK": true when stored (the panel closes), false when the user chose to go on editing.
    bool ComOK_Termin();
    // "&Nové": empties the twelve fields through the change steps.
    void ComNove_Termin();

private:
    int februaryLength() const;
    int maxDay(int month) const;
    void change(int month);
    bool anyFilled() const;

    Context c_;
    int editMode_ = 0;
    std::array<QString, 13> fields_ {};
    WeekdayDisplay weekday_;
    bool checksEnabled_ = false;
    bool check20_ = false;
    bool check21_ = false;
    bool okEnabled_ = true;
    bool noveEnabled_ = true;
};
