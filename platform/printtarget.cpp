/*
 * Settles where a print goes before anything is drawn, and ends a drawing that stopped half-way.
 * choosePrinter() draws nothing: it sets up the caller's printer and returns the target, and for
 * PdfFile the caller finds the path in the printer's outputFileName().
 */
#include "platform/printtarget.h"

#include "platform/filechoice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void dropPrint(QPrinter *printer, QPainter &painter)
{
    // The preview draws through a recording engine of the picture kind.
    const QPaintEngine *engine = painter.isActive() ? painter.paintEngine() : nullptr;
    // An inactive painter gives no engine to ask, so its job is aborted.
    if (engine && engine->type() == QPaintEngine::Picture)
        painter.end();
    else
        printer->abort();
}

PrintTarget choosePrinter(QPrinter &printer, bool prompt, const QString &pdfName, QWidget *parent)
{
    if (!hasPrinter()) {
        const std::optional<QString> file = chooseSaveFile(QStringLiteral("Enregistrer en PDF"), pdfName,
                                                           QStringLiteral("Fichiers PDF (*.pdf)"), parent);
        if (!file)
            return PrintTarget::Cancelled;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*file);
        return PrintTarget::PdfFile;
    }
    // Set before the dialog, which starts from it; without a prompt it is the final choice.
    if (const QPrinterInfo defaut = QPrinterInfo::defaultPrinter(); !defaut.isNull())
        printer.setPrinterName(defaut.printerName());
    if (prompt) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return PrintTarget::Cancelled;
    }
    // Read after the dialog, where the user may have chosen a file.
    return printer.outputFormat() == QPrinter::PdfFormat ? PrintTarget::PdfFile : PrintTarget::Printer;
}

} // namespace ui
