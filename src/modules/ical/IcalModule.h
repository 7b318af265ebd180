#pragma once

#include "exchange/CalendarEvents.h"
#include "platform/Modules.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The module "lomvida-ical": the calendar files as libical builds and reads them.
struct IcalModule {
    ModuleHeader header;
    // icsCalendar
    QByteArray (*calendar)(const std::vector<CalendarEvent>& events, const QString& userName,
        const QDateTime& stamp, const QString& timeZone);
    // icsResourceBody
    QByteArray (*resourceBody)(const QByteArray& calendarText, const QDateTime& now);
};
