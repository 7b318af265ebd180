#include "core/ShiftTimesBook.h"

#include "store/Database.h"

namespace {
QString timeKey(int kind)
{
    return QStringLiteral("times.%1").arg(kind);
}
const QString alarmKey = QStringLiteral("times.alarm");
}

ShiftTimes shiftTimesOf(const Database& database, const QString& user)
{
    ShiftTimes times;
    if (user.isEmpty())
        return times;
    const QHash<QString, QString> values = database.userSettings(user, QStringLiteral("times."));
    for (int kind = 1; kind <= 4; ++kind)
        times.start[std::size_t(kind - 1)] = shiftTimeOf(values.value(timeKey(kind)));
    times.alarmMinutes = alarmMinutesOf(values.value(alarmKey));
    return times;
}

QString storeShiftTimes(Database& database, const QString& user, const ShiftTimes& times)
{
    QHash<QString, QString> values;
    for (int kind = 1; kind <= 4; ++kind) {
        const std::optional<QTime>& start = times.start[std::size_t(kind - 1)];
        values.insert(timeKey(kind), start ? shiftTimeText(*start) : QString());
    }
    values.insert(alarmKey, times.alarmMinutes ? QString::number(*times.alarmMinutes) : QString());
    if (database.setUserSettings(user, values))
        return {};
    return database.lastError().isEmpty()
        ? QStringLiteral("Časy směn nelze uložit.")
        : database.lastError();
}

ShiftHourTexts shiftHourTexts(const UserRecord& record)
{
    ShiftHourTexts texts;
    for (std::size_t k = 1; k <= 8; ++k)
        texts.hours[k] = record.ShiftHours[k].text();
    texts.weekendHoursDiffer = record.WeekendHoursDiffer[1] != 0;
    return texts;
}
