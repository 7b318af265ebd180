#pragma once

#include "rules/DisplaySettings.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

class Session;
struct ProgramSettings;

// What the settings window edits, without the window: its working copies, which
// clicks write at once (store, memory or record) and what its OK commits.
// Made when the window opens (the opening steps), dropped when it closes.
class SettingsWindowModel : public QObject {
    Q_OBJECT
public:
    // A check box that writes its setting to the store when clicked.
    struct Switch {
        const char* control; // objectName of the box
        const char* key; // settings key
    };
    // The eight display boxes from top to bottom, then Check3.
    static const std::array<Switch, 10>& switches();

    // Panels that cover the tab area.
    enum class Panel {
        WorkingWeekHours,
        ShiftHours,
        Palette,
        RegularAppointments,
        IrregularAppointments
    };
    // Windows opened from the tabs.
    enum class Editor { Vacation, ShiftCycle };

    static constexpr int MaxWorkHours = 16;
    static constexpr int MaxShiftHours = 24;
    static constexpr int HoursWidth = 5;
    static constexpr int PrintNameWidth = 35;
    static constexpr int ShiftNameWidth = 15;

    static const QString WorkHoursRefused;
    static const QString ShiftHoursRefused;
    static const QString PaletteColorTwice;

    // Opening steps that need no window: 1, 3 to 6, 9, 10, 13 and 14.
    explicit SettingsWindowModel(Session& session, QObject* parent = nullptr);

    Session& session;

    bool SettingsChanged = false;
    DayColors DayColorsEdit; // indexed by DayColors::Index (the swatches 1..6 are 0..5)
    std::array<QString, 9> HoursEdit; // 0 WorkHours, 1..8 ShiftHours
    std::array<quint32, 6> PaletteColors {}; // 1..5, by ShiftKind
    std::array<QString, 6> ShiftNamesEdit; // 1..5, the name boxes
    // [set 0..1][slot 1..20]: the stored text at opening, then what the panel accepted.
    std::array<std::array<QString, 21>, 2> IrregularDatesEdit;
    std::array<quint32, 2> IrregularColorsEdit {};
    std::array<QString, 2> IrregularSetNamesEdit;
    int EditedSet = 0;
    int FebruaryLength = 28; // of today's year

    // The check box states (by control name); the in-memory values change on OK.
    bool ticked(const QString& control) const;
    bool startOptionFavourite() const { return option3_; }
    bool weekendHoursDiffer() const { return check7_; }
    bool holidaysInShiftCalendar() const { return check8_; }

    // A user's click on a display box or Check3: store at once, SettingsChanged.
    void clickSwitch(const QString& control, bool checked);
    // Check4: store and memory at once, SettingsChanged untouched.
    void clickAutoStart(bool checked);
    // Option2 (false) or Option3 (true); written on OK only.
    void chooseStartOption(bool favourite) { option3_ = favourite; }
    // Check8: the record at once, SettingsChanged.
    void clickHolidaysInShiftCalendar(bool checked);
    // Check7: WeekendHoursDiffer(EditMode) at once; SettingsChanged untouched.
    void clickWeekendHoursDiffer(bool checked);

    // ComDny(i), i = 1..6: false (nothing changes) for 0, a cancelled dialog or black.
    bool setDayColor(int i, quint32 color);
    quint32 dayColor(int i) const { return DayColorsEdit[i - 1]; }
    // ComPuvodniDny.
    void restoreDayColors();

    // List1 click and CommZrusOblibeneho: the store and memory at once.
    void chooseFavourite(const QString& name);
    void cancelFavourite();

    // Tab change: tab 4 edits the working-week, tab 5 the continuous-operation options.
    void enterTab(int tab);
    void choosePrintHeaderMode(int mode);
    void setPrintHeaderName(const QString& text);
    // What Text7 shows when tab 6 is entered.
    QString printHeaderNameShown() const;

    // Opening a panel or editor window marks the settings as changed where that counts.
    void openPanel(Panel panel);
    void openEditor(Editor editor);

    // The hour fields. A refusal names the field (0 WorkHours, 1..8 a shift field),
    // the message, and the stored text the field returns to.
    struct HoursRefusal {
        int field = 0;
        QString message;
        QString storedText;
    };
    void setHoursText(int field, const QString& text);
    std::optional<HoursRefusal> commitWorkHours();
    // Stores fields 1..8 in turn and stops at the first refused one.
    std::optional<HoursRefusal> commitShiftHours();
    // The value the checks use: the number the text begins with, a point as separator.
    static double hoursValue(const QString& text);

    // The shift palette. A pick outside the palette (0, black) is ignored; one that
    // equals another kind's colour is undone and reported.
    enum class ColorPick { Taken, Ignored, Twice };
    ColorPick choosePaletteColor(int kind, quint32 color);
    void restoreDefaultPalette(); // ComBarva: colours and names
    void revertPaletteColors(); // the panel's Zavřít: colours only
    void setShiftName(int kind, const QString& text);
    static bool paletteDistinct(const std::array<quint32, 6>& colors);

    // Slot i (1..20) of set s as the irregular panel edits it.
    QString& irregularDate(int slot, int set)
    {
        return IrregularDatesEdit[size_t(set)][size_t(slot)];
    }
    const QString& irregularDate(int slot, int set) const
    {
        return IrregularDatesEdit[size_t(set)][size_t(slot)];
    }

    // OK steps 1 to 7; false when the record could not be saved (the window closes anyway).
    bool commit();

signals:
    void favouriteChanged(const QString& name);
    void paletteChanged();
    void shiftNamesChanged();
    void dayColorsChanged();

private:
    std::array<bool, 10> boxes_ {};
    bool option3_ = false;
    bool check7_ = false;
    bool check8_ = false;
};

// The help texts the window sets when it opens, by label name
// ("Label1_1", "Label1_15", "Label5", "Label6", "Label12", "Label13", "Label14",
// "Label15", "Label18", "Label24"). The working-week hours text names the range of
// the calendar the window was opened from.
QString settingsHelpText(const QString& label, int editModeAtOpening);
