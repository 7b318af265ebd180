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
    // Where the drawn lines are kept between starts; empty: drawn each time.
    void setPictureFolder(const QString& folder);

signals:
    void novinkyClicked(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPage(QPainter& painter);
    bool paintPicture(QPainter& painter, const QRect& exposed);

    QList<QWidget*> texts_; // the lines, the separator and the heading: never change
    QCheckBox* check1_;
    QPushButton* close_;
    QString pictureFolder_;
    bool drawsPicture_ = false; // the texts are in the picture this paint drew
};
