/*
 * Reads numbers typed with a point as the decimal separator, rounds half to even, and turns hour
 * figures, day-month keys and starred counts into text. The functions keep no state; leadingNumber
 * only narrows leadingDecimal, and hourText relies on withoutGrouping to set the option it tests.
 */
#include "rules/Numbers.h"

#include <climits>
#include <cmath>

float leadingNumber(const QString& text)
{
    return float(leadingDecimal(text));
}

double leadingDecimal(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    const qsizetype start = i;
    bool point = false;
    // Only spaces are skipped before the number; the scan then stops at a second point, so "1.2.3"
    // reads as 1.2.
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            break;
    }
    // toDouble reads "7." and ".5"; a lone "." is no number.
    bool ok = false;
    const double value = QStringView(text).mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    // Ties are settled on the floor: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is
    // odd, so it gives -2.
    const double down = std::floor(value);
    const double diff = value - down;
    long long r = static_cast<long long>(down);
    if (diff > 0.5 || (diff == 0.5 && (r % 2 != 0)))
        ++r;
    return int(r);
}

QString hourText(double hours, const QLocale& locale)
{
    if (locale.numberOptions() & QLocale::OmitGroupSeparator)
        return locale.toString(hours, 'g', 7);
    // The copy carries OmitGroupSeparator, so the second call formats at once and the recursion
    // never goes deeper.
    return hourText(hours, withoutGrouping(locale));
}

QLocale withoutGrouping(const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain;
}

QString dayMonthKey(int day, int month)
{
    return QString::number(day) + u'.' + QString::number(month);
}

QString countWithStar(int count, const char* sign, int starred)
{
    return QString::number(count) + QLatin1String(sign) + QString::number(starred) + u'*';
}

QString dayMonthText(int day, int month)
{
    return dayMonthKey(day, month) + u'.';
}

QString trimmedField(const QString& text)
{
    qsizetype b = 0, e = text.size();
    // NUL counts as blank along with every character QChar::isSpace accepts.
    auto blank = [](QChar c) { return c == u' ' || c == QChar(0) || c.isSpace(); };
    while (b < e && blank(text.at(b)))
        ++b;
    while (e > b && blank(text.at(e - 1)))
        --e;
    return text.mid(b, e - b);
}
