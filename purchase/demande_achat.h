#pragma once
// The purchase requests of the purchasing data base (TDEM): whether a job holds a request
// for an article, and the writing of new requests.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace purchase {

// The origin of the requests that the planning's purchase-request generation writes.
inline const QString Origine_Planning = QStringLiteral("P");

// Whether a request of that origin exists for the article under the imputation (the job).
// Throws db::Error.
bool Demande_Achat_Existe(const db::Database &achat, const QString &codArt, const QString &origine,
                          const QString &imputation);

// Whether a request of the planning for the article and job stands (any wished delivery
// when none is given). Throws db::Error.
bool Demande_Planning_Existe(const db::Database &achat, const QString &codArt, const QString &emploi,
                             const std::optional<QDate> &datLivrSouh);

// One new request of the planning (origin "P", no discount).
struct Demande_Achat {
    QString codArt;
    double qte = 0;      // in purchase units
    QDate datLivrSouh;   // wished delivery: the need date
    QString codFour;     // empty: no supplier
    QString initOper;
    QString ref;         // the supplier's reference
    double pun = 0;      // unit price
    QString imput;       // imputation account
    QString site;
    QString emploi;      // the job of the need
    QDate datDem;        // the day it is asked
    QDate datCmde;       // the day it must be ordered
    bool operator==(const Demande_Achat &) const = default;
};

// Appends the requests, all of them or none (inside the caller's transaction when there
// is one). Throws db::Error.
void Ecrit_Demandes_Achat(const db::Database &achat, const QList<Demande_Achat> &demandes);

} // namespace purchase
