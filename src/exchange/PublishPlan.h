#pragma once

#include "exchange/CalDavPublisher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

// A resource of the calendar as the server lists it (PROPFIND, Depth 1).
struct ListedResource {
    QString href; // as the server wrote it
    QString etag;
    QString uid; // when the listing carried the resource's data; else empty
};

// One request of a publish.
struct PublishAction {
    enum Kind {
        Create, // PUT with If-None-Match: *
        Write, // PUT with If-Match: etag (none known: the engine asks for it first)
        Delete, // DELETE with If-Match: etag (none known: the engine asks for it first)
    };
    Kind kind = Create;
    QString uid;
    QUrl url;
    QString etag;
    int event = -1; // the index into the events, for Create and Write
    bool repair = false; // puts back what another client changed or deleted
    bool operator==(const PublishAction&) const = default;
};

struct PublishPlan {
    std::vector<PublishAction> actions;
    QList<Database::PublishedEvent> learnt; // state entries stored as they are, an ETag learnt
    QStringList forgotten; // UIDs dropped from the state, nothing sent for them
    int unchanged = 0;
};

// What a run sends to the calendar: the events as they go out, the stored state, and the
// server's listing (hrefs relative to listedFrom). Nothing outside the calendar is written to
// or deleted; resources whose UID is not ours (ownSuffix) are never touched; an event of ours
// the server lacks or holds in another version is put back; a DELETE goes only with the ETag
// the server
// gave.
PublishPlan planPublish(const QUrl& calendar, const std::vector<OutgoingEvent>& events,
    const QList<Database::PublishedEvent>& state, const QUrl& listedFrom,
    const QList<ListedResource>& listing, const QString& ownSuffix);
