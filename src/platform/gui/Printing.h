#pragma once

#include "platform/Files.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class Dialogs;
class QPainter;
class QWidget;

// Paints one page into `page`, in the painter's device coordinates.
using PaintPage = std::function<void(QPainter& painter, const QRectF& page)>;

struct PrintOutcome {
    bool ok = true;
    bool noPrinter = false; // nothing to print on: no printer installed, none chosen
    QString reason; // what went wrong, when it is known
};

// The printer of the running program: the system's default, or the one chosen in
// the settings window, for the rest of the run. Every page is one landscape page;
// the printer is left in portrait afterwards.
class Printing {
public:
    virtual ~Printing() = default;
    // The printer dialog without page ranges; true when a printer was chosen.
    virtual bool choosePrinter(QWidget* parent) = 0;
    virtual PrintOutcome print(const PaintPage& paint) = 0;
    // Qt's print preview of the page; its print button prints through print().
    virtual void preview(QWidget* parent, const PaintPage& paint) = 0;
    // One landscape A4 page as a PDF file, written through Files::writeOutput (never onto
    // `own`, never into anything but a regular file).
    virtual PrintOutcome writePdf(
        const QString& path, const PaintPage& paint, const Files::OwnFiles& own);
};

// One landscape A4 page of `paint` as PDF bytes (vector text and lines).
QByteArray pdfPage(const PaintPage& paint);

class QtPrinting final : public Printing {
public:
    explicit QtPrinting(Dialogs& dialogs);
    ~QtPrinting() override;

    bool choosePrinter(QWidget* parent) override;
    PrintOutcome print(const PaintPage& paint) override;
    void preview(QWidget* parent, const PaintPage& paint) override;

private:
    // The system's printing, from the module "lomvida-print" at first use; nullptr, with
    // the reason, when the module cannot be opened.
    Printing* system(QString* problem);

    Dialogs& dialogs_;
    std::unique_ptr<Printing> system_;
};
