#pragma once

#include <QObject>
#include <QString>

// The one place that tells whoever keeps a copy of a user's calendar outside the program (the
// kept-current calendar file, publishing to a calendar server, reminders) that what the
// calendar holds may have changed. The session owns it (Session::calendarWatch); connect to
// calendarChanged, which comes after:
//   - every save of a user record (the settings window's OK, the vacation roll-over, the view
//     and holiday choice saved on leaving a user or at the end, a reminder armed),
//   - day changes stored or removed,
//   - shift times or the calendar file's settings stored,
//   - a change of the holiday set (Ctrl+C / Ctrl+S) or of the option "holidays by law",
//   - at start, for every user, when this run's year is not the last run's year.
// userKey is the user's file name as the data folder spells it (Session::userKey()). It says
// "may": a listener compares with what it wrote last and does nothing when that is the same.
class CalendarWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void notify(const QString& userKey)
    {
        if (!userKey.isEmpty())
            emit calendarChanged(userKey);
    }

signals:
    void calendarChanged(const QString& userKey);
};
