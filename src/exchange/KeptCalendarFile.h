#pragma once

#include "exchange/CalendarEvents.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class Database;
class Session;

// A user's calendar file kept current ("Udržovat soubor kalendáře aktuální"): a path, the
// kinds and the years from the current one, stored in the database under "file.*" (a copy of
// the user does not take them; a rename carries them).
struct KeptFileSettings {
    bool on = false;
    QString path;
    EventKinds kinds = allEventKinds;
    int years = 2; // this year, or this and the next
    int writtenYear = 0; // the current year when the file was last written

    static KeptFileSettings read(const Database& database, const QString& user);
    // The values to store (the written year stays as it is).
    QHash<QString, QString> values() const;
    bool operator==(const KeptFileSettings&) const = default;
};

// Writes the kept-current calendar file of a user again whenever the session's
// CalendarWatch says the calendar may have changed (once the event loop is back, so a change
// in the middle of a user switch is written as the session ends up; what is still pending at
// the end is written then), and at start when the file holds other years than it should. The file
// is replaced in one step (temporary, checked sync, rename), only when its events changed; it is
// never written inside the program's own folders. A file that cannot be written is reported once
// per run (writeFailed), never retried in a loop, and written again at the next start.
class KeptCalendarFile : public QObject {
    Q_OBJECT
public:
    // Listens to session.calendarWatch.
    explicit KeptCalendarFile(Session& session, QObject* parent = nullptr);
    ~KeptCalendarFile() override;

    // Writes the user's file when the option is on and its contents differ; true when the
    // file is current afterwards (or the option is off).
    bool refresh(const QString& userKey);
    // At start: every user whose file holds the years of another year.
    void refreshStale();
    // The users announced since the last time the event loop ran, written now.
    void flush();
    bool hasPending() const { return !pending_.isEmpty(); }

    // Why a path cannot be the kept-current file (one Czech line), or empty.
    static QString pathProblem(const Session& session, const QString& path);

signals:
    // The first failure of the run, in plain Czech.
    void writeFailed(const QString& message);

private:
    QByteArray calendarOf(const QString& userKey, const KeptFileSettings& settings);

    Session& session_;
    bool failureReported_ = false;
    QStringList pending_;
};
