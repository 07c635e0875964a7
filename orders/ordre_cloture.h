#pragma once
// What the closings read and write of a manufacturing order (TOFA of the planning data
// base): its quantities, closing date and state, and the orders still to close.

#include "platform/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace orders {

struct Ordre_Cloture {
    QString numOF;
    QString codArt;
    QString imputation;
    double qte = 0;     // planned, N (Null reads as 0)
    double qteReel = 0; // produced by the closings so far, R
    QDate cloture;      // the last closing's date; none when not closed
    QString etat;       // "" open, "P" closed in part, "T" closed in full
    bool preDestocke = false; // its components were issued by the issue preparation
};

// The order of that number; nothing when no order has it. Throws db::Error.
std::optional<Ordre_Cloture> Lit_Ordre_Cloture(const db::Database &plan, const QString &numOF);

// Writes the closing's total produced, date (none: Null) and state. Throws db::Error, also
// when the order was removed meanwhile.
void Ecrit_Cloture_Ordre(const db::Database &plan, const QString &numOF, double qteReel, const QDate &cloture,
                         const QString &etat);

// The orders not closed in full, highest number first: the candidates of the multiple
// closing. Throws db::Error.
inline const QString Requete_OF_Non_Clotures = QStringLiteral(
    "SELECT * FROM TOFA WHERE ifnull(TOFA_EtatCloture, '') <> 'T' ORDER BY TOFA_NumOF DESC");
QStringList OF_Non_Clotures(const db::Database &plan);

} // namespace orders
