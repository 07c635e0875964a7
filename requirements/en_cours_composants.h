#pragma once
// The open-orders view of a plan line: for each component of the line's article valid
// today, its purchase-order lines still to be delivered, beside its stock and the line's
// need of it. A component without such an order line gives no row.

#include "platform/database.h"
#include "purchase/commandes_achat.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace requirements {

// The order lines of one component still to be delivered. Throws db::Error.
using Lecteur_Commandes = std::function<QList<purchase::Reste_A_Livrer>(const QString &codArt)>;

struct Ligne_En_Cours {
    QString codArt;
    QString numCmde;
    QDate datCmde;
    std::optional<double> resteALivrer; // in stock units; nothing when the article is unknown
    QDate datLivr;
    std::optional<double> enStock; // free plus reserved
    std::optional<double> dispo;   // free
    double besoin = 0;             // the line's quantity times the link's
    bool besoinManquant = false;   // the need is above the free stock (0 for an unknown article)
};

// The rows for a line of `qte` of `article`, components in code order, each one's order
// lines in the order read. Throws db::Error.
QList<Ligne_En_Cours> En_Cours_Composants(const db::Database &stock, const QString &article, double qte,
                                          const QDate &jour, const Lecteur_Commandes &commandes);

} // namespace requirements
