#pragma once

#include <QIcon>
#include <QRectF>

#include <functional>

class QPainter;

// Draws a picture into a square of any size; the icon engine calls it for each
// size and device pixel ratio, so pictures stay sharp at every screen scale.
using IconPainter = std::function<void(QPainter&, const QRectF&)>;

// An icon painted on demand. Disabled pictures are drawn grey and faded.
QIcon paintedIcon(IconPainter painter);
