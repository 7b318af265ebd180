#pragma once

#include "core/EditorPrompt.h"
#include "core/ShiftTemplate.h"
#include "core/UserRecord.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

// The rules of the shift cycle editor, without a window: the state of every day row
// (tick, its colour, the five shift options, the today option), the toolbar, OK and
// the template commands. It edits the user's record in place and restores the cycle
// and colours from the copies taken at opening when closed without OK.
class ShiftCycleEditor {
public:
    static constexpr int Days = 56;
    static constexpr int32_t ButtonFace = -1; // tick colour of an empty day
    static inline const QString TodayText = QStringLiteral("Dnešní den");

    struct Context {
        UserRecord& record;
        int& cycleLength; // the derived CycleLength kept beside the record
        std::array<quint32, 6>& paletteColors; // the settings window's working copy, 1..5
        ShiftTemplate& templateRecord; // the template of this run: last read or saved
        QString templatePath;
        QDate today;
        PromptAsker ask;
    };

    struct Day {
        bool tickEnabled = false;
        bool ticked = false;
        int32_t tickColor = ButtonFace;
        bool optionsEnabled = false;
        int kind = 0; // the selected shift option, 0 for none
        bool todayEnabled = false;
        QString todayText;
    };

    explicit ShiftCycleEditor(Context context);

    // Opening: copies the cycle and colours, shows the cycle, sets the toolbar.
    void open();

    const Day& day(int d) const { return days_[d]; }
    int todayCycleDay() const { return todayCycleDay_; }
    bool okEnabled() const { return okEnabled_; }
    bool noveEnabled() const { return noveUlozEnabled_; }
    bool ulozEnabled() const { return noveUlozEnabled_; }
    bool nactiEnabled() const { return templateKnown_; }
    bool vymazatEnabled() const { return templateKnown_; }
    bool stareEnabled() const { return stareEnabled_; }

    // User input on day d (1..56).
    void setTicked(int d, bool ticked);
    void chooseKind(int d, int kind);
    void markToday(int d);

    // OK: true when accepted (the window closes); false after the message.
    bool accept();
    // "&Zavřít": the cycle and colours of the opening come back; the anchor stays.
    void close();

    // Toolbar.
    void NovyList();
    void UlozMustr();
    void NactiMustr();
    void ZrusitSabonu();
    void Puvodni();

private:
    void StarPrg(bool eventsOn);
    void emptyDay(int d);
    void recomputeLength();
    void message(const QString& text);

    Context c_;
    std::array<Day, Days + 1> days_ {};
    std::array<int16_t, 57> savedCycle_ {};
    std::array<int32_t, 6> savedColors_ {};
    int todayCycleDay_ = 0;
    bool okEnabled_ = false;
    bool noveUlozEnabled_ = true;
    bool templateKnown_ = false;
    bool stareEnabled_ = false;
};
