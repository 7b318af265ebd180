/*
 * Two icon engines back paintedIcon and fileIcon. PaintedIconEngine calls its IconPainter afresh
 * on every request, into a transparent premultiplied image sized for the logical size and scale
 * asked, and greys the result for Disabled mode. FileIconEngine keeps only paths and declared
 * sizes; the first request that needs pixels or an actual size builds a QIcon from the files, and
 * every later request is forwarded to it. Both clone by copying their inputs, so a clone of
 * FileIconEngine builds its own QIcon on first use.
 */
#include "ui/common/PaintedIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace {

class PaintedIconEngine final : public QIconEngine {
public:
    explicit PaintedIconEngine(IconPainter painter)
        : painter_(std::move(painter))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The target's ratio sets the pixel density: a 16x16 rect on a 2x device renders a 32x32
        // image with ratio 2, drawn back into the 16x16 logical rect.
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
        // A zero or negative scale would give an empty or negative image size, so it is taken as
        // 1.
        if (scale <= 0)
            scale = 1.0;
        // size arrives in device pixels while render takes a logical size: 48x48 at scale 1.5
        // becomes 32x32 logical, rendered back into 48x48 pixels.
        QPixmap pixmap = QPixmap::fromImage(render(QSizeF(size / scale).toSize(), scale, mode));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // A painted picture fits any size, so the size asked for is the size given.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new PaintedIconEngine(painter_); }

private:
    QImage render(const QSize& size, qreal scale, QIcon::Mode mode) const
    {
        // Logical size times scale, rounded by toSize; with the ratio set, the painter works in
        // logical coordinates and the IconPainter gets the logical rect.
        QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        // An empty size gives a null image, returned without painting.
        if (image.isNull())
            return image;
        {
            // The inner scope ends the painter before the pixels are rewritten below.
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
                    // Alpha drops to two fifths: 255 becomes 102.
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

class FileIconEngine final : public QIconEngine {
public:
    explicit FileIconEngine(QList<std::pair<QString, QSize>> files)
        : files_(std::move(files))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, 1.0, mode, state);
    }

    // size is in device pixels here.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 0)
            scale = 1.0;
        // As in the painted engine, device pixels are turned back into a logical size for the
        // loaded icon.
        return loaded().pixmap(QSizeF(size / scale).toSize(), scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }

    // The sizes are known without reading the files.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // Once loaded, the real icon answers for every mode and state.
        if (icon_)
            return icon_->availableSizes(mode, state);
        // Before loading, only Normal and Off report sizes, taken from the declared list without
        // reading any file.
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> sizes;
        for (const auto& file : files_)
            sizes.append(file.second);
        return sizes;
    }

    QIconEngine* clone() const override { return new FileIconEngine(files_); }

private:
    const QIcon& loaded()
    {
        // Built once, adding each path in list order; later calls reuse it.
        if (!icon_) {
            icon_.emplace();
            for (const auto& file : files_)
                icon_->addFile(file.first);
        }
        return *icon_;
    }

    QList<std::pair<QString, QSize>> files_;
    // Empty until the first request that needs the files.
    std::optional<QIcon> icon_;
};

} // namespace

QIcon fileIcon(QList<std::pair<QString, QSize>> files)
{
    return QIcon(new FileIconEngine(std::move(files)));
}

QIcon paintedIcon(IconPainter painter)
{
    return QIcon(new PaintedIconEngine(std::move(painter)));
}
