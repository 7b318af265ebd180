#pragma once

#include <QRectF>

// Layouts are measured in twips: 15 twips are one pixel at 96 dpi, and Qt scales
// logical pixels for HiDPI screens and printers.
constexpr int TwipsPerPixel = 15;

// A rectangle in twips.
struct TwipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const TwipRect&) const = default;
};

constexpr double twipsToPixels(int twips)
{
    return twips / double(TwipsPerPixel);
}

// Whole logical pixels, halves rounded away from zero.
constexpr int twipsToPixelsRounded(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

inline QRectF twipRectF(const TwipRect& r)
{
    return QRectF(twipsToPixels(r.x), twipsToPixels(r.y), twipsToPixels(r.w), twipsToPixels(r.h));
}
