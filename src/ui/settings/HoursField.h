#pragma once

#include <QLineEdit>

// A field for hours: only digits, the point and control keys can be typed (a comma
// cannot), and the whole text is selected when the field gets the focus.
class HoursField : public QLineEdit {
    Q_OBJECT
public:
    explicit HoursField(QWidget* parent = nullptr);

    static bool acceptsKey(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
