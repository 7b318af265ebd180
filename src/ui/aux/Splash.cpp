#include "ui/aux/Splash.h"

#include "platform/Files.h"
#include "ui/aux/Artwork.h"
#include "ui/common/Fonts.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {
// 8550 x 6420 twips.
constexpr int SplashWidth = 570;
constexpr int SplashHeight = 428;

// What the kept picture was drawn with: a picture of another version, Qt or Arial is
// drawn anew. The Arial of the window fonts is loaded by now, so asking costs nothing.
// The key line is padded so that the pixels after it stay aligned for QImage.
QByteArray pictureKey(QSize pixels)
{
    const QFontInfo arial(arialFont(8.25));
    QByteArray key = QStringLiteral("Lomvida splash %1 Qt %2 %3 %4 %5x%6")
                         .arg(programVersion(), QString::fromLatin1(qVersion()), arial.family(),
                             arial.styleName())
                         .arg(pixels.width())
                         .arg(pixels.height())
                         .toUtf8();
    while ((key.size() + 1) % 16 != 0)
        key += ' ';
    return key + '\n';
}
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

void Splash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The artwork's large texts cost more than the rest of the window's start; the picture
    // drawn at the first start is kept, pixel for pixel, for each whole device pixel ratio.
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const bool wholePixels = device.type() <= QTransform::TxScale && device.m22() == ratio
        && ratio >= 1 && ratio <= 8 && ratio == std::round(ratio)
        && device.dx() == std::round(device.dx()) && device.dy() == std::round(device.dy());
    if (pictureFolder_.isEmpty() || !wholePixels) {
        paintSplashArtwork(painter, rect());
        return;
    }
    const QSize pixels = size() * int(ratio);
    const QString path = QDir(pictureFolder_)
                             .filePath(QStringLiteral("splash-%1x%2.pixels")
                                     .arg(pixels.width())
                                     .arg(pixels.height()));
    const QByteArray key = pictureKey(pixels);
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
    const Files::MappedFile file(path);
    const QByteArrayView kept = file.bytes();
    if (kept.size() == key.size() + bytes && kept.startsWith(key)) {
        // The pixels straight from the file; the mapping outlives the drawing.
        QImage picture(reinterpret_cast<const uchar*>(kept.data()) + key.size(),
            pixels.width(), pixels.height(), pixels.width() * 4,
            QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), picture);
        return;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter onPicture(&picture);
        paintSplashArtwork(onPicture, rect());
    }
    painter.drawImage(QPointF(0, 0), picture);
    // A folder or file that cannot be written only means drawing again next time.
    if (Files::makeFolder(pictureFolder_)) {
        Files::writeReplacing(path,
            key + QByteArray(reinterpret_cast<const char*>(picture.constBits()), bytes));
    }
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
