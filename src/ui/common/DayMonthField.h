#pragma once

#include <QLineEdit>

// The short date and day fields of the editors. Fields differ in what they let
// through, so the key filter and the select-all on focus are options; the light red
// of a text not yet accepted is set by the editor's rules.
class DayMonthField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr quint32 LightRed = 0xC0C0FF;
    static constexpr quint32 White = 0xFFFFFF;

    struct Options {
        int maxLength = 6;
        bool digitsAndPointOnly = true; // other typed characters are discarded
        bool selectAllOnFocus = true;
    };

    explicit DayMonthField(Options options, QWidget* parent = nullptr);

    // Sets the text without announcing it as typed (no textEdited).
    void showText(const QString& text);
    void setLightRed(bool lightRed);
    bool isLightRed() const { return lightRed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Options options_;
    bool lightRed_ = false;
};
