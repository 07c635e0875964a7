#include "platform/printtarget.h"

#include "platform/filechoice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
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
    if (const QPrinterInfo defaut = QPrinterInfo::defaultPrinter(); !defaut.isNull())
        printer.setPrinterName(defaut.printerName());
    if (prompt) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return PrintTarget::Cancelled;
    }
    return printer.outputFormat() == QPrinter::PdfFormat ? PrintTarget::PdfFile : PrintTarget::Printer;
}

} // namespace ui
