#include "modules/print/PrintModule.h"

#include "platform/Files.h"
#include "platform/gui/Dialogs.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <memory>

namespace {

// Paints the page on a device that is already set up; false when the painter
// could not start on it.
bool paintOn(QPaintDevice& device, const QRectF& page, const PaintPage& paint)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paint(painter, page);
    return painter.end();
}

QRectF pageRectOf(const QPrinter& printer)
{
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

// The printer of the running program, made at first use: it asks the print system.
class SystemPrinting final : public Printing {
public:
    explicit SystemPrinting(Dialogs& dialogs);
    ~SystemPrinting() override;
    bool choosePrinter(QWidget* parent) override;
    PrintOutcome print(const PaintPage& paint) override;
    void preview(QWidget* parent, const PaintPage& paint) override;

private:
    QPrinter& printer();

    Dialogs& dialogs_;
    std::unique_ptr<QPrinter> printer_;
};

QByteArray pdfPageOf(const PaintPage& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Lomvida"));
        writer.setTitle(QStringLiteral("Lomvida"));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        if (!paintOn(writer, QRectF(0, 0, page.width(), page.height()), paint))
            return {};
    }
    return bytes;
}

SystemPrinting::SystemPrinting(Dialogs& dialogs)
    : dialogs_(dialogs)
{
}

SystemPrinting::~SystemPrinting() = default;

QPrinter& SystemPrinting::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool SystemPrinting::choosePrinter(QWidget* parent)
{
    QPrinter& p = printer();
    // The dialog offers what the printer allows; a page range makes no sense for one page.
    p.setPrintRange(QPrinter::AllPages);
    p.setFromTo(0, 0);
    return dialogs_.choosePrinter(parent, p);
}

PrintOutcome SystemPrinting::print(const PaintPage& paint)
{
    QPrinter& p = printer();
    const bool toFile = !p.outputFileName().isEmpty();
    if (!toFile && (QPrinterInfo::availablePrinters().isEmpty() || !p.isValid()))
        return { false, true, QString() };
    // The printer writes its file itself: at least never into a pipe or a device (its open
    // would wait for a reader) nor over a file marked read-only.
    if (toFile) {
        if (const QString problem = Files::outputProblem(p.outputFileName(), {});
            !problem.isEmpty())
            return { false, false, problem };
    }

    p.setPageOrientation(QPageLayout::Landscape);
    p.setCopyCount(qMax(1, p.copyCount()));
    const QRectF page = pageRectOf(p);
    const bool painted = paintOn(p, QRectF(0, 0, page.width(), page.height()), paint);
    const bool failed = !painted || p.printerState() == QPrinter::Error;
    p.setPageOrientation(QPageLayout::Portrait);
    if (!failed)
        return {};
    QString reason;
    if (toFile)
        reason = QStringLiteral("Soubor %1 nelze zapsat.")
                     .arg(QFileInfo(p.outputFileName()).fileName());
    return { false, false, reason };
}

void SystemPrinting::preview(QWidget* parent, const PaintPage& paint)
{
    QPrinter& p = printer();
    p.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&p, parent);
    dialog.setWindowTitle(QStringLiteral("Náhled tisku"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        target->setPageOrientation(QPageLayout::Landscape);
        const QRectF page = pageRectOf(*target);
        paintOn(*target, QRectF(0, 0, page.width(), page.height()), paint);
    });
    dialog.exec();
    p.setPageOrientation(QPageLayout::Portrait);
}

bool printerDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // The program prints one page; there is no range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // The dialog only chooses the printer; the page is printed later.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* accept = box->button(QDialogButtonBox::Ok))
            accept->setText(QStringLiteral("Vybrat"));
    }
    return dialog.exec() == QDialog::Accepted;
}

Printing* makePrinting(Dialogs& dialogs)
{
    return new SystemPrinting(dialogs);
}

const PrintModule table { { sizeof(PrintModule), moduleVersion }, pdfPageOf, printerDialog,
    makePrinting };
} // namespace

LOMVIDA_MODULE_ENTRY(table)
