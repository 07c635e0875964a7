#pragma once
// Labour cost price of a routing for a quantity: every operation costs its section's
// hourly cost rate times (time per piece x quantity + set-up time). Reads the rows as
// they stand in the editor, saved or not; writes nothing.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace techdata {

// The quantity typed in the box, with either decimal separator ("2,5" is 2.5): the
// number at the start of the answer, 0 when the answer is empty, cancelled or does not
// start with a number. Nothing (after the message "La valeur entrée n'est pas numérique ")
// when the number does not fit a double.
std::optional<double> Quantite_PDR(const std::optional<QString> &reponse);

// One row of the routing as the cost price reads it: the cells' texts.
struct LignePDR {
    QString codSec;
    QString tmpPrep;
    QString tmpPie;
};

// The total for the quantity; rows without a section cost nothing. Nothing, after the
// message "Erreur interne : La section <code> n'existe plus !", when a section is
// unknown; an empty cost rate counts as 0.
std::optional<double> Calcul_PDR_MO(const db::Database &plan, const QList<LignePDR> &lignes, double quantite);

// The total as the field shows it: "# ### ##0.00" with the system's decimal separator.
QString Format_PDR(double total);

// Asks the quantity and computes: the text for CTX_VALMO, or nothing when the
// computation stopped (the field then keeps its text after a bad quantity, or is
// emptied after a missing section: emptied tells which).
struct ResultatPDR {
    std::optional<QString> texte;
    bool vider = false;
};
ResultatPDR Demande_PDR_MO(const db::Database &plan, const QList<LignePDR> &lignes);

} // namespace techdata
