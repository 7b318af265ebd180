#include "ui/aux/Splash.h"

#include "ui/aux/Artwork.h"
#include "ui/common/KeptPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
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

void Splash::setPictureFolder(const QString& folder)
{
    pictureFolder_ = folder;
}

void Splash::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The artwork's large texts cost more than the rest of the window's start; the picture
    // drawn at the first start is kept, pixel for pixel, for each whole device pixel ratio.
    const KeptPicture kept(pictureFolder_, QStringLiteral("splash"));
    const int ratio = kept.ratioFor(painter);
    if (ratio == 0) {
        paintSplashArtwork(painter, rect());
        return;
    }
    if (kept.draw(painter, size(), ratio, event->rect()))
        return;
    QImage picture = KeptPicture::blank(size(), ratio);
    {
        QPainter onPicture(&picture);
        paintSplashArtwork(onPicture, rect());
    }
    painter.drawImage(QPointF(0, 0), picture);
    kept.keep(picture);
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
    // It is never shown again: its window and the pixels behind it go before the main window
    // draws, which is the start's peak of memory.
    destroy();
    emit mainWindowShown();
}
