#pragma once

#include "platform/Modules.h"
#include "platform/gui/Printing.h"

#include <QByteArray>

class Dialogs;
class QPrinter;
class QWidget;

// The module "lomvida-print": Qt Print Support, its dialogs and the PDF page.
struct PrintModule {
    ModuleHeader header;
    // pdfPage
    QByteArray (*pdfPage)(const PaintPage& paint);
    // QtDialogs::choosePrinter
    bool (*printerDialog)(QWidget* parent, QPrinter& printer);
    // The system's printing behind QtPrinting.
    Printing* (*makePrinting)(Dialogs& dialogs);
};
