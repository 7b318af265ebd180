#pragma once

#include "core/EditorPrompt.h"
#include "core/UserRecord.h"
#include "core/WeekdayDisplay.h"

#include <QDate>
#include <QString>
#include <array>

// The rules of the irregular appointment panel, without a window: twenty date fields,
// the name and the colour of one of the two sets, checked on every change against both
// sets. Only the settings window's working copies change; its OK writes the record.
class IrregularAppointmentEditor {
public:
    static constexpr int Fields = 20;
    static constexpr quint32 DefaultColors[2] = { 0xFF80FF, 0x80C0FF };

    struct Context {
        const UserRecord& record; // the stored set names
        // The settings window's working copies: [set][slot 1..20], colours and names by set.
        std::array<std::array<QString, 21>, 2>& dates;
        std::array<quint32, 2>& colors;
        std::array<QString, 2>& names;
        int& editedSet;
        bool& settingsChanged;
        int shownYear; // the weekday display's year
        QDate today; // February's length for the day-month check
        PromptAsker ask;
    };

    explicit IrregularAppointmentEditor(Context context);

    static QString defaultName(int set);

    // Opening for set s: every field filled from the working copy through the change steps.
    void open(int set);
    int set() const { return c_.editedSet; }

    // Field i (1..20); setting a different text runs the change steps.
    QString text(int i) const { return fields_[i].text; }
    void setText(int i, const QString& text);
    bool lightRed(int i) const { return fields_[i].lightRed; }
    bool clearEnabled(int i) const { return fields_[i].clearEnabled; }
    // The " X " beside field i: empties it.
    void clearField(int i);

    // Text6, which is also the swatch's caption.
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    quint32 color() const { return c_.colors[c_.editedSet]; }
    // The colour picked in the dialog (0: cancelled); refused when the other set has it.
    void pickColor(quint32 picked);

    const WeekdayDisplay& weekday() const { return weekday_; }
    bool okEnabled() const { return okEnabled_; }

    // CommVymazatNepravidelny(0): empty fields, default colour and name.
    void reset();

    // ComOKNepravidelne: closed, or the field to put the focus on
    // (0 for the name, 1..20 for a date field whose whole text is to be selected).
    struct Outcome {
        bool closed = false;
        int focus = -1;
    };
    Outcome accept();

private:
    struct Field {
        QString text;
        bool lightRed = false;
        bool clearEnabled = false;
    };
    void change(int i);
    bool sameColors() const { return c_.colors[0] == c_.colors[1]; }

    Context c_;
    std::array<Field, Fields + 1> fields_ {};
    QString name_;
    WeekdayDisplay weekday_;
    bool okEnabled_ = false;
};
