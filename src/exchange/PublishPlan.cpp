#include "exchange/PublishPlan.h"

#include "exchange/DavInput.h"

#include <QHash>
#include <QSet>

PublishPlan planPublish(const QUrl& calendar, const std::vector<OutgoingEvent>& events,
    const QList<Database::PublishedEvent>& state, const QUrl& listedFrom,
    const QList<ListedResource>& listing, const QString& ownSuffix)
{
    PublishPlan plan;
    const QString name = calendar.toString(QUrl::FullyEncoded);
    const auto inside = [&](const QUrl& base, const QString& href) {
        return resourceInCalendar(calendar, base, href).toString(QUrl::FullyEncoded);
    };

    // What the server holds now, by address; anything it places outside the calendar is not
    // ours to touch, and an ETag that may not go back in a header is as good as none.
    QHash<QString, QString> etagAt;
    QHash<QString, QString> ownAt; // address -> UID, for resources known to be ours
    for (const ListedResource& r : listing) {
        const QString href = inside(listedFrom, r.href);
        if (href.isEmpty())
            continue;
        etagAt.insert(href, isSafeHeaderValue(r.etag) ? r.etag : QString());
        if (isOwnUid(r.uid, ownSuffix))
            ownAt.insert(href, r.uid);
    }

    // The stored state of this calendar; an entry of another calendar, or one whose address
    // lies outside this one (kept by an older run), goes and its event is written anew.
    QHash<QString, Database::PublishedEvent> known;
    QStringList order; // the state's order, for a plan that is the same every time
    for (Database::PublishedEvent e : state) {
        const QString href = e.calendar == name ? inside(calendar, e.href) : QString();
        if (href.isEmpty()) {
            plan.forgotten.append(e.uid);
            continue;
        }
        e.href = href;
        known.insert(e.uid, e);
        order.append(e.uid);
    }
    // Ours on the server but not in the state (the state lost): taken over with no content
    // known, so they are written or deleted once.
    QSet<QString> knownHrefs;
    for (const Database::PublishedEvent& e : std::as_const(known))
        knownHrefs.insert(e.href);
    for (const ListedResource& r : listing) {
        const QString href = inside(listedFrom, r.href);
        if (href.isEmpty() || !ownAt.contains(href) || known.contains(r.uid)
            || knownHrefs.contains(href))
            continue;
        known.insert(r.uid, { r.uid, name, href, etagAt.value(href), QString() });
        knownHrefs.insert(href);
        order.append(r.uid);
    }

    QSet<QString> exported;
    for (int i = 0; i < int(events.size()); ++i) {
        const OutgoingEvent& event = events[std::size_t(i)];
        exported.insert(event.uid);
        const auto it = known.constFind(event.uid);
        if (it == known.cend()) {
            plan.actions.push_back({ PublishAction::Create, event.uid,
                calendar.resolved(QUrl::fromEncoded(resourceName(event.uid).toLatin1())), {}, i,
                false });
            continue;
        }
        const Database::PublishedEvent& before = *it;
        const bool same = before.hash == event.hash && !before.hash.isEmpty();
        if (!etagAt.contains(before.href)) {
            // Deleted on the server, or the whole calendar gone or emptied.
            plan.actions.push_back(
                { PublishAction::Create, event.uid, QUrl(before.href), {}, i, same });
            continue;
        }
        const QString now = etagAt.value(before.href);
        // Another version than the one written last: changed by another client. A server that
        // lists no ETag cannot tell, and an entry without one learns it now.
        const bool edited = !now.isEmpty() && !before.etag.isEmpty() && now != before.etag;
        if (same && !edited) {
            ++plan.unchanged;
            if (before.etag.isEmpty() && !now.isEmpty()) {
                Database::PublishedEvent learnt = before;
                learnt.etag = now;
                plan.learnt.append(learnt);
            }
            continue;
        }
        plan.actions.push_back({ PublishAction::Write, event.uid, QUrl(before.href),
            now.isEmpty() ? before.etag : now, i, same });
    }
    for (const QString& uid : std::as_const(order)) {
        const Database::PublishedEvent& e = known[uid];
        if (exported.contains(uid))
            continue;
        if (!etagAt.contains(e.href)) {
            plan.forgotten.append(uid); // already gone
            continue;
        }
        // Only the version listed is deleted; without a usable ETag the engine asks for it.
        plan.actions.push_back(
            { PublishAction::Delete, uid, QUrl(e.href), etagAt.value(e.href), -1, false });
    }
    return plan;
}
