#pragma once
// The jobs (TAFS) and job lines (TAFS_DETAIL) of the common data base as the plan reads
// them: the lines still to plan, and whether a job exists; and one job or job line with
// every field as stored, keyed by field name in capitals, as the order prints read them;
// and the custom jobs (TAFF) the time history shows. The tables belong to the product
// family; this program writes only their launched flag.

#include "platform/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace requirements {

struct Ligne_Affaire {
    QString numaff;
    qint64 numlig = 0;
    QString codArt;
    QString varNom;
    QString varGam;
    double qte = 0;
    QDate datLivr;
    QString numCmde; // the customer's order reference
};

// The lines neither launched nor on hold, by delivery date then job. Throws db::Error.
QList<Ligne_Affaire> Lignes_Affaire_A_Planifier(const db::Database &commune);

// Whether a job header has that number. Throws db::Error.
bool Affaire_Existe(const db::Database &commune, const QString &numaff);

// Marks the job line launched; false when no line has that number. Throws db::Error.
bool Marque_Ligne_Lancee(const db::Database &commune, const QString &numaff, qint64 numlig);

using Champs_Affaire = QHash<QString, db::Value>;

// The job, or the job line; nothing when the row is not there. Each throws db::Error.
std::optional<Champs_Affaire> Lit_Affaire(const db::Database &commune, const QString &numAff);
std::optional<Champs_Affaire> Lit_Ligne_Affaire(const db::Database &commune, const QString &numAff, qint64 numLig);

// The jobs as the traveller window lists them: number, customer name and customer order
// date, highest number first. Throws db::Error.
struct Affaire_Commande {
    QString numAff;
    QString client;
    QDate datCmde; // invalid when not given
};
QList<Affaire_Commande> Affaires_Par_Numero(const db::Database &commune);

// The fields of a custom job as Affaires_Sur_Mesure gives them.
inline const QStringList Champs_Affaire_Sur_Mesure = {QStringLiteral("TAFF_TypTrav"), QStringLiteral("TAFF_CM"),
                                                       QStringLiteral("TAFF_Cal"), QStringLiteral("TAFF_CODCLI")};
// Every custom job (they are few), its values in the order of Champs_Affaire_Sur_Mesure,
// keyed by its number case-folded. Throws db::Error.
QHash<QString, db::Values> Affaires_Sur_Mesure(const db::Database &commune);

} // namespace requirements
