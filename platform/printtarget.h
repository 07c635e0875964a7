#pragma once
// Where a print goes. With a printer installed: the default one, or the one the user
// picks in the printer dialog, which also offers printing to a file. With none: a PDF
// file whose name the user chooses, never an error.

#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace ui {

enum class PrintTarget { Printer, PdfFile, Cancelled };

// Sets the printer up: prompt shows the printer dialog; without a printer the save
// dialog proposes pdfName (a PDF file, the printer then writes it). Cancelled when the
// user cancelled either dialog.
PrintTarget choosePrinter(QPrinter &printer, bool prompt, const QString &pdfName, QWidget *parent = nullptr);

// True when the system has a printer.
bool hasPrinter();

// Drops a drawing that stopped or failed half-way: a printer's or a file's job is
// aborted, so that nothing half-made comes out; a preview's pages are simply ended, as
// aborting the preview's own engine brings the program down.
void dropPrint(QPrinter *printer, QPainter &painter);

} // namespace ui
