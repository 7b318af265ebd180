/*
 * Builds every command-line check from one table of option rows. The constructor registers each
 * row with a QCommandLineParser, parses, and collects the command rows that are set. It then
 * refuses, in a fixed order, a second command, an unknown option, a missing value, a stray
 * argument, a repeated valued option and an option that belongs to another command. The first
 * failure becomes error_. Without a command nothing is checked, so a window start relies on
 * windowStartError, which reads only unknown names. helpText walks the same table, so a new row
 * shows up in both parsing and help.
 */
#include "core/CommandLine.h"

#include "platform/Text.h"

#include <cstdio>
#include <vector>

namespace {
// One option of the table below. A command row starts a command (one per run); any
// other row lists the commands it belongs to, where an empty list means every command.
// A new command adds its row, its own options, and its branch in the program's main().
struct OptionRow {
    // With two names the short one comes first; the last name is the primary one that isSet, the
    // messages and the command list use.
    QStringList names;
    QString valueName; // empty: a switch
    QString description;
    // A set command row becomes command_, and two set command rows are refused together.
    bool isCommand = false;
    // Checked only for non-command rows and only when a command is set. A list that names no
    // command row, as for tray, refuses the option with every command. Without a command the list
    // is never consulted.
    QStringList commands;
    QString usage; // command rows: the whole command as the help shows it
};

// Built once, on first use. Row order is the order of the help and of every check, so the first
// command in table order becomes command_, and the first offending row is the one reported.
const std::vector<OptionRow>& optionRows()
{
    static const std::vector<OptionRow> rows {
        { { QStringLiteral("h"), QStringLiteral("help") }, {},
            QStringLiteral("Vypíše tuto nápovědu a skončí."), false, {}, {} },
        { { QStringLiteral("ics") }, QStringLiteral("soubor"),
            QStringLiteral("Uloží kalendář uživatele do souboru iCalendar (.ics) a skončí."), true,
            {},
            QStringLiteral("lomvida --ics SOUBOR [--user JMÉNO] [--from D.M.RRRR --to D.M.RRRR]\n"
                           "                [--what smeny,dovolena,terminy,nepravidelne,svatky]") },
        { { QStringLiteral("pdf") }, QStringLiteral("soubor"),
            QStringLiteral("Uloží vytištěnou stránku roku jako PDF a skončí."), true, {},
            QStringLiteral("lomvida --pdf SOUBOR [--user JMÉNO] [--year ROK] "
                           "[--view pracovni|nepretrzity]\n"
                           "        lomvida --pdf SOUBOR --month MĚSÍC [--year ROK] "
                           "[--users all|JMÉNO|JMÉNO…]") },
        { { QStringLiteral("caldav") }, {},
            QStringLiteral("Jednou publikuje kalendář uživatele na server CalDAV a skončí."), true,
            {},
            QStringLiteral("lomvida --caldav [--user JMÉNO] [--url ADRESA] [--login JMÉNO] "
                           "[--password-file SOUBOR]") },
        { { QStringLiteral("url") }, QStringLiteral("adresa"),
            QStringLiteral("Adresa serveru nebo kalendáře jen pro tento běh; výchozí uložená."),
            false, { QStringLiteral("caldav") }, {} },
        { { QStringLiteral("login") }, QStringLiteral("jméno"),
            QStringLiteral("Přihlašovací jméno jen pro tento běh; výchozí uložené."), false,
            { QStringLiteral("caldav") }, {} },
        { { QStringLiteral("password-file") }, QStringLiteral("soubor"),
            QStringLiteral("Heslo z prvního řádku souboru, který smí číst jen jeho vlastník; "
                           "bez této volby z klíčenky systému."),
            false, { QStringLiteral("caldav") }, {} },
        { { QStringLiteral("year") }, QStringLiteral("rok"),
            QStringLiteral("Rok čtyřmi číslicemi; bez této volby letošní rok."), false,
            { QStringLiteral("pdf") }, {} },
        { { QStringLiteral("view") }, QStringLiteral("kalendář"),
            QStringLiteral("pracovni nebo nepretrzity; bez této volby naposledy zobrazený "
                           "kalendář uživatele."),
            false, { QStringLiteral("pdf") }, {} },
        { { QStringLiteral("month") }, QStringLiteral("měsíc"),
            QStringLiteral("Měsíc 1 až 12: přehled směn všech uživatelů na jedné stránce."), false,
            { QStringLiteral("pdf") }, {} },
        { { QStringLiteral("users") }, QStringLiteral("jména"),
            QStringLiteral("S volbou --month: all (výchozí) nebo jména oddělená znakem |."), false,
            { QStringLiteral("pdf") }, {} },
        { { QStringLiteral("user") }, QStringLiteral("jméno"),
            QStringLiteral(
                "Uživatel; bez této volby ten, kterého vybere příští spuštění programu."),
            false, {}, {} },
        { { QStringLiteral("from") }, QStringLiteral("D.M.RRRR"),
            QStringLiteral("První den exportu; výchozí 1.1. roku volby --to, jinak letošního."),
            false, { QStringLiteral("ics") }, {} },
        { { QStringLiteral("to") }, QStringLiteral("D.M.RRRR"),
            QStringLiteral("Poslední den exportu, nejvýše 10 let po prvním; výchozí 31.12. roku "
                           "volby --from, jinak letošního."),
            false, { QStringLiteral("ics") }, {} },
        { { QStringLiteral("what") }, QStringLiteral("druhy"),
            QStringLiteral(
                "Co exportovat, oddělené čárkou: smeny, dovolena, terminy, nepravidelne, "
                "svatky; výchozí vše (směny, má-li uživatel cyklus)."),
            false, { QStringLiteral("ics") }, {} },
        { { QStringLiteral("tray") }, {},
            QStringLiteral("Spustí program rovnou v oznamovací oblasti panelu, bez okna "
                           "(tak ho spouští automatické spuštění po přihlášení)."),
            false, { QStringLiteral("okno") }, {} },
    };
    return rows;
}

// One letter gives one dash, anything longer gives two: "h" gives "-h" and "help" gives "--help".
QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// For { "h", "help" } this is "help", the name the constructor passes to isSet.
QString primaryName(const OptionRow& row)
{
    return row.names.last();
}
}

