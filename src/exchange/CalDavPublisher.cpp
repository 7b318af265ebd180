/*
 * Loads the CalDAV module by name and hands the publisher's network work to it. The free functions
 * answer from that module or from the UID alone. CalDavPublisher makes one transfer at its first
 * publish, reuses it afterwards, and passes the transfer's state batches and its end back out as
 * its own signals. Deciding what to send is left to planPublish, which gets the job's events, the
 * stored state and the suffix.
 */
#include "exchange/CalDavPublisher.h"

#include "exchange/PublishPlan.h"
#include "modules/caldav/CalDavModule.h"

#include <QRegularExpression>
#include <QTimer>

const CalDavModule* calDavModule(QString* error)
{
    return openModule<CalDavModule>("caldav", error);
}

QString calDavAddressProblem(const QUrl& url)
{
    QString error;
    const CalDavModule* module = calDavModule(&error);
    // Without the module, its load error is the answer, so no address counts as usable.
    return module != nullptr ? module->addressProblem(url) : error;
}

QString publishSummary(const PublishCounts& c)
{
    QString line = QStringLiteral(
        "Kalendář publikován: nových %1, změněných %2, smazaných %3, beze změny %4")
                       .arg(c.created)
                       .arg(c.changed)
                       .arg(c.deleted)
                       .arg(c.unchanged);
    if (c.repaired > 0)
        line += QStringLiteral(", opraveno %1").arg(c.repaired);
    return line + QLatin1Char('.');
}

bool isOwnUid(const QString& uid, const QString& ownSuffix)
{
    // The day and the kind before the user's part: "Jan" never claims "Petr-Jan"'s events.
    static const QRegularExpression head(QStringLiteral("^\\d{8}-[A-Za-z0-9]+$"));
    // With suffix "-Jan", "12345678-A1-Jan" leaves "12345678-A1" and matches, while
    // "12345678-A1-Petr-Jan" leaves a kind that contains a hyphen and fails.
    return !ownSuffix.isEmpty() && uid.endsWith(ownSuffix)
        && head.match(QStringView(uid).chopped(ownSuffix.size())).hasMatch();
}

QString resourceName(const QString& uid)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(uid)) + QStringLiteral(".ics");
}

int requestsInFlightFor(const QUrl& calendar)
{
    const CalDavModule* module = calDavModule();
    // Without the module the answer is one request at a time.
    return module != nullptr ? module->requestsInFlightFor(calendar) : 1;
}

CalDavPublisher::CalDavPublisher(QObject* parent)
    : QObject(parent)
{
}

CalDavPublisher::~CalDavPublisher() = default;

void CalDavPublisher::publish(Job job)
{
    QString error;
    const CalDavModule* module = calDavModule(&error);
    if (module == nullptr) {
        // The zero timer makes finished() arrive from the event loop after publish() returns, even
        // on this path.
        QTimer::singleShot(0, this, [this, error] {
            PublishReport report;
            report.problem = PublishReport::Problem::Server;
            report.message = error;
            emit finished(report);
        });
        return;
    }
    // The transfer is made once and kept; later jobs reuse it with the limits and parallelism
    // current at each call.
    if (!transfer_) {
        CalDavTransfer::Events events;
        events.stateChanged
            = [this](const QList<PublishedEvent>& entries, const QStringList& removed) {
                  emit stateChanged(entries, removed);
              };
        events.finished = [this](const PublishReport& report) { emit finished(report); };
        events.plan = [](const QUrl& calendar, const Job& job, const QUrl& listedFrom,
                          const QList<ListedResource>& listing) {
            return planPublish(calendar, job.events, job.state, listedFrom, listing, job.ownSuffix);
        };
        transfer_.reset(module->makeTransfer(std::move(events)));
    }
    transfer_->publish(std::move(job), limits_, parallel_);
}

bool CalDavPublisher::isRunning() const
{
    return transfer_ && transfer_->isRunning();
}
