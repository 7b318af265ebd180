#pragma once

#include <QDate>
#include <QString>

class QWidget;
class Session;

// The answer of the date dialog: the regional short date, d.m.yyyy or d. m. yyyy.
QDate readCorrectedDate(const QString& answer);

// Asks for a new system date and sets it; every refusal and failure is explained in a
// message. True when a date was read (set or not): the calendar is then drawn again.
bool correctSystemDate(Session& session, QWidget* parent);
