#pragma once

#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The maker's contact, shown in About.
QString makerEmail();
QString makerWebAddress();

// "2.0.3" from the build's version numbers.
QString programVersion();

// The program's picture: a calendar page with today's day ringed.
void paintProgramPicture(QPainter& painter, const QRectF& rect);
QIcon programIcon();

// The whole face of the splash window.
void paintSplashArtwork(QPainter& painter, const QRectF& rect);
