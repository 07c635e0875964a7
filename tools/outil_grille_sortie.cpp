/*
 * Sends a whole list to a print preview or to an Excel file, naming the output after the grid's
 * tool tip. Both functions set options in the grid's own print settings, which stay in force after
 * the call. Both block on modal dialogs, so the grid must outlive the call.
 */
#include "tools/outil_grille_sortie.h"

#include "platform/gridview.h"
#include "platform/printpreview.h"
#include "platform/prompts.h"
#include "shell/traduction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace tools {

void Imprime_Liste(grid::GridView *grille)
{
    grid::PrintSettings &reglages = grille->printSettings();
    reglages.PrintBorder = true;
    reglages.PrintColHeaders = true;
    reglages.PrintRowHeaders = false;
    reglages.PrintOrientation = 2; // landscape
    reglages.PrintGrid = true;
    reglages.PrintColor = false;
    reglages.PrintShadows = false;
    reglages.PrintType = 0;
    const QString nom = grille->toolTip().isEmpty() ? QStringLiteral("Liste") : grille->toolTip();
    // The preview draws by calling back into the grid, which is why the settings above are
    // complete before it is built.
    ui::PrintPreview apercu([grille](QPrinter *printer) { return grille->printSheet(printer); },
                            nom + QStringLiteral(".pdf"), grille->window());
    apercu.setWindowTitle(nom);
    apercu.exec();
}

void Exporte_Liste(grid::GridView *grille)
{
    // Noted before the export, which may move the active cell, and put back at the end.
    const int ligne = grille->activeRow();
    const int colonne = grille->activeCol();
    if (ui::askYesNo(shell::TRAD(QStringLiteral("Confirmez-vous la création du fichier Excel ?")))) {
        grille->printSettings().PrintColHeaders = true;
        const QString fichier = grille->toolTip() + QStringLiteral(".xlsx");
        // The export tells why it failed in a log line: the user reads it.
        QTemporaryFile journal;
        // Opening creates the file and fixes its unique name; closing it leaves the export free to
        // write there. The file is deleted when journal goes out of scope.
        journal.open();
        journal.close();
        const bool fait = grille->exportToExcel(fichier, QStringLiteral("Feuille1"), journal.fileName());
        if (fait) {
            ui::msg(shell::TRAD(QStringLiteral("Votre fichier Excel a été créé dans ")) +
                    QDir::toNativeSeparators(QDir::currentPath()) + QStringLiteral("   sous le nom :  ") + fichier);
        } else {
            QFile lu(journal.fileName());
            lu.open(QIODevice::ReadOnly | QIODevice::Text);
            ui::msg(QString::fromUtf8(lu.readAll()).trimmed(), ui::Icon::Warning);
        }
    }
    // The cell is restored only if there was one and its row still exists; an empty list has none
    // to return to.
    if (ligne >= 1 && colonne >= 1 && ligne <= grille->grid()->rowCount())
        grille->setActiveCell(colonne, ligne);
}

} // namespace tools
