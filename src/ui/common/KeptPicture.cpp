#include "ui/common/KeptPicture.h"

#include "platform/Files.h"
#include "ui/common/Fonts.h"

#include <QDir>
#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
qsizetype pixelBytes(QSize pixels)
{
    return qsizetype(pixels.width()) * pixels.height() * 4;
}
}

KeptPicture::KeptPicture(QString folder, QString name)
    : folder_(std::move(folder))
    , name_(std::move(name))
{
}

int KeptPicture::ratioFor(const QPainter& painter) const
{
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const bool wholePixels = device.type() <= QTransform::TxScale && device.m22() == ratio
        && ratio >= 1 && ratio <= 8 && ratio == std::round(ratio)
        && device.dx() == std::round(device.dx()) && device.dy() == std::round(device.dy());
    return !folder_.isEmpty() && wholePixels ? int(ratio) : 0;
}

QString KeptPicture::path(QSize pixels) const
{
    return QDir(folder_).filePath(
        QStringLiteral("%1-%2x%3.pixels").arg(name_).arg(pixels.width()).arg(pixels.height()));
}

// What the picture was drawn with. The Arial of the window fonts is loaded by now, so asking
// costs nothing. The key line is padded so that the pixels after it stay aligned for QImage.
QByteArray KeptPicture::key(QSize pixels) const
{
    const QFontInfo arial(arialFont(8.25));
    QByteArray key = QStringLiteral("Lomvida %1 %2.%3.%4 Qt %5 %6 %7 %8x%9")
                         .arg(name_)
                         .arg(LOMVIDA_VERSION_MAJOR)
                         .arg(LOMVIDA_VERSION_MINOR)
                         .arg(LOMVIDA_VERSION_PATCH)
                         .arg(QString::fromLatin1(qVersion()), arial.family(), arial.styleName())
                         .arg(pixels.width())
                         .arg(pixels.height())
                         .toUtf8();
    while ((key.size() + 1) % 16 != 0)
        key += ' ';
    return key + '\n';
}

bool KeptPicture::draw(QPainter& painter, QSize size, int ratio, const QRect& exposed) const
{
    if (ratio <= 0)
        return false;
    const QSize pixels = size * ratio;
    const QByteArray key = this->key(pixels);
    const Files::PartReader file(path(pixels));
    QByteArray kept(key.size(), Qt::Uninitialized);
    if (file.size() != key.size() + pixelBytes(pixels) || !file.read(0, kept.data(), key.size())
        || kept != key)
        return false;
    // The pixels read from the file a band of about 32 KB at a time: mapped or read whole, the
    // picture added its whole size to the peak of memory at the moment the main window draws.
    const int stride = pixels.width() * 4;
    const int bandRows = std::max(1, 32 * 1024 / stride / ratio) * ratio;
    QImage band(pixels.width(), bandRows, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    for (int top = 0; top < pixels.height(); top += bandRows) {
        const int rows = std::min(bandRows, pixels.height() - top);
        if (!exposed.intersects(QRect(0, top / ratio, size.width(), rows / ratio)))
            continue;
        if (!file.read(key.size() + qint64(top) * stride, reinterpret_cast<char*>(band.bits()),
                qint64(rows) * stride))
            return false;
        painter.drawImage(QPointF(0, top / ratio), band, QRectF(0, 0, pixels.width(), rows));
    }
    return true;
}

void KeptPicture::keep(const QImage& picture) const
{
    const QSize pixels = picture.size();
    if (folder_.isEmpty() || picture.format() != QImage::Format_ARGB32_Premultiplied
        || picture.bytesPerLine() != pixels.width() * 4 || !Files::makeFolder(folder_))
        return;
    Files::writeReplacing(path(pixels),
        key(pixels)
            + QByteArray(reinterpret_cast<const char*>(picture.constBits()), pixelBytes(pixels)));
}

QImage KeptPicture::blank(QSize size, int ratio)
{
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}
