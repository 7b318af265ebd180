#pragma once

#include <QIcon>
#include <QRectF>

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <utility>

class QPainter;

// Draws a picture into a square of any size; the icon engine calls it for each
// size and device pixel ratio, so pictures stay sharp at every screen scale.
using IconPainter = std::function<void(QPainter&, const QRectF&)>;

// An icon painted on demand. Disabled pictures are drawn grey and faded.
QIcon paintedIcon(IconPainter painter);

// An icon of picture files, each of the size given, read only when the icon is first drawn:
// a window icon that nothing asks for (the offscreen platform) costs no reading. It draws
// what QIcon::addFile of the same files would draw.
QIcon fileIcon(QList<std::pair<QString, QSize>> files);
