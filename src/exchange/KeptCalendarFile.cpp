/*
 * Keeps one .ics file per user up to date. The settings live in the database under "file.*" keys,
 * and KeptFileSettings reads and writes them. CalendarWatch signals queue user keys in pending_,
 * and one queued flush runs refresh for each key. refresh builds the calendar for the configured
 * years and compares it with the file, ignoring DTSTAMP lines. It writes the file only when
 * something changed and then records the current year, so refreshStale can redo stale or failed
 * files at start. Only the first failure of a run is emitted through writeFailed.
 */
#include "exchange/KeptCalendarFile.h"

#include "core/Session.h"
#include "exchange/IcsCommand.h"
#include "exchange/UserCalendar.h"
#include "platform/Files.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString onKey = QStringLiteral("file.on");
const QString pathKey = QStringLiteral("file.path");
const QString whatKey = QStringLiteral("file.what");
const QString yearsKey = QStringLiteral("file.years");
const QString writtenKey = QStringLiteral("file.year");

// The calendar without its export time: what decides whether the file changed.
QByteArray withoutStamps(const QByteArray& ics)
{
    // DTSTAMP is the export time, so every export would differ without removing it. The pattern
    // expects CRLF line ends. Being static, it is compiled once for all calls.
    static const QRegularExpression stamp(QStringLiteral("\r\nDTSTAMP:[^\r]*"));
    return QString::fromUtf8(ics).remove(stamp).toUtf8();
}
}

KeptFileSettings KeptFileSettings::read(const Database& database, const QString& user)
{
    KeptFileSettings settings;
    if (user.isEmpty())
        return settings;
    // Only keys beginning with "file." are fetched for this user.
    const QHash<QString, QString> values = database.userSettings(user, QStringLiteral("file."));
    // Any value other than "1", a missing one included, means off.
    settings.on = values.value(onKey) == QLatin1String("1");
    settings.path = values.value(pathKey);
    // An unknown or empty --what text keeps the default, allEventKinds.
    if (const std::optional<EventKinds> kinds = eventKindsOf(values.value(whatKey)))
        settings.kinds = *kinds;
    // Only "1" gives one year; anything else, a missing value included, gives two.
    settings.years = values.value(yearsKey) == QLatin1String("1") ? 1 : 2;
    // toInt gives 0 for a missing or non-numeric value, and refreshStale treats 0 as not written
    // this year.
    settings.writtenYear = values.value(writtenKey).toInt();
    return settings;
}

QHash<QString, QString> KeptFileSettings::values() const
{
    // writtenYear is left out, so saving settings never marks the file as written. Off is stored
    // as an empty text, which read treats as off.
    return { { onKey, on ? QStringLiteral("1") : QString() }, { pathKey, path },
        { whatKey, eventKindWords(kinds) }, { yearsKey, QString::number(years) } };
}

KeptCalendarFile::KeptCalendarFile(Session& session, QObject* parent)
    : QObject(parent)
    , session_(session)
{
    connect(&session_.calendarWatch, &CalendarWatch::calendarChanged, this,
        [this](const QString& user) {
            // Only the first announcement since the last flush posts a flush. Later ones just join
            // the list, and repeats are dropped, so a burst of changes for one user writes once.
            if (pending_.isEmpty())
                QMetaObject::invokeMethod(this, &KeptCalendarFile::flush, Qt::QueuedConnection);
            if (!pending_.contains(user))
                pending_.append(user);
        });
}

KeptCalendarFile::~KeptCalendarFile()
{
    // The program ends: what is pending is written, without a message any more.
    failureReported_ = true;
    flush();
}

void KeptCalendarFile::flush()
{
    // The list is copied and cleared before refreshing. A change announced during a refresh then
    // starts a new list and posts a new flush, instead of being cleared unseen.
    const QStringList users = pending_;
    pending_.clear();
    for (const QString& user : users)
        refresh(user);
}

