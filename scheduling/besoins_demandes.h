#pragma once
// The needs of the plan already turned into purchase requests: each article, need date and
// job whose shortage was requested. The shortage window's requests and the launch's leave
// them out, so that a need is requested once, whichever station asks, after a restart and
// after the load is computed again: a new schedule, an explosion or a clearing leaves the
// requests made in the purchasing data base, and the marks with them. They are kept in
// the planning data base (TPLA_DA), which a file made before gains at its first request.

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
