// Stores per-user settings and day changes in the database of a data folder, as the program
// stores them, for the tests written in other languages.
// Usage: lomvida_seeddatabase DATA_FOLDER USER_FILE [KEY=VALUE | change:YYYY-MM-DD=KIND]...
#include "store/Database.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: %s DATA_FOLDER USER_FILE [KEY=VALUE|change:DATE=KIND]...\n", argv[0]);
        return 2;
    }
    Database database;
    const QString problem = database.open(QString::fromLocal8Bit(argv[1]));
    if (!problem.isEmpty() || !database.isWritable()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    const QString user = QString::fromUtf8(argv[2]);
    QHash<QString, QString> settings;
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromUtf8(argv[i]);
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals < 0)
            return 2;
        const QString key = argument.left(equals), value = argument.mid(equals + 1);
        if (key.startsWith(QLatin1String("change:"))) {
            const QDate date = QDate::fromString(key.mid(7), Qt::ISODate);
            if (!database.setDayChange(user, { date, value.toInt(), {} }))
                return 1;
        } else {
            settings.insert(key, value);
        }
    }
    return database.setUserSettings(user, settings) ? 0 : 1;
}
