#pragma once

#include <QString>
#include <QUrl>

// What a CalDAV server gives is outside input: checked before anything goes back to it.

// Whether `to` is on the server of `from`: the same host and port, where http may become https.
// Discovery, redirects and the password never leave it.
bool sameDavServer(const QUrl& from, const QUrl& to);

// A resource the server names by href (relative to base, the address its answer came from),
// resolved and normalised as a server reads it: percent-encoding undone, "." and ".." applied.
// The address to send to when it is one resource directly inside the collection `calendar`, on
// the calendar's own origin (scheme, host, port); an empty URL for anything else: the
// collection itself, a member of a sub-collection, a sibling, another server, a user name, a
// query, an encoded slash, a control character.
QUrl resourceInCalendar(const QUrl& calendar, const QUrl& base, const QString& href);

// Whether a value the server gave may go back to it in a header (an ETag in If-Match): at most
// maxHeaderValue characters of printable ASCII, nothing that could end or fold a header line.
constexpr qsizetype maxHeaderValue = 512;
bool isSafeHeaderValue(const QString& value);
