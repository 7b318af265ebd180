/*
 * Exports a calendar as a PDF from the command line, without a window. runPdfCommand checks --pdf,
 * --year and --view, then either passes --month to runMonthPdf or opens the session read-only for
 * one user. In the one-user case it picks the year and calendar mode, builds the year grid and
 * writes the print page through platform.printing.writePdf. runMonthPdf checks its own option
 * combinations and the month number, chooses users by --user or a '|'-separated --users list,
 * hides the rest by file name and writes the month overview. Each failure prints one line to
 * standard error and returns 1; success returns 0.
 */
#include "ui/main/PdfCommand.h"

#include "core/CommandLine.h"
#include "core/Session.h"
#include "platform/gui/Printing.h"
#include "rules/Holidays.h"
#include "ui/main/DrawingInputs.h"
#include "ui/main/MonthOverview.h"
#include "ui/main/MonthPage.h"
#include "ui/main/PrintPage.h"

#include <QFileInfo>
#include <QSet>

#include <QDir>
#include <QRegularExpression>

namespace {

// Prints the printer's reason when it gives one, or else a generic message naming the path with
// native separators.
bool writePdfOrSay(
    Platform& platform, const Session& session, const QString& path, const PaintPage& paint)
{
    const PrintOutcome outcome = platform.printing.writePdf(path, paint, session.ownFiles());
    if (outcome.ok)
        return true;
    printErrorLine(outcome.reason.isEmpty()
            ? QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(path))
            : outcome.reason);
    return false;
}

// --month: the overview of the month for all users or the named ones, read only.
int runMonthPdf(const CommandLine& commandLine, Platform& platform, const QString& path)
{
    if (commandLine.isSet(QStringLiteral("view"))) {
        printErrorLine(QStringLiteral("Volbu --view nelze použít s volbou --month."));
        return 1;
    }
    if (commandLine.isSet(QStringLiteral("users")) && commandLine.isSet(QStringLiteral("user"))) {
        printErrorLine(QStringLiteral("Volby --users a --user nelze použít zároveň."));
        return 1;
    }
    const QString monthText = commandLine.value(QStringLiteral("month"));
    // Accepts 1 to 12 with an optional leading zero: "07" and "12" pass, while "0", "13" and "007"
    // fail.
    if (!QRegularExpression(QStringLiteral("^(0?[1-9]|1[0-2])$")).match(monthText).hasMatch()) {
        printErrorLine(QStringLiteral("Měsíc je číslo od 1 do 12."));
        return 1;
    }
    Session session(platform);
    // The failure text is printed only when no user exists. Otherwise the export goes on even if
    // opening reported a problem.
    const QString failure = session.openReadOnly();
    // Without any user there is nothing to print; an unselected start user does not matter.
    if (session.store.UserNames.isEmpty()) {
        printErrorLine(failure);
        return 1;
    }
    // The year has already been checked as four digits in runPdfCommand; without --year the
    // session's current year is used.
    const int year = commandLine.isSet(QStringLiteral("year"))
        ? commandLine.value(QStringLiteral("year")).toInt()
        : session.currentYear();

    QStringList wanted;
    // --user and --users together were rejected above. When --users is "all" or absent, wanted
    // stays empty and no user is hidden.
    if (commandLine.isSet(QStringLiteral("user")))
        wanted.append(commandLine.value(QStringLiteral("user")));
    else if (commandLine.isSet(QStringLiteral("users"))
        && commandLine.value(QStringLiteral("users")) != QStringLiteral("all"))
        wanted = commandLine.value(QStringLiteral("users")).split(QLatin1Char('|'));
    QSet<QString> hidden;
    if (!wanted.isEmpty()) {
        QSet<int> positions;
        for (const QString& name : wanted) {
            // One unknown name stops the whole command. The set of positions removes names given
            // twice.
            const int position = session.store.positionOf(trimBlanks(name));
            if (position < 0) {
                printErrorLine(QStringLiteral("Uživatel „%1“ neexistuje.").arg(trimBlanks(name)));
                return 1;
            }
            positions.insert(position);
        }
        // Users are hidden by the file name of their data file, so every user whose position was
        // not chosen drops out of the overview.
        for (int p = 0; p < session.store.UserNames.size(); ++p)
            if (!positions.contains(p))
                hidden.insert(QFileInfo(session.store.filePathAt(p)).fileName());
    }
    const MonthOverview overview = buildMonthOverview(session, year, monthText.toInt(), hidden);
    const QDate today = session.today();
    return writePdfOrSay(platform, session, path,
               [&](QPainter& painter, const QRectF& target) {
                   paintMonthPrint(painter, target, overview, today);
               })
        ? 0
        : 1;
}

} // namespace

int runPdfCommand(const CommandLine& commandLine, Platform& platform)
{
    const QString path = commandLine.value(QStringLiteral("pdf"));
    const QString yearText = commandLine.value(QStringLiteral("year"));
    const QString view = commandLine.value(QStringLiteral("view"));
    // A path made only of blanks counts as missing.
    if (path.trimmed().isEmpty()) {
        printErrorLine(QStringLiteral("Chybí název souboru za volbou --pdf."));
        return 1;
    }
    // When --year is given it must be exactly four digits: "2027" passes, "27" and "20270" fail.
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

    // The month path is chosen before the --users check, because --users is allowed only there.
    if (commandLine.isSet(QStringLiteral("month")))
        return runMonthPdf(commandLine, platform, path);
    if (commandLine.isSet(QStringLiteral("users"))) {
        printErrorLine(QStringLiteral("Volbu --users lze použít jen s volbou --month."));
        return 1;
    }

    Session session(platform);
    // An empty failure string means the user's data opened.
    const QString failure = session.openReadOnly(commandLine.value(QStringLiteral("user")));
    if (!failure.isEmpty()) {
        printErrorLine(failure);
        return 1;
    }
    // showYear returns false for a year the user's data does not have.
    if (commandLine.isSet(QStringLiteral("year")) && !session.showYear(yearText.toInt())) {
        printErrorLine(QStringLiteral("Rok %1 neexistuje.").arg(yearText));
        return 1;
    }

    // Starts from the calendar last shown in the session, where any non-zero ViewMode counts as 1.
    // An explicit --view then overrides it.
    int mode = session.ViewMode != 0 ? 1 : 0;
    if (view == QStringLiteral("nepretrzity"))
        mode = 1;
    else if (view == QStringLiteral("pracovni"))
        mode = 0;
    // A continuous calendar needs a shift cycle. It is an error only when --view asked for it
    // explicitly.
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
    // Years outside 1900–2099 are still printed; only a warning goes to standard error.
    if (year < 1900 || year > 2099)
        printToStderr(outsideEasterYearsMessage(session.holidayRules().byLaw) + QLatin1Char('\n'));

    const YearGrid grid = buildGrid(drawingInputs(session, mode));
    // Heading mode 0 appends the current user's trimmed name.
    const PrintPageContent page = makePrintPage(
        grid, printHeading(session.ShownYear, 0, session.currentUserName(), QString()));
    const PrintOutcome outcome = platform.printing.writePdf(
        path,
        [&](QPainter& painter, const QRectF& target) { paintPrintPage(painter, target, page); },
        session.ownFiles());
    // Same reporting as writePdfOrSay: the printer's reason, or a generic message naming the path.
    if (!outcome.ok) {
        printErrorLine(outcome.reason.isEmpty()
                ? QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(path))
                : outcome.reason);
        return 1;
    }
    return 0;
}