QString KeptCalendarFile::pathProblem(const Session& session, const QString& path)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("Zadejte soubor kalendáře.");
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("Zadejte soubor kalendáře i se složkou, například "
                              "~/Nextcloud/smeny.ics.");
    // Example: for "/home/x/cal/s.ics", the folder "/home/x/cal" must exist; the file itself need
    // not.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return QStringLiteral("Složka %1 neexistuje.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    return Files::outputProblem(path, session.ownFiles());
}

QByteArray KeptCalendarFile::calendarOf(const QString& userKey, const KeptFileSettings& settings)
{
    const int year = session_.currentYear();
    // Example: in 2025, years 2 gives 1.1.2025 to 31.12.2026, and years 1 ends at 31.12.2025.
    const QDate from(year, 1, 1), to(year + settings.years - 1, 12, 31);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The user shown: as the program has it now (holiday set and calendar shown included).
    if (userKey == session_.userKey())
        return userCalendarIcs(session_, from, to, settings.kinds, now);
    // Another user: read from the data as a start would, without changing anything, in the
    // user's own holiday set.
    for (int position = 0; position < session_.store.UserNames.size(); ++position) {
        // The user key is the file name of the user's data file, matched against each position in
        // the store.
        if (QFileInfo(session_.store.filePathAt(position)).fileName() != userKey)
            continue;
        Session other(session_.platform);
        other.openReadOnlyBeside(session_);
        // A non-empty text from readUserAt ends in an empty calendar, which refresh counts as
        // failure.
        if (!other.readUserAt(position, year).isEmpty())
            return {};
        other.setHolidaySet(other.store.record.CzechHolidays != 0);
        return userCalendarIcs(other, from, to, settings.kinds, now);
    }
    return {};
}

bool KeptCalendarFile::refresh(const QString& userKey)
{
    // A read-only session writes nothing and reports the file as not current.
    if (session_.isReadOnly())
        return false;
    const KeptFileSettings settings = KeptFileSettings::read(session_.database, userKey);
    // With the option off or no path set, there is nothing to keep, which counts as current.
    if (!settings.on || settings.path.isEmpty())
        return true;
    const QByteArray calendar = calendarOf(userKey, settings);
    if (calendar.isEmpty())
        return false;
    bool readable = false;
    // The read is capped at 64 MiB. When the old file cannot be read, the new calendar is written
    // anyway.
    const QByteArray old = Files::read(settings.path, &readable, 64 * 1024 * 1024);
    QString problem;
    // Example: two exports that differ only in their DTSTAMP lines compare equal, and the file
    // stays untouched.
    if (!readable || withoutStamps(old) != withoutStamps(calendar))
        problem = session_.writeExport(settings.path, calendar);
    if (!problem.isEmpty()) {
        if (!failureReported_) {
            failureReported_ = true;
            emit writeFailed(
                QStringLiteral("Soubor kalendáře se nepodařilo aktualizovat: %1").arg(problem));
        }
        // Owed: no year is written any more, so the next start tries again (refreshStale).
        if (settings.writtenYear != 0 && session_.database.isWritable())
            session_.database.setUserSettings(userKey, { { writtenKey, QStringLiteral("0") } });
        return false;
    }
    // The year is stored only after success, and only when it changed, so a normal refresh does
    // not write to the database.
    if (settings.writtenYear != session_.currentYear() && session_.database.isWritable())
        session_.database.setUserSettings(
            userKey, { { writtenKey, QString::number(session_.currentYear()) } });
    return true;
}

void KeptCalendarFile::refreshStale()
{
    for (int position = 0; position < session_.store.UserNames.size(); ++position) {
        const QString user = QFileInfo(session_.store.filePathAt(position)).fileName();
        const KeptFileSettings settings = KeptFileSettings::read(session_.database, user);
        // A failed refresh stored 0, which never equals the current year, so that user is retried
        // here.
        if (settings.on && settings.writtenYear != session_.currentYear())
            refresh(user);
    }
}
