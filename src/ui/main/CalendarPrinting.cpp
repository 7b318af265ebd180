/*
 * Prints, previews or saves as PDF the calendar the main window shows. Each action first refuses
 * while the day panel is open, then takes one PrintPageContent from the current grid and a
 * heading, and gives the platform printing service a callback that paints that content into the
 * target rectangle. Failures become a message dialog. After printing and preview, the appointment
 * list is shown again when the shown view's record flag asks for it; saving a PDF does not do
 * this.
 */
#include "ui/main/CalendarPrinting.h"

#include "core/Session.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Printing.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/DayInfoPanel.h"
#include "ui/main/MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QStandardPaths>

CalendarPrinting::CalendarPrinting(Session& session, MainWindow& window)
    : QObject(&window)
    , session_(session)
    , window_(window)
{
}

PrintPageContent CalendarPrinting::page() const
{
    // The name as the user list shows it.
    const QString heading = printHeading(session_.ShownYear, session_.PrintHeaderMode,
        window_.userList()->currentText(), session_.PrintHeaderName);
    return makePrintPage(window_.calendarArea()->grid(), heading);
}

bool CalendarPrinting::canPrint() const
{
    return !window_.calendarArea()->dayPanelOpen();
}

void CalendarPrinting::afterPrint()
{
    // Any non-zero ViewMode counts as view 1.
    const int view = session_.ViewMode != 0 ? 1 : 0;
    if (session_.store.record.ShowRegularDate[std::size_t(view)] != 0)
        window_.appointmentList()->show();
}

void CalendarPrinting::Tisk()
{
    if (!canPrint())
        return;
    // The page is taken once; the callback paints from this copy.
    const PrintPageContent content = page();
    const PrintOutcome outcome = session_.platform.printing.print(
        [&](QPainter& painter, const QRectF& target) { paintPrintPage(painter, target, content); });
    // Runs whether printing worked or not, before any message.
    afterPrint();
    if (outcome.ok)
        return;
    // Without a printer the message points to saving as PDF instead of the general failure text.
    if (outcome.noPrinter) {
        session_.platform.dialogs.message(&window_,
            QStringLiteral("Není k dispozici žádná tiskárna. Kalendář můžete uložit jako PDF "
                           "(Soubory – Uložit jako PDF...)."),
            MessageIcon::Exclamation);
        return;
    }
    QString text = QStringLiteral("Tisk se nepodařil.");
    // A reason, when given, goes on its own line below the general text.
    if (!outcome.reason.isEmpty())
        text += QLatin1Char('\n') + outcome.reason;
    session_.platform.dialogs.message(&window_, text, MessageIcon::Exclamation);
}

void CalendarPrinting::preview()
{
    if (!canPrint())
        return;
    const PrintPageContent content = page();
    session_.platform.printing.preview(&window_,
        [&](QPainter& painter, const QRectF& target) { paintPrintPage(painter, target, content); });
    afterPrint();
}

void CalendarPrinting::savePdf()
{
    if (!canPrint())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known.
    if (folder.isEmpty())
        folder = QDir::homePath();
    // For year 2024 and user text "Směna 1 " the suggestion ends in "Lomvida 2024 Směna 1.pdf".
    const QString suggested = folder
        + QStringLiteral("/Lomvida %1 %2.pdf")
              .arg(session_.ShownYear, window_.userList()->currentText().trimmed());
    QString path = session_.platform.dialogs.saveFileName(&window_,
        QStringLiteral("Uložit jako PDF"), suggested, QStringLiteral("Dokument PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The check ignores case, so "plan.PDF" stays as is and "plan" becomes "plan.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const PrintPageContent content = page();
    const PrintOutcome outcome = session_.platform.printing.writePdf(
        path,
        [&](QPainter& painter, const QRectF& target) { paintPrintPage(painter, target, content); },
        session_.ownFiles());
    // Unlike Tisk and preview, saving does not call afterPrint.
    if (outcome.ok)
        return;
    QString text = QStringLiteral("Kalendář se nepodařilo uložit jako PDF.");
    if (!outcome.reason.isEmpty())
        text += QLatin1Char('\n') + outcome.reason;
    session_.platform.dialogs.message(&window_, text, MessageIcon::Exclamation);
}
