#pragma once

#include "exchange/CalendarEvents.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class CommandLine;
struct Platform;

// What `lomvida --ics` asks for, read from its options.
struct IcsRequest {
    QString file;
    QString user; // empty: the user the next start would select
    QDate from, to;
    std::optional<EventKinds> kinds; // none: everything the user has
};

// The request, or a one-line Czech message in error.
std::optional<IcsRequest> readIcsRequest(
    const CommandLine& commandLine, QDate today, QString* error);

// The words of --what ("smeny,dovolena,...") as kinds; nullopt for an unknown or no word.
std::optional<EventKinds> eventKindsOf(const QString& words);
// The kinds as the words of --what, in their order.
QString eventKindWords(EventKinds kinds);
// A date written D.M.YYYY; invalid otherwise.
QDate commandLineDate(const QString& text);

// Writes the file of the request for its user without touching anything else; returns a
// one-line Czech message, or an empty text on success. now: the export time.
QString exportIcs(Platform& platform, const IcsRequest& request, const QDateTime& now);

// The --ics command: the file written, exit status 0; or the message on standard error and 1.
int runIcsCommand(Platform& platform, const CommandLine& commandLine);
