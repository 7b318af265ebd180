#include "ui/aux/Splash.h"

#include "ui/aux/Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// 8550 x 6420 twips.
constexpr int SplashWidth = 570;
constexpr int SplashHeight = 428;
}

Splash::Splash(QWidget* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mainWindow_(mainWindow)
    , timer1_(new QTimer(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lomvida"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(SplashWidth, SplashHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(3000);
    timer1_->setSingleShot(true);
    connect(timer1_, &QTimer::timeout, this, &Splash::showMainWindow);
}

void Splash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSplashArtwork(painter, rect());
}

void Splash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A splash screen may never become the active window, so the wait starts once it is shown.
    if (!started_) {
        started_ = true;
        timer1_->start();
    }
}

void Splash::showMainWindow()
{
    timer1_->stop();
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    hide();
    emit mainWindowShown();
}
