#include "platform/Text.h"

#include <QCollator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {
constexpr char codePage[] = "windows-1250";

// The code page is ASCII below 0x80, and so are most texts of a record. They need no
// converter: the first one costs a megabyte of ICU code and tables.
bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
}

QString fromCp1250(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(codePage);
    return decoder.decode(bytes);
}

QByteArray toCp1250(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder encoder(codePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // Windows writes '?' for a character the code page lacks; do the same per
    // character, so one bad character does not shift or spoil the rest.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one(codePage);
        const QByteArray piece = one.encode(QStringView(text).mid(i, len));
        bytes.append(one.hasError() || piece.isEmpty() ? QByteArray("?") : piece);
        i += len;
    }
    return bytes;
}

QLocale regionalLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Czech, QLocale::CzechRepublic);
    return system;
}

int compareNames(const QString& a, const QString& b)
{
    // Building a collator is costly and the locale does not change while the program runs.
    static const QCollator collator = [] {
        QCollator c(regionalLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

QString escapedControls(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line
            && category != QChar::Separator_Paragraph) {
            result += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            result += QLatin1String("\\n");
            break;
        case u'\r':
            result += QLatin1String("\\r");
            break;
        case u'\t':
            result += QLatin1String("\\t");
            break;
        default:
            result += c.unicode() < 0x100
                ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return result;
}
