#pragma once

#include <QFont>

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

// Arial in points, for the fonts of whole windows and standard controls. The same style hint
// as above: a font of the same size and weight then shares one loaded font (a font match and
// its rendered glyphs) with the painted texts.
inline QFont arialPointFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
