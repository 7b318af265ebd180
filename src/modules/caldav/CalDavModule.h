#pragma once

#include "exchange/CalDavPublisher.h"
#include "exchange/Keyring.h"
#include "exchange/PublishPlan.h"
#include "platform/Modules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

// One publish run as the module makes it: Qt Network and its libraries stay out of a start.
class CalDavTransfer {
public:
    struct Events {
        std::function<void(const QList<Database::PublishedEvent>&, const QStringList&)>
            stateChanged;
        std::function<void(const PublishReport&)> finished;
        // What to send, decided by the program (planPublish); the module only carries it out.
        std::function<PublishPlan(const QUrl& calendar, const CalDavPublisher::Job& job,
            const QUrl& listedFrom, const QList<ListedResource>& listing)>
            plan;
    };
    virtual ~CalDavTransfer() = default;
    // As CalDavPublisher::publish; events.finished follows once, from the event loop.
    virtual void publish(CalDavPublisher::Job job, const PublishLimits& limits, int parallel) = 0;
    virtual bool isRunning() const = 0;
};

// The module "lomvida-caldav": publishing over the network and the password in the keyring.
struct CalDavModule {
    ModuleHeader header;
    CalDavTransfer* (*makeTransfer)(CalDavTransfer::Events events);
    QString (*addressProblem)(const QUrl& url);
    int (*requestsInFlightFor)(const QUrl& calendar);
    void (*readPassword)(const QString& key, QObject* context,
        std::function<void(Keyring::Result, const QString&)> done, int timeoutMs);
    void (*writePassword)(const QString& key, const QString& password, QObject* context,
        std::function<void(Keyring::Result)> done, int timeoutMs);
    void (*removePassword)(const QString& key, QObject* context,
        std::function<void(Keyring::Result)> done, int timeoutMs);
};

// The module, opened at first use; nullptr, with the reason in error, when it cannot be.
const CalDavModule* calDavModule(QString* error = nullptr);
