#pragma once
// The print of a window's image at a macro's marker: landscape on the run's printer, whose
// orientation is put back afterwards; a PDF file when the machine has no printer.

class QPrinter;
class QWidget;

namespace tools {

// The printer the window prints go to, kept for the run so that its settings last.
QPrinter &Imprimante_Fenetres();

// Prints the window's image, scaled to the page, in landscape; the printer's own
// orientation is restored afterwards. False when nothing was printed.
bool Imprime_Fenetre(QWidget *fenetre, QPrinter &imprimante);

// The active window on the run's printer; without a printer, in the PDF file the user names,
// whose failure to be written is told and leaves no file.
void Imprime_Fenetre_Active();

} // namespace tools
