#include "ui/common/PaintedIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

class PaintedIconEngine final : public QIconEngine {
public:
    explicit PaintedIconEngine(IconPainter painter)
        : painter_(std::move(painter))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawImage(rect, render(rect.size(), scale, mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels here.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (scale <= 0)
            scale = 1.0;
        QPixmap pixmap = QPixmap::fromImage(render(QSizeF(size / scale).toSize(), scale, mode));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new PaintedIconEngine(painter_); }

private:
    QImage render(const QSize& size, qreal scale, QIcon::Mode mode) const
    {
        QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        if (image.isNull())
            return image;
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            painter_(p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (mode == QIcon::Disabled) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = line[x];
                    const int a = qAlpha(c) * 2 / 5;
                    // Premultiplied: grey level scaled by the new alpha.
                    const int grey = qAlpha(c) ? qGray(c) * a / qAlpha(c) : 0;
                    line[x] = qRgba(grey, grey, grey, a);
                }
            }
        }
        return image;
    }

    IconPainter painter_;
};

} // namespace

QIcon paintedIcon(IconPainter painter)
{
    return QIcon(new PaintedIconEngine(std::move(painter)));
}
