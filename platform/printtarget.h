#pragma once
// Where a print goes. With a printer installed: the default one, or the one the user
// picks in the printer dialog, which also offers printing to a file. With none: a PDF
// file whose name the user chooses, never an error.

#include <QString>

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

} // namespace ui
