/*
 * Reads and writes the ini text layout QSettings uses, keeping every value as a plain string.
 * parse drops a leading byte order mark, splits the bytes into logical lines (joining backslash
 * continuations, dropping ";" comments outside quotes), tracks the current section and stores each
 * "key=value" under "section/key" after unescaping both sides. serialize groups keys by their
 * first path part, writes groupless keys under [General] and escapes keys and values. The helpers
 * come in matching pairs: appendEscapedKey and unescapedKey, appendEscapedValue and
 * unescapedValue.
 */
#include "platform/PlainSettings.h"

#include <QStringDecoder>

namespace PlainSettings {
namespace {
// ASCII-only test, so the result does not depend on the locale.
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Returns -1 for a non-hex character; callers test isHexDigit first.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A key or section name: "%XX" and "%UXXXX" are characters, a backslash is a slash.
QString unescapedKey(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A "%" that is the last character is kept as it is.
        if (c != u'%' || i + 1 >= text.size()) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        // "%U" takes four hex digits, a bare "%" two: "%41" gives "A", "%U010D" gives U+010D.
        if (text.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // When too few characters remain or they are not hex ("%zz"), ok stays false, so the "%"
        // is kept and scanning resumes right after it, leaving "zz" as text.
        const ushort code = first + digits <= text.size()
            ? QStringView(text).sliced(first, digits).toUShort(&ok, 16)
            : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

void chopTrailingBlanks(QString& text, qsizetype limit)
{
    // limit is the length that escapes produced, so an escaped trailing "\t" survives while a
    // literal trailing blank is chopped.
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// A value as Qt's writer quotes and escapes it; a comma is just a character here.
QString unescapedValue(const QByteArray& bytes)
{
    QString result;
    // A U+FEFF inside a value is a character, not a byte order mark to drop.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    bool quoted = false;
    bool anyQuote = false;
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    while (i < size && (bytes.at(i) == ' ' || bytes.at(i) == '\t'))
        ++i;
    // Blanks before this position were escaped: they stay.
    qsizetype keep = 0;
    while (i < size) {
        const char c = bytes.at(i);
        if (c == '"') {
            // Quotes toggle quoting and are not copied; after a closing quote the blanks up to the
            // next part are skipped, so "\"a b\"  " yields "a b".
            quoted = !quoted;
            anyQuote = true;
            ++i;
            if (!quoted) {
                while (i < size && (bytes.at(i) == ' ' || bytes.at(i) == '\t'))
                    ++i;
            }
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= size)
                break;
            const char e = bytes.at(i++);
            switch (e) {
            case 'a':
                result += u'\a';
                break;
            case 'b':
                result += u'\b';
                break;
            case 'f':
                result += u'\f';
                break;
            case 'n':
                result += u'\n';
                break;
            case 'r':
                result += u'\r';
                break;
            case 't':
                result += u'\t';
                break;
            case 'v':
                result += u'\v';
                break;
            case '"':
                result += u'"';
                break;
            case '?':
                result += u'?';
                break;
            case '\'':
                result += u'\'';
                break;
            case '\\':
                result += u'\\';
                break;
            case 'x': {
                char16_t code = 0;
                bool any = false;
                while (i < size && isHexDigit(bytes.at(i))) {
                    // Takes every following hex digit into 16 bits: "\x41" gives "A", and extra
                    // digits push the high bits out, which is why appendEscapedValue escapes a hex
                    // digit that follows such an escape.
                    code = char16_t((code << 4) | hexValue(bytes.at(i++)));
                    any = true;
                }
                if (any)
                    result += QChar(code);
                break;
            }
            // A backslash before a line break continues the line; a complementary break right
            // after it (CR after LF or LF after CR) is skipped as part of the same break, but a
            // second identical break is not.
            case '\n':
            case '\r':
                // A continued line: the line break is no part of the value.
                if (i < size && (bytes.at(i) == '\n' || bytes.at(i) == '\r') && bytes.at(i) != e)
                    ++i;
                break;
            default:
                if (e >= '0' && e <= '7') {
                    // Any run of octal digits is read: "\101" gives "A".
                    char16_t code = char16_t(e - '0');
                    while (i < size && bytes.at(i) >= '0' && bytes.at(i) <= '7')
                        code = char16_t((code << 3) | (bytes.at(i++) - '0'));
                    result += QChar(code);
                }
                // Any other escaped character is dropped, as Qt's reader does.
                break;
            }
            // Records where escaped text ends, so chopTrailingBlanks never removes blanks that
            // were written as escapes.
            keep = result.size();
            continue;
        }
        qsizetype j = i + 1;
        // Plain bytes up to the next backslash or quote are decoded as UTF-8 in one piece; both
        // stop characters are ASCII, so a multibyte character is never cut.
        while (j < size && bytes.at(j) != '\\' && bytes.at(j) != '"')
            ++j;
        result += utf8(QByteArrayView(bytes).sliced(i, j - i));
        i = j;
    }
    // Blanks at the end of an unquoted value are no part of it.
    if (!anyQuote)
        chopTrailingBlanks(result, keep);
    // "@@" stands for one leading "@"; any other "@..." is a plain text, never an object.
    if (result.startsWith(QLatin1String("@@")))
        result.remove(0, 1);
    return result;
}

// The lines of the file with their line breaks resolved: a backslash before a break
// continues the line; ";" outside quotes starts a comment.
QList<QByteArray> logicalLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    bool inQuotes = false;
    bool comment = false;
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    // Every physical line break resets quote and comment state, so an unclosed quote or a comment
    // does not spread to the next line.
    const auto finish = [&] {
        lines.append(line);
        line.clear();
        inQuotes = false;
        comment = false;
    };
    while (i < size) {
        const char c = bytes.at(i);
        // "\r\n" calls finish twice and makes an empty line between, which parse skips.
        if (c == '\n' || c == '\r') {
            finish();
            ++i;
            continue;
        }
        if (comment) {
            ++i;
            continue;
        }
        // An escaped character is copied with its backslash, so an escaped ";" or quote neither
        // starts a comment nor toggles quoting, and an escaped line break keeps the logical line
        // going for unescapedValue to resolve.
        if (c == '\\' && i + 1 < size) {
            // The escape and the character it escapes (also a line break) stay together.
            line += c;
            line += bytes.at(i + 1);
            const char next = bytes.at(i + 1);
            i += 2;
            if ((next == '\n' || next == '\r') && i < size
                && (bytes.at(i) == '\n' || bytes.at(i) == '\r') && bytes.at(i) != next) {
                line += bytes.at(i);
                ++i;
            }
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        // A ";" inside quotes is part of the value.
        if (c == ';' && !inQuotes) {
            comment = true;
            ++i;
            continue;
        }
        line += c;
        ++i;
    }
    // The last line is kept even without a final line break.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// "[General]" holds the keys without a group, "[%General]" the group "General"; both are
// told by the bytes as written, so that an escaped "[%25General]" stays the group "%General".
QString sectionName(const QByteArray& inside)
{
    // The raw bytes are compared before unescaping, so "[%25General]" matches neither form and
    // unescapedKey turns it into the group "%General".
    const QByteArray raw = inside.trimmed();
    if (raw.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    // "[%General]" gives "General": mid(1) drops the "%" and keeps the written case.
    if (raw.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(raw.mid(1));
    return unescapedKey(raw);
}

void appendEscapedKey(QByteArray& out, const QString& key)
{
    // Letters, digits, "_", "-" and "." are written as they are, "/" as a backslash; other
    // characters up to 0xFF become "%XX" (a space is "%20") and higher ones "%U" with four digits,
    // each surrogate half on its own.
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += "%U";
            out += hex[(c >> 12) & 0xF];
            out += hex[(c >> 8) & 0xF];
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        }
    }
}

// As Qt's writer: escapes for control characters, quotes and backslashes; quotes around a
// value with ";", ",", "=" or a blank at either end; "@@" for a leading "@".
void appendEscapedValue(QByteArray& out, const QString& value)
{
    // A leading "@" is doubled, matching the "@@" removal in unescapedValue.
    const QString text = value.startsWith(u'@') ? QLatin1Char('@') + value : value;
    QByteArray escaped;
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar qc = text.at(i);
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        // After "\0" or a "\x" escape the reader would take a following hex digit into that
        // escape, so the digit is escaped too, and the flag stays set: U+0001 then "ab" is written
        // "\x1\x61\x62".
        if (escapeNextIfHexDigit && c < 0x80 && isHexDigit(char(c))) {
            escaped += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (c) {
        case u'\0':
            escaped += "\\0";
            escapeNextIfHexDigit = true;
            break;
        case u'\a':
            escaped += "\\a";
            break;
        case u'\b':
            escaped += "\\b";
            break;
        case u'\f':
            escaped += "\\f";
            break;
        case u'\n':
            escaped += "\\n";
            break;
        case u'\r':
            escaped += "\\r";
            break;
        case u'\t':
            escaped += "\\t";
            break;
        case u'\v':
            escaped += "\\v";
            break;
        case u'"':
            escaped += "\\\"";
            break;
        case u'\\':
            escaped += "\\\\";
            break;
        default:
            // A complete surrogate pair goes out as the UTF-8 of its character; a lone surrogate
            // falls to the "\x" branch.
            if (qc.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                escaped += text.mid(i, 2).toUtf8();
                ++i;
            } else if (c <= 0x1F || c == 0x7F || qc.isSurrogate()) {
                escaped += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHexDigit = true;
            } else {
                escaped += QString(qc).toUtf8();
            }
        }
    }
    // Quoting keeps blanks at either end, which the reader would otherwise drop, and marks ";",
    // "," or "=" as part of the value.
    if (needsQuotes || escaped.startsWith(' ') || escaped.endsWith(' ') || escaped.startsWith('\t')
        || escaped.endsWith('\t')) {
        out += '"' + escaped + '"';
    } else {
        out += escaped;
    }
}
}

QSettings::SettingsMap parse(const QByteArray& bytes)
{
    QSettings::SettingsMap map;
    QByteArray data = bytes;
    // The byte order mark is dropped so a first "[General]" line is still seen as a section.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QString section;
    for (const QByteArray& raw : logicalLines(data)) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            // Without a closing "]" the rest of the line is the name: "[abc" gives "abc".
            section = sectionName(line.mid(1, (close < 0 ? line.size() : close) - 1));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines with no "=" or with nothing before it are skipped.
        if (equals <= 0)
            continue;
        // As QSettings names keys: no empty parts between, before or after the slashes.
        const QString key = unescapedKey(line.left(equals).trimmed());
        // Section "" and key "Start" give "/Start", which becomes "Start"; section "Nastav" and
        // key "a//b" give "Nastav/a/b".
        const QString fullKey = (section + u'/' + key).split(u'/', Qt::SkipEmptyParts).join(u'/');
        if (fullKey.isEmpty())
            continue;
        map.insert(fullKey, unescapedValue(line.mid(equals + 1)));
    }
    return map;
}

QByteArray serialize(const QSettings::SettingsMap& map)
{
    // Keys without a group first, under [General], then one section per group.
    QMap<QString, QList<std::pair<QString, QString>>> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Only the first slash splits: "A/B/C" goes to section "A" with key "B/C", written "B\C".
        // QMap sorts the empty section first, so [General] leads.
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        const QString key = slash < 0 ? it.key() : it.key().mid(slash + 1);
        sections[section].append({ key, it.value().toString() });
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // A blank line separates sections.
        if (!out.isEmpty())
            out += '\n';
        out += '[';
        if (it.key().isEmpty())
            out += "General";
        else if (it.key().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            out += '%' + it.key().toUtf8();
        else
            appendEscapedKey(out, it.key());
        out += "]\n";
        for (const auto& [key, value] : it.value()) {
            appendEscapedKey(out, key);
            out += '=';
            appendEscapedValue(out, value);
            out += '\n';
        }
    }
    return out;
}
}
