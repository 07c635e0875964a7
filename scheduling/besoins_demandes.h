#pragma once
// The needs of the plan already turned into purchase requests: each article, job and plan
// line whose shortage was requested, with the need date the request was made for. The
// shortage window's requests and the launch's leave them out, so that a need is requested
// once, whichever station asks, after a restart, after the load is computed again and
// after a new schedule moved its date: a need is its plan line's, whose counter a schedule
// keeps. A new schedule, an explosion or a clearing leaves the requests made in the
// purchasing data base, and the marks with them. They are kept in the planning data base
// (TPLA_DA), which a file made before gains at its first request; its marks made before
// the plan line was kept have none (0).

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace scheduling {

struct Besoin_Demande {
    QString codArt;
    QDate date;          // the need date: that of the request, for a mark
    QString numAff;
    qint64 compteur = 0; // the plan line (TPLA_COMPTEUR); 0 when not known
    bool operator==(const Besoin_Demande &) const = default;
};

// The key of a need in Besoins_Demandes: codes and jobs compare as the data base does.
QString Cle_Besoin(const Besoin_Demande &besoin);

// The needs requested; none when no request was marked. Throws db::Error.
QList<Besoin_Demande> Besoins_Demandes(const db::Database &plan);

// Marks the needs requested, in the caller's unit of work; a need already marked stays
// marked once. Throws db::Error.
void Marque_Besoins_Demandes(const db::Database &plan, const QList<Besoin_Demande> &besoins);

// The mark of a need now held by another plan line (its own was deleted, and the need
// came back with the same date on a new line), in the caller's unit of work. Throws
// db::Error.
void Rattache_Besoin_Demande(const db::Database &plan, const Besoin_Demande &marque, qint64 compteur);

// Forgets these needs requested (whose requests no longer stand), in the caller's unit of
// work. Throws db::Error.
void Oublie_Besoins_Demandes(const db::Database &plan, const QList<Besoin_Demande> &marques);

// Forgets every need requested. Throws db::Error.
void Oublie_Besoins_Demandes(const db::Database &plan);

// Which mark requested each need: its index in marques, -1 for a need not requested.
// Each mark stands for one need: first that of its own plan line, whatever its date now;
// else, when its line is gone (or not known) or the need's line is not known, a need of
// the same article, job and date, which another line may carry after the plan was built
// again. A new line of the same article and job is another need. A mark of no line (made
// before the line was kept) stands for every need of its article, job and date, as its
// request was made for them all. ligneExiste tells
// whether a plan line is still in the plan.
QList<qsizetype> Rapproche_Besoins(const QList<Besoin_Demande> &besoins, const QList<Besoin_Demande> &marques,
                                   const std::function<bool(qint64)> &ligneExiste);

} // namespace scheduling
