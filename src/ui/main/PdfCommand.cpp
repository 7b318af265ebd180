#include "ui/main/PdfCommand.h"

#include "core/CommandLine.h"
#include "core/Session.h"
#include "platform/gui/Printing.h"
#include "rules/Holidays.h"
#include "ui/main/DrawingInputs.h"
#include "ui/main/PrintPage.h"

#include <QDir>
#include <QRegularExpression>

int runPdfCommand(const CommandLine& commandLine, Platform& platform)
{
    const QString path = commandLine.value(QStringLiteral("pdf"));
    const QString yearText = commandLine.value(QStringLiteral("year"));
    const QString view = commandLine.value(QStringLiteral("view"));
    if (path.trimmed().isEmpty()) {
        printErrorLine(QStringLiteral("Chybí název souboru za volbou --pdf."));
        return 1;
    }
    if (commandLine.isSet(QStringLiteral("year"))
        && !QRegularExpression(QStringLiteral("^[0-9]{4}$")).match(yearText).hasMatch()) {
        printErrorLine(QStringLiteral("Rok musí mít čtyři číslice (např. 2027)."));
        return 1;
    }
    if (commandLine.isSet(QStringLiteral("view")) && view != QStringLiteral("pracovni")
        && view != QStringLiteral("nepretrzity")) {
        printErrorLine(QStringLiteral("Kalendář je „pracovni“ nebo „nepretrzity“."));
        return 1;
    }

    Session session(platform);
    const QString failure = session.openReadOnly(commandLine.value(QStringLiteral("user")));
    if (!failure.isEmpty()) {
        printErrorLine(failure);
        return 1;
    }
    if (commandLine.isSet(QStringLiteral("year")) && !session.showYear(yearText.toInt())) {
        printErrorLine(QStringLiteral("Rok %1 neexistuje.").arg(yearText));
        return 1;
    }

    int mode = session.ViewMode != 0 ? 1 : 0;
    if (view == QStringLiteral("nepretrzity"))
        mode = 1;
    else if (view == QStringLiteral("pracovni"))
        mode = 0;
    if (mode == 1 && !session.hasShiftCycle()) {
        if (view == QStringLiteral("nepretrzity")) {
            printErrorLine(QStringLiteral("Uživatel „%1“ nemá nastavený nepřetržitý provoz.")
                               .arg(session.currentUserName()));
            return 1;
        }
        mode = 0; // the last calendar shown cannot be drawn: the working week, as the window does
    }
    session.setViewMode(mode);

    const int year = session.shownYear();
    if (year < 1900 || year > 2099)
        printToStderr(outsideEasterYearsMessage(session.holidayRules().byLaw) + QLatin1Char('\n'));

    const YearGrid grid = buildGrid(drawingInputs(session, mode));
    const PrintPageContent page = makePrintPage(
        grid, printHeading(session.ShownYear, 0, session.currentUserName(), QString()));
    const PrintOutcome outcome = platform.printing.writePdf(
        path,
        [&](QPainter& painter, const QRectF& target) { paintPrintPage(painter, target, page); },
        session.ownFiles());
    if (!outcome.ok) {
        printErrorLine(outcome.reason.isEmpty()
                ? QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(path))
                : outcome.reason);
        return 1;
    }
    return 0;
}
