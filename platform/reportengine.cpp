// Outputs of a rendered report: a PDF file, a printer.

#include "platform/reportengine.h"

#include "platform/printtarget.h"
#include "platform/progress.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace rpt {

namespace {

// The system's reason, in its own language, only as a detail.
Error unwritten(const QString &path, const QSaveFile &file)
{
    return Error(err::OutputFailed,
                 QStringLiteral("Impossible d'écrire %1.\n(Détail : %2)").arg(path, file.errorString()));
}

} // namespace

int exportPdf(const Template &report, const QString &path)
{
    check(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw unwritten(path, file);
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("VESTRAMO"));
        ui::Progress progress(QStringLiteral("Enregistrement en PDF : page %1"), 0, true);
        pages = render(report, writer, &progress);
    } // the writer finishes the file when it goes
    if (file.error() != QFileDevice::NoError)
        throw unwritten(path, file);
    // The last bytes are written by the flush, whose failure the commit does not always
    // see (a disk that fills there) nor name: the size written is read back first.
    const bool flushed = file.flush();
    if (file.size() != file.pos())
        throw Error(err::OutputFailed,
                    QStringLiteral("Impossible d'écrire %1 en entier : le disque est peut-être plein.").arg(path));
    if (!flushed || !file.commit())
        throw unwritten(path, file);
    return pages;
}

bool print(const Template &report, bool prompt, QWidget *parent, const QString &pdfName)
{
    check(report);
    QPrinter printer(QPrinter::HighResolution);
    const QString name = pdfName.isEmpty() ? QStringLiteral("ETAT.pdf") : pdfName;
    try {
        switch (ui::choosePrinter(printer, prompt, name, parent)) {
        case ui::PrintTarget::Cancelled:
            return false;
        case ui::PrintTarget::PdfFile:
            exportPdf(report, printer.outputFileName()); // whole or not at all
            return true;
        case ui::PrintTarget::Printer:
            break;
        }
        ui::Progress progress(QStringLiteral("Impression : page %1"), 0, true, parent);
        render(report, printer, &progress);
    } catch (const Error &e) {
        if (e.number() != err::Cancelled)
            throw;
        printer.abort();
        return false;
    }
    return true;
}

} // namespace rpt
