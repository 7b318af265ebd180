#pragma once

#include <QString>
#include <array>

// A fixed-width text field of the record: the raw code-page-1250 bytes as read,
// so bytes nobody changed are written back exactly.
template <int N>
struct FixedText {
    std::array<char, N> raw{};

    // Decoded, NULs counted as blanks, trimmed at both ends.
    QString text() const;
    // Encoded, padded with blanks, cut to N bytes.
    void set(const QString& value);
    bool isEmpty() const { return text().isEmpty(); }
    bool operator==(const FixedText&) const = default;
};

QString fixedTextDecode(const char* bytes, int size);
void fixedTextEncode(const QString& value, char* bytes, int size);

template <int N>
QString FixedText<N>::text() const
{
    return fixedTextDecode(raw.data(), N);
}

template <int N>
void FixedText<N>::set(const QString& value)
{
    fixedTextEncode(value, raw.data(), N);
}
