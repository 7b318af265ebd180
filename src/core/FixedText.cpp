/*
 * Converts fixed-width code-page-1250 byte fields to and from QString. Decoding treats NULs as
 * blanks and trims blanks at both ends; encoding cuts the bytes to the field size and fills the
 * rest with blanks.
 */
#include "core/FixedText.h"

#include "platform/Text.h"

#include <cstring>

QString fixedTextDecode(const char* bytes, int size)
{
    QByteArray raw(bytes, size);
    // A field never written holds NULs; it counts as empty like a blank one.
    raw.replace('\0', ' ');
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && raw.at(begin) == ' ')
        ++begin;
    while (end > begin && raw.at(end - 1) == ' ')
        --end;
    return fromCp1250(QByteArrayView(raw).sliced(begin, end - begin));
}

void fixedTextEncode(const QString& value, char* bytes, int size)
{
    const QByteArray encoded = toCp1250(value);
    // In a 5-byte field, 8 encoded bytes keep the first 5, and 3 encoded bytes leave 2 blanks.
    const int used = int(std::min<qsizetype>(encoded.size(), size));
    std::memcpy(bytes, encoded.constData(), size_t(used));
    std::memset(bytes + used, ' ', size_t(size - used));
}
