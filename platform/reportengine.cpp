// Outputs of a rendered report: a PDF file, a printer.

#include "platform/reportengine.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace rpt {

int exportPdf(const Template &report, const QString &path)
{
    check(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::OutputFailed, QStringLiteral("Impossible d'écrire %1 : %2").arg(path, file.errorString()));
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("VESTRAMO"));
        pages = render(report, writer);
    } // the writer finishes the file when it goes
    if (!file.commit())
        throw Error(err::OutputFailed, QStringLiteral("Impossible d'écrire %1 : %2").arg(path, file.errorString()));
    return pages;
}

bool print(const Template &report, bool prompt, QWidget *parent)
{
    check(report);
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw Error(err::NoPrinter, QStringLiteral("Aucune imprimante n'est installée"));
    QPrinter printer(QPrinter::HighResolution);
    if (prompt) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    render(report, printer);
    return true;
}

} // namespace rpt
