#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// A picture drawn once and kept in the cache folder, pixel for pixel, for the next starts:
// for what takes longer to draw than to read (the large texts of the splash, the news panel's
// lines). A picture of another version, Qt, Arial or size is drawn anew.
class KeptPicture {
public:
    // name: the file's first word, e.g. "splash"; the file is name-WxH.pixels in folder.
    KeptPicture(QString folder, QString name);

    // The whole device pixel ratio the painter draws at, or 0 where a kept picture cannot stand
    // in (no folder, a fractional ratio, a rotated or offset painter).
    int ratioFor(const QPainter& painter) const;
    // Draws the part in exposed of the kept picture of a widget of this logical size at the
    // top left of the painter; false when there is none fit for it.
    bool draw(QPainter& painter, QSize size, int ratio, const QRect& exposed) const;
    // Keeps the picture for the next starts; a folder or file that cannot be written only
    // means drawing again next time.
    void keep(const QImage& picture) const;
    // An empty picture to draw into, of the size in device pixels for ratio.
    static QImage blank(QSize size, int ratio);

private:
    QString path(QSize pixels) const;
    QByteArray key(QSize pixels) const;

    QString folder_;
    QString name_;
};