CommandLine::CommandLine(const QStringList& arguments)
{
    // "-help" reads as "--help", and an unknown "-platform" is one option, not eight.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionRow& row : optionRows())
        parser_.addOption(QCommandLineOption(row.names, row.description, row.valueName));
    // parse, unlike process, neither prints nor exits, so the result is kept and the checks below
    // choose the message.
    const bool parsed = parser_.parse(arguments);
    // Read before any check, so help_ is set even when error_ is set too; the caller decides which
    // one wins.
    help_ = parser_.isSet(QStringLiteral("help"));

    QStringList commands;
    for (const OptionRow& row : optionRows()) {
        if (row.isCommand && parser_.isSet(primaryName(row)))
            commands.append(primaryName(row));
    }
    // A normal start: no error is set here, so unknown options, stray arguments and missing values
    // pass through this constructor.
    if (commands.isEmpty())
        return;
    command_ = commands.first();
    // The message names the first two commands in table order: "--pdf a.pdf --ics b.ics" gives
    // commands ["ics", "pdf"] and names --ics before --pdf.
    if (commands.size() > 1) {
        error_ = QStringLiteral("Volby %1 a %2 nelze použít zároveň.")
                     .arg(dashed(commands.at(0)), dashed(commands.at(1)));
        return;
    }
    // Tested before the parse result because an unknown option also makes parse fail, and this
    // message is the more precise one.
    if (!parser_.unknownOptionNames().isEmpty()) {
        error_
            = QStringLiteral("Neznámá volba %1.").arg(dashed(parser_.unknownOptionNames().first()));
        return;
    }
    if (!parsed) {
        // The only other failure: the last argument is an option still waiting for its value.
        error_ = QStringLiteral("Chybí hodnota volby %1.").arg(arguments.last());
        return;
    }
    // Anything that is no option value, such as the "b" in "lomvida --ics a.ics b".
    if (!parser_.positionalArguments().isEmpty()) {
        error_ = QStringLiteral("Nadbytečný argument „%1“.")
                     .arg(parser_.positionalArguments().first());
        return;
    }
    for (const OptionRow& row : optionRows()) {
        const QString name = primaryName(row);
        if (!parser_.isSet(name))
            continue;
        // A switch has no values, so repeating it passes. A valued option given twice, such as
        // "--year 2024 --year 2025", is refused.
        if (!row.valueName.isEmpty() && parser_.values(name).size() > 1) {
            error_ = QStringLiteral("Volba %1 je zadána víckrát.").arg(dashed(name));
            return;
        }
        // Command rows are skipped, because a second command was refused above. An empty list, as
        // for user, allows the option with every command.
        if (!row.isCommand && !row.commands.isEmpty() && !row.commands.contains(command_)) {
            error_ = QStringLiteral("Volbu %1 nelze použít s volbou %2.")
                         .arg(dashed(name), dashed(command_));
            return;
        }
    }
}

