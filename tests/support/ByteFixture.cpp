/*
 * Writes and reads little-endian integers, doubles and fixed-width code page 1250 texts at byte
 * offsets in a QByteArray, growing it with zero bytes when a write reaches past its end. It also
 * compares two byte arrays, reads and writes whole files, and captures a folder tree so that two
 * captures can be compared.
 */
#include "support/ByteFixture.h"

#include "platform/Text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace Fixture {
namespace {
// Only grows the array: one that is already long enough keeps its size and bytes, while size 3
// asked for 8 gets five zero bytes appended.
void ensureSize(QByteArray& bytes, int size)
{
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
}
}

void putInt16(QByteArray& bytes, int offset, int16_t value)
{
    ensureSize(bytes, offset + 2);
    qToLittleEndian<qint16>(value, bytes.data() + offset);
}

void putInt32(QByteArray& bytes, int offset, int32_t value)
{
    ensureSize(bytes, offset + 4);
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

void putDouble(QByteArray& bytes, int offset, double value)
{
    quint64 bits = 0;
    // Copies the double's bit pattern so that it can be stored with the same little-endian swap as
    // an integer.
    std::memcpy(&bits, &value, sizeof bits);
    ensureSize(bytes, offset + 8);
    qToLittleEndian<quint64>(bits, bytes.data() + offset);
}

void putText(QByteArray& bytes, int offset, int width, const QString& text)
{
    // Width counts encoded bytes, not characters: "ab" in width 5 becomes "ab" plus three blanks,
    // and a longer text is cut to five bytes.
    QByteArray encoded = toCp1250(text).left(width);
    encoded.append(QByteArray(width - encoded.size(), ' '));
    putRaw(bytes, offset, encoded);
}

void putRaw(QByteArray& bytes, int offset, const QByteArray& raw)
{
    ensureSize(bytes, offset + int(raw.size()));
    std::memcpy(bytes.data() + offset, raw.constData(), size_t(raw.size()));
}

int16_t int16At(const QByteArray& bytes, int offset)
{
    // Reading past the end yields 0, so a missing field and a stored zero look alike.
    if (offset + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

int32_t int32At(const QByteArray& bytes, int offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

QString textAt(const QByteArray& bytes, int offset, int width)
{
    return fromCp1250(bytes.mid(offset, width));
}

QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual.at(i) != expected.at(i))
            return QStringLiteral("offset %1: 0x%2 instead of 0x%3")
                .arg(i)
                .arg(quint8(actual.at(i)), 2, 16, QLatin1Char('0'))
                .arg(quint8(expected.at(i)), 2, 16, QLatin1Char('0'));
    }
    // Reached only when the shared prefix matches; 3 bytes against 4, with the first 3 equal,
    // gives "size 3 instead of 4".
    if (actual.size() != expected.size())
        return QStringLiteral("size %1 instead of %2").arg(actual.size()).arg(expected.size());
    return {};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, just as a failed open does.
    return file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are stored as "<dir>", so an added empty folder also shows up as a difference
        // between two snapshots.
        files.insert(QDir(folder).relativeFilePath(path),
            QFileInfo(path).isDir() ? QByteArray("<dir>") : readFile(path));
    }
    return files;
}
}
