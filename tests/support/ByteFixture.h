#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>

// Builds and reads record files field by field from the documented byte layout
// (little-endian, texts in code page 1250 padded with blanks). Writing past the
// end grows the array with zero bytes.
namespace Fixture {
void putInt16(QByteArray& bytes, int offset, int16_t value);
void putInt32(QByteArray& bytes, int offset, int32_t value);
void putDouble(QByteArray& bytes, int offset, double value);
// The text in code page 1250, padded with blanks and cut to width.
void putText(QByteArray& bytes, int offset, int width, const QString& text);
// Raw bytes as they stand, e.g. NULs or bytes that are no valid text.
void putRaw(QByteArray& bytes, int offset, const QByteArray& raw);

int16_t int16At(const QByteArray& bytes, int offset);
int32_t int32At(const QByteArray& bytes, int offset);
// Decoded from code page 1250, not trimmed.
QString textAt(const QByteArray& bytes, int offset, int width);

// Empty when equal, else where the two first differ (offset and both bytes), for messages.
QString firstDifference(const QByteArray& actual, const QByteArray& expected);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// Every file and folder below folder by relative path, with a file's bytes: compare two
// to prove that nothing was written.
QMap<QString, QByteArray> snapshot(const QString& folder);
}
