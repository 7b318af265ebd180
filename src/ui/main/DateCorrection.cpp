/*
 * Asks the user for a new system date in a text dialog, reads the answer in one of three date
 * layouts and passes a date between 1980 and 2099 to the platform's date setter. readCorrectedDate
 * is the parser on its own. correctSystemDate fills the dialog with today in the same short format
 * that the parser tries first, so an unchanged answer reads back to the same date.
 */
#include "ui/main/DateCorrection.h"

#include "core/Session.h"
#include "platform/DateSetter.h"
#include "platform/Text.h"
#include "platform/gui/Dialogs.h"

namespace {

// The regional short date, always with a four-digit year so that the answer reads back.
QString shortDateFormat()
{
    QString format = regionalLocale().dateFormat(QLocale::ShortFormat);
    // A regional format with a two-digit year, such as d.M.yy, becomes d.M.yyyy; a format that
    // already holds yyyy is left alone.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

QDate readCorrectedDate(const QString& answer)
{
    const QString text = answer.trimmed();
    const QLocale locale = regionalLocale();
    // The first format that gives a valid date wins, so d.M.yyyy and its spaced form still work
    // when the region uses another layout.
    for (const QString& format :
        { shortDateFormat(), QStringLiteral("d.M.yyyy"), QStringLiteral("d. M. yyyy") }) {
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

bool correctSystemDate(Session& session, QWidget* parent)
{
    Dialogs& dialogs = session.platform.dialogs;
    const QString preset = regionalLocale().toString(session.today(), shortDateFormat());
    const QString answer = dialogs.input(parent, QStringLiteral("Změna systémového data"),
        QStringLiteral("Zde si můžete upravit nastavení data ve Vašem počítači. Stačí zadat "
                       "správné datum a OK. Datum napište ve formátu d.m.rrrr  "),
        preset);
    // A blank answer returns false with no message, so nothing is redrawn.
    if (answer.trimmed().isEmpty())
        return false;
    const QDate date = readCorrectedDate(answer);
    if (!date.isValid()) {
        dialogs.message(parent,
            QStringLiteral("„") + answer.trimmed()
                + QStringLiteral("“ není platné datum. Datum napište ve formátu d.m.rrrr."),
            MessageIcon::Exclamation);
        return false;
    }
    // Out-of-range years are refused with an information message but still return true, so the
    // caller redraws.
    if (date.year() < 1980 || date.year() > 2099) {
        dialogs.message(parent, QStringLiteral("Rozsah nastavení data je 1.1.1980 - 31.12.2099   "),
            MessageIcon::Information);
        return true;
    }
    QString error;
    // A failed set still returns true; the setter's error text, when there is one, is added on its
    // own line.
    if (!session.platform.dateSetter.setDate(date, &error)) {
        QString text = QStringLiteral("Systémové datum se nepodařilo změnit.");
        if (!error.isEmpty())
            text += QLatin1Char('\n') + error;
        dialogs.message(parent, text, MessageIcon::Exclamation);
    }
    return true;
}
