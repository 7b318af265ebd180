#pragma once

#include "core/EditorPrompt.h"
#include "core/UserRecord.h"
#include "core/WeekdayDisplay.h"

#include <QDate>
#include <QString>
#include <array>

// The rules of the vacation editor, without a window: 20 periods in each of two years,
// every field checked on each change, the day counts, and OK writing the complete
// periods and the four flags into the record of one calendar.
class VacationEditor {
public:
    static constexpr int Fields = 80; // 1..40 this year, 41..80 the next

    struct Context {
        UserRecord& record;
        int editMode; // 0 working-week, 1 continuous-operation
        int currentYear; // fields 1..40 are days of this year, 41..80 of the next
        PromptAsker ask;
    };

    explicit VacationEditor(Context context);

    // Opening: the flags and the stored periods, each filled through the change steps.
    void open();

    // Field k (1..80); setting a different text runs the change steps.
    QString text(int k) const { return fields_[k].text; }
    void setText(int k, const QString& text);
    bool lightRed(int k) const { return fields_[k].lightRed; }
    // The accepted text of field k, or empty.
    QString accepted(int k) const { return edit_[k]; }

    // Period of start field s (odd): its day count and whether its " X " is enabled.
    static int startOf(int k) { return k % 2 == 1 ? k : k - 1; }
    QString dayCount(int s) const { return dayCounts_[s]; }
    bool deleteEnabled(int s) const { return deleteEnabled_[s]; }
    void clearPeriod(int s);
    // year 0: fields 1..40, year 1: fields 41..80; asks first.
    void clearYear(int year);

    const WeekdayDisplay& weekday() const { return weekday_; }
    void clearWeekday() { weekday_ = {}; }

    QString tabCaption(int tab) const;
    // The year whose days field k holds: the year the calendars and OK give its slot.
    int yearOf(int k) const { return c_.currentYear + (k > Fields / 2 ? 1 : 0); }

    // The four check boxes.
    bool countWorkedDaysOnly = false; // Check1
    bool showOnPanel = false; // Check3
    bool onFreeDays = false; // Check6
    bool sharedVacation = false; // Check2
    // Check6 means nothing in the continuous-operation calendar: grey and disabled there.
    bool onFreeDaysEnabled() const { return c_.editMode == 0; }

    // OK: stores the complete periods and the flags.
    void accept();

private:
    struct Field {
        QString text;
        bool lightRed = false;
    };
    void change(int k);
    void information(const QString& text);

    Context c_;
    std::array<Field, Fields + 1> fields_ {};
    std::array<QString, Fields + 1> edit_ {};
    std::array<QString, Fields + 1> dayCounts_ {};
    std::array<bool, Fields + 1> deleteEnabled_ {};
    WeekdayDisplay weekday_;
};
