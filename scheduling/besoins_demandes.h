#pragma once
// The needs of the plan already turned into purchase requests: each article, need date and
// job whose shortage was requested since the plan's load was last computed. The shortage
// window's requests and the launch's leave them out, so that a need is requested once,
// whichever station asks and after a restart. A new schedule, an explosion or a clearing
// empties the load and forgets them with it: the shortages are then those of new dates.
// They are kept in the planning data base (TPLA_DA), which a file made before gains at its
// first request.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace scheduling {

struct Besoin_Demande {
    QString codArt;
    QDate date;
    QString numAff;
};

// The key of a need in Besoins_Demandes: codes and jobs compare as the data base does.
QString Cle_Besoin(const Besoin_Demande &besoin);

// The keys of the needs requested; none when no request was marked. Throws db::Error.
QSet<QString> Besoins_Demandes(const db::Database &plan);

// Marks the needs requested, in the caller's unit of work; a need already marked stays
// marked once. Throws db::Error.
void Marque_Besoins_Demandes(const db::Database &plan, const QList<Besoin_Demande> &besoins);

// Forgets every need requested. Throws db::Error.
void Oublie_Besoins_Demandes(const db::Database &plan);

} // namespace scheduling