QString CommandLine::windowStartError(const QStringList& argumentsLeftByQt)
{
    // A whole CommandLine is built only to reach its parser; its error_ is ignored, so a missing
    // value or a stray argument does not stop the window.
    const CommandLine commandLine(argumentsLeftByQt);
    const QStringList unknown = commandLine.parser_.unknownOptionNames();
    if (unknown.isEmpty())
        return {};
    return QStringLiteral("Neznámá volba %1. Seznam voleb vypíše lomvida --help.")
        .arg(dashed(unknown.first()));
}

QString CommandLine::helpText()
{
    // Two passes over the table: the usage line of each command row first, then every option with
    // aligned descriptions.
    QString text = QStringLiteral("Lomvida – roční kalendář pro zaměstnance.\n\nPoužití:\n"
                                  "  lomvida                 otevře okno programu\n");
    for (const OptionRow& row : optionRows()) {
        if (row.isCommand)
            text += QStringLiteral("  ") + row.usage + QLatin1Char('\n');
    }
    text += QStringLiteral("\nVolby:\n");
    QStringList left;
    qsizetype width = 0;
    // The first pass builds each left column and keeps the widest one. "--password-file <soubor>"
    // has 24 characters, so width is 24, and every entry is padded to 26; "-h, --help" gets 16
    // blanks.
    for (const OptionRow& row : optionRows()) {
        QStringList names;
        for (const QString& name : row.names)
            names.append(dashed(name));
        QString entry = names.join(QStringLiteral(", "));
        if (!row.valueName.isEmpty())
            entry += QStringLiteral(" <") + row.valueName + QLatin1Char('>');
        width = std::max(width, entry.size());
        left.append(entry);
    }
    // left was built from the same rows in the same order, so index i names the same row in both.
    for (std::size_t i = 0; i < optionRows().size(); ++i) {
        text += QStringLiteral("  ") + left.at(qsizetype(i)).leftJustified(width + 2)
            + optionRows()[i].description + QLatin1Char('\n');
    }
    text += QStringLiteral("\nPři chybě vypíše příkaz jednořádkové hlášení a skončí s kódem 1.\n");
    return text;
}

QStringList CommandLine::argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    // Includes argv[0], because the constructor expects the program first. Each argument is
    // decoded with the local 8-bit codec.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void printToStdout(const QString& text)
{
    // The flush makes the text appear before the program ends, and in order with standard error.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void printToStderr(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void printErrorLine(const QString& line)
{
    // The line feed is added after escaping, so it stays a real line end and is the only one.
    printToStderr(escapedControls(line) + QLatin1Char('\n'));
}
