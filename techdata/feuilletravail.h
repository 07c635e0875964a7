#pragma once
// The routing work sheet: the operations of the routing shown in the editor as plain
// text lines in fixed-width columns, printed in a fixed-pitch font, landscape, on the
// default printer, or into a PDF file that the user names when the system has no printer.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>

class QPrinter;

namespace techdata {

struct LigneFeuille {
    QString texte;
    bool gras = false;
    bool souligne = false;
    bool operator==(const LigneFeuille &) const = default;
};

// One row of the editor as the sheet reads it: the cells' unformatted values.
struct LigneOperation {
    QString numOpe;
    QString codSec;
    QString libOpe;
    QString tmpPrep;
    QString tmpPie;
    QString note;
    QString dureeCycle;
};

// The sheet's lines: eleven heading lines, then one line per row up to the first row
// without an operation number. Section labels come from TSEC. Throws db::Error.
QList<LigneFeuille> Lignes_Feuille_Travail(const db::Database &plan, const QString &article,
                                           const QString &libelle, const QString &indice,
                                           const QList<LigneOperation> &lignes, const QDate &date);

// Prints the lines on the printer (Courier New 10 points, landscape, pages carried over
// by the printer as they fill). Throws std::runtime_error when the printer fails.
void Imprime_Lignes(const QList<LigneFeuille> &lignes, QPrinter &printer);

// The default printer or, when the system has none, a PDF file chosen by the user
// ("FICHE_TRAVAUX_<article>.pdf" of the current folder proposed; the save dialog asks
// before replacing a file). Returns the PDF file written, empty when the sheet went to a
// printer or the user cancelled. Throws std::runtime_error when printing fails; no part
// of a PDF file is left then.
QString Imprime_Feuille_Travail(const QList<LigneFeuille> &lignes, const QString &article = {});

} // namespace techdata
