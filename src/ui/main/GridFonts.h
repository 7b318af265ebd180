#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include "ui/main/YearGrid.h"

// The layout is measured in twips with Arial at 96 dpi. Fonts are sized in logical
// pixels of that scale, so text keeps its place in the twip grid on any screen and
// under any painter scale (printing).
inline QFont arialFont(double points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// 0xBBGGRR as stored in settings and records.
inline QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline double twipsToPixels(int twips)
{
    return twips / double(GridGeometry::TwipsPerPixel);
}

inline QRectF twipRectF(const TwipRect& r)
{
    return QRectF(twipsToPixels(r.x), twipsToPixels(r.y), twipsToPixels(r.w), twipsToPixels(r.h));
}

inline int twipsToPixelsRounded(int twips)
{
    return qRound(twipsToPixels(twips));
}
