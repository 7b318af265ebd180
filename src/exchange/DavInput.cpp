/*
 * Checks addresses and values a CalDAV server sends before any goes back to it. Origins are
 * compared with default ports filled in, and paths are parsed into decoded segments;
 * resourceInCalendar combines both to accept only a direct member of the calendar and rebuild its
 * address in one encoding.
 */
#include "exchange/DavInput.h"

#include <QByteArrayList>

#include <algorithm>
#include <optional>

namespace {
int portOf(const QUrl& url)
{
    // A missing port counts as 443 for https and 80 otherwise, so an address with and without :443
    // match.
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && portOf(a) == portOf(b);
}

// A path as a server reads it: its segments decoded, dot segments applied; whether it names a
// collection (ends with "/"). Nothing for a path no server should be given: not absolute, an
// empty segment inside, a segment that decodes to a slash or a control character.
struct Segments {
    QByteArrayList names;
    bool collection = false;
};
std::optional<Segments> segmentsOf(const QUrl& url)
{
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (!path.startsWith('/'))
        return std::nullopt;
    Segments out;
    const QByteArrayList parts = path.mid(1).split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        const QByteArray name = QByteArray::fromPercentEncoding(parts[i]);
        for (const char c : name) {
            if (c == '/' || c == '\\' || uchar(c) < 0x20 || uchar(c) == 0x7f)
                return std::nullopt;
        }
        // collection follows the last segment: /a/b/ ends in an empty segment and is a collection
        // with names a and b; a trailing dot segment also leaves it set.
        out.collection = last;
        if (name == ".")
            continue;
        if (name == "..") {
            // A .. at the root stays at the root.
            if (!out.names.isEmpty())
                out.names.removeLast();
            continue;
        }
        if (name.isEmpty()) {
            if (!last)
                return std::nullopt;
            continue;
        }
        out.names.append(name);
        out.collection = false;
    }
    return out;
}
}

bool sameDavServer(const QUrl& from, const QUrl& to)
{
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0 || !to.userInfo().isEmpty())
        return false;
    if (from.scheme() == to.scheme())
        return portOf(from) == portOf(to);
    // Across schemes only http to https is accepted, with no port comparison.
    return from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https");
}

QUrl resourceInCalendar(const QUrl& calendar, const QUrl& base, const QString& href)
{
    const QUrl given(href.trimmed(), QUrl::TolerantMode);
    if (href.trimmed().isEmpty() || !given.isValid())
        return {};
    const QUrl url = base.resolved(given);
    if (!url.isValid() || !sameOrigin(url, calendar) || !url.userInfo().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return {};
    const std::optional<Segments> inside = segmentsOf(calendar);
    const std::optional<Segments> resource = segmentsOf(url);
    // With calendar /dav/cal/, href a.ics gives dav, cal, a.ics and passes; sub/a.ics has one name
    // too many, ../a.ics differs in the second name.
    if (!inside || !resource || resource->collection
        || resource->names.size() != inside->names.size() + 1)
        return {};
    for (qsizetype i = 0; i < inside->names.size(); ++i) {
        if (resource->names[i] != inside->names[i])
            return {};
    }
    // Written as we would write it: each segment encoded again, the same way every time.
    QByteArray path;
    // Only unreserved characters stay plain, so %7E and ~ yield the same path.
    for (const QByteArray& name : resource->names)
        path += '/' + name.toPercentEncoding();
    QUrl out = calendar.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    out.setPath(QString::fromLatin1(path), QUrl::TolerantMode);
    return out;
}

bool isSafeHeaderValue(const QString& value)
{
    if (value.isEmpty() || value.size() > maxHeaderValue)
        return false;
    // Each character must lie between 0x21 and 0x7e, so spaces and tabs are refused too.
    return std::all_of(value.cbegin(), value.cend(),
        [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}
