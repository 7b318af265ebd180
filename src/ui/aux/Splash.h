#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;

// Form1: the frameless splash window. It shows the main window itself,
// 3000 ms after it appeared, then hides.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* mainWindow, QWidget* parent = nullptr);

    QTimer* timer() const { return timer1_; }
    // Where the drawn artwork is kept between starts; empty: drawn each time.
    void setPictureFolder(const QString& folder);

signals:
    void mainWindowShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showMainWindow();

    QPointer<QWidget> mainWindow_;
    QString pictureFolder_;
    QTimer* timer1_;
    bool started_ = false;
};
