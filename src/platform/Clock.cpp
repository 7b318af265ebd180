/*
 * Gives the real date from the system clock.
 */
#include "platform/Clock.h"

QDate SystemClock::today() const
{
    return QDate::currentDate();
}
