/*
 * Handles the ICS export command: reads the options into a request, checks and defaults its date
 * range and event kinds, then opens the user's data read-only and writes the events to a file.
 * Every failure is a single Czech line; runIcsCommand prints it and returns 1, or returns 0 when
 * the export reported no error.
 */
#include "exchange/IcsCommand.h"

#include "core/CommandLine.h"
#include "core/Session.h"
#include "core/UserStore.h"
#include "exchange/UserCalendar.h"
#include "platform/Clock.h"

#include <QRegularExpression>

namespace {
constexpr int longestRangeYears = 10;
}

QDate commandLineDate(const QString& text)
{
    // Day and month take one or two digits, the year exactly four; 31.2.2025 matches the form but
    // yields an invalid date, which callers reject.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

namespace {
// This order is the order eventKindWords writes, and each word is what eventKindsOf accepts back.
const std::pair<const char*, EventKind> kindWords[] = {
    { "smeny", EventKind::Shift },
    { "dovolena", EventKind::Vacation },
    { "terminy", EventKind::Appointment },
    { "nepravidelne", EventKind::IrregularAppointment },
    { "svatky", EventKind::Holiday },
};
}

QString eventKindWords(EventKinds kinds)
{
    QStringList words;
    for (const auto& [word, kind] : kindWords) {
        if (kinds & kind)
            words.append(QLatin1String(word));
    }
    return words.join(QLatin1Char(','));
}

std::optional<EventKinds> eventKindsOf(const QString& words)
{
    const auto& names = kindWords;
    EventKinds kinds;
    // Words are trimmed and lower-cased before lookup; duplicates set the same flag again, and any
    // unknown word, an empty one included as from an empty value, rejects the whole list.
    for (const QString& word : words.split(QLatin1Char(','))) {
        const QString w = word.trimmed().toLower();
        const auto found = std::find_if(std::begin(names), std::end(names),
            [&](const auto& n) { return w == QLatin1String(n.first); });
        if (found == std::end(names))
            return std::nullopt;
        kinds |= found->second;
    }
    return kinds;
}

std::optional<IcsRequest> readIcsRequest(
    const CommandLine& commandLine, QDate today, QString* error)
{
    // error is written only when nothing is returned; kinds stays empty without --what, which the
    // export reads as every kind.
    IcsRequest request;
    request.file = commandLine.value(QStringLiteral("ics"));
    request.user = commandLine.value(QStringLiteral("user"));
    if (request.file.trimmed().isEmpty()) {
        *error = QStringLiteral("Chybí název souboru za volbou --ics.");
        return std::nullopt;
    }
    if (commandLine.isSet(QStringLiteral("user")) && trimBlanks(request.user).isEmpty()) {
        *error = QStringLiteral("Chybí jméno uživatele za volbou --user.");
        return std::nullopt;
    }
    if (commandLine.isSet(QStringLiteral("what"))) {
        request.kinds = eventKindsOf(commandLine.value(QStringLiteral("what")));
        if (!request.kinds) {
            *error
                = QStringLiteral("Neznámý druh ve volbě --what „%1“; možné jsou smeny, dovolena, "
                                 "terminy, nepravidelne, svatky.")
                      .arg(commandLine.value(QStringLiteral("what")));
            return std::nullopt;
        }
    }
    // One of the two alone: the rest of its year.
    request.from = QDate(today.year(), 1, 1);
    request.to = QDate(today.year(), 12, 31);
    // With --from 15.3.2024 alone the range is 15.3.2024 to 31.12.2024; with --to 10.2.2026 alone
    // it is 1.1.2026 to 10.2.2026; with both, each is taken as given.
    for (const char* name : { "from", "to" }) {
        const QString option = QLatin1String(name);
        if (!commandLine.isSet(option))
            continue;
        const QDate date = commandLineDate(commandLine.value(option));
        if (!date.isValid()) {
            *error = QStringLiteral("Neplatné datum „%1“ ve volbě --%2; zadejte den.měsíc.rok, "
                                    "například 1.1.2025.")
                         .arg(commandLine.value(option).trimmed(), option);
            return std::nullopt;
        }
        if (option == QLatin1String("from")) {
            request.from = date;
            if (!commandLine.isSet(QStringLiteral("to")))
                request.to = QDate(date.year(), 12, 31);
        } else {
            request.to = date;
            if (!commandLine.isSet(QStringLiteral("from")))
                request.from = QDate(date.year(), 1, 1);
        }
    }
    if (request.to < request.from) {
        *error = QStringLiteral("Konec rozsahu (--to) leží před jeho začátkem (--from).");
        return std::nullopt;
    }
    // The end must fall before the start plus ten years: from 1.1.2025, 31.12.2034 is accepted and
    // 1.1.2035 refused.
    if (request.to >= request.from.addYears(longestRangeYears)) {
        *error = QStringLiteral("Rozsah exportu je delší než %1 let.").arg(longestRangeYears);
        return std::nullopt;
    }
    return request;
}

QString exportIcs(Platform& platform, const IcsRequest& request, const QDateTime& now)
{
    Session session(platform);
    if (const QString problem = session.openReadOnly(request.user); !problem.isEmpty())
        return problem;
    const bool hasCycle = session.store.CycleLength > 0;
    EventKinds kinds = request.kinds.value_or(allEventKinds);
    if (!hasCycle) {
        // Shifts asked for by --what are an error for a user without a cycle; when --what was
        // omitted they are dropped silently.
        if (request.kinds && (kinds & EventKind::Shift))
            return QStringLiteral("Uživatel „%1“ nemá nastavený cyklus směn nepřetržitého provozu.")
                .arg(session.currentUserName());
        kinds &= ~EventKinds(EventKind::Shift);
    }
    return session.writeExport(
        request.file, userCalendarIcs(session, request.from, request.to, kinds, now));
}

int runIcsCommand(Platform& platform, const CommandLine& commandLine)
{
    QString error;
    const std::optional<IcsRequest> request
        = readIcsRequest(commandLine, platform.clock.today(), &error);
    // The default range uses the platform clock's today, while the export time passed on is the
    // current UTC time.
    if (request)
        error = exportIcs(platform, *request, QDateTime::currentDateTimeUtc());
    if (error.isEmpty())
        return 0;
    printErrorLine(error);
    return 1;
}
