#pragma once

#include <QFrame>

class QCheckBox;
class QPushButton;

// Frame1(0): the white news panel that overlays the main window.
// Check1 writes the setting Novinky at once through `novinkyClicked`.
class NewsPanel : public QFrame {
    Q_OBJECT
public:
    explicit NewsPanel(QWidget* parent = nullptr);

    static QString captionText(); // " Novinky Lomvida verze 2.0.2.c"
    static QStringList olderNews(); // version 2.0.2.c
    static QStringList newerNews(); // version 2.0.3

    QCheckBox* checkBox() const { return check1_; }
    QPushButton* closeButton() const { return close_; }

signals:
    void novinkyClicked(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* check1_;
    QPushButton* close_;
};
