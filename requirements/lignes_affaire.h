#pragma once
// The jobs (TAFS) and job lines (TAFS_DETAIL) of the common data base as the plan reads
// them: the lines still to plan, and whether a job exists. The tables belong to the
// product family; this program writes only their launched flag.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>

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

} // namespace requirements
