/*
 * Writes PDF files and prints, with the real work done by the "print" module. writePdf() checks
 * the path, renders the page to bytes through pdfPage() and writes them. QtPrinting forwards
 * choosePrinter, print and preview to a Printing object that the module makes on first use and
 * that is then kept in system_.
 */
#include "platform/gui/Printing.h"

#include "modules/print/PrintModule.h"
#include "platform/Files.h"
#include "platform/gui/Dialogs.h"

QByteArray pdfPage(const PaintPage& paint)
{
    const PrintModule* module = openModule<PrintModule>("print");
    // The bytes are empty when the module cannot be opened.
    return module != nullptr ? module->pdfPage(paint) : QByteArray();
}

PrintOutcome Printing::writePdf(
    const QString& path, const PaintPage& paint, const Files::OwnFiles& own)
{
    // Refused before the page is painted: no work for a path that cannot take it.
    if (const QString problem = Files::outputProblem(path, own); !problem.isEmpty())
        return { false, false, problem };
    const QByteArray bytes = pdfPage(paint);
    // Empty bytes count as a failure with no known reason.
    if (bytes.isEmpty())
        return { false, false, QString() };
    if (const QString problem = Files::writeOutput(path, bytes, own); !problem.isEmpty())
        return { false, false, problem };
    // A default PrintOutcome means ok.
    return {};
}

QtPrinting::QtPrinting(Dialogs& dialogs)
    : dialogs_(dialogs)
{
}

QtPrinting::~QtPrinting() = default;

Printing* QtPrinting::system(QString* problem)
{
    // system_ stays null when opening fails, so every later call tries to open the module again.
    if (!system_) {
        if (const PrintModule* module = openModule<PrintModule>("print", problem))
            system_.reset(module->makePrinting(dialogs_));
    }
    return system_.get();
}

bool QtPrinting::choosePrinter(QWidget* parent)
{
    QString problem;
    if (Printing* printing = system(&problem))
        return printing->choosePrinter(parent);
    // The reason from system() is shown here, because this path has no outcome to carry it.
    dialogs_.message(parent, problem, MessageIcon::Critical);
    return false;
}

PrintOutcome QtPrinting::print(const PaintPage& paint)
{
    QString problem;
    if (Printing* printing = system(&problem))
        return printing->print(paint);
    // Unlike the dialog paths, print() only reports the reason in its outcome.
    return { false, false, problem };
}

void QtPrinting::preview(QWidget* parent, const PaintPage& paint)
{
    QString problem;
    if (Printing* printing = system(&problem))
        printing->preview(parent, paint);
    else
        dialogs_.message(parent, problem, MessageIcon::Critical);
}
