#pragma once
// The progress of an article's open orders, from the bar-code clockings of TSAIHEU: for
// each order not closed in full, one row of TMP_CAL per finished clocking with its net
// duration, ranked by section block in the order the sections were first clocked, then
// one row per routing step whose section has no clocking yet; an order without
// clockings gets one row of its own. Order numbers are written without the blanks
// around them, so that the rows of one order always meet under one code.

#include "analyses/pointages.h"
#include "analyses/tmp_cal.h"
#include "orders/ordres_article.h"
#include "techdata/gamme.h"

#include <QHash>
#include <QPair>
#include <functional>

namespace analyses {

// The net hours of a clocking: its gross hours less the interruptions of the operator's
// work inside it, each from the clocking's start or the last "/S/" marker to an "/E/"
// marker. lignesOperateur: the operator's rows that start on the days the clocking spans,
// in order of their start. *trouve tells whether the clocking itself is among them; when
// it is not, the gross hours are returned.
double Duree_Nette(const Pointage &pointage, const QList<Pointage> &lignesOperateur, bool *trouve);

// The operators' rows of TSAIHEU, each operator's day read once for a whole computation:
// the clockings of one day meet the same rows again and again.
class Journees_Operateurs {
public:
    explicit Journees_Operateurs(const db::Database &plan) : m_plan(plan) {}
    // The operator's rows that start on the days from du to au, in order of their start.
    // Throws db::Error.
    QList<Pointage> lignes(const QString &codope, const QDate &du, const QDate &au);

private:
    db::Database m_plan;
    QHash<QPair<QString, QDate>, QList<Pointage>> m_jours;
};

// The same on the data base's rows; a clocking that cannot be found again is told
// ("Erreur interne d'accès au pointage") and measured gross. Throws db::Error, and
// rt::Error for a clocking whose start or end is Null.
double Calcul_Duree_Operation(Journees_Operateurs &journees, const Pointage &pointage);

// What one order adds to TMP_CAL. pointages: the order's clockings as Pointages_OF gives
// them; gamme: the article's operations in key order; duree: the net hours of a finished
// clocking; libelleSection: the label of a section code, nothing when unknown.
QList<LigneCal> Lignes_Ordre(const orders::Ordre_Article &ordre, const QList<Pointage> &pointages,
                             const techdata::Gamme &gamme, const std::function<double(const Pointage &)> &duree,
                             const std::function<std::optional<QString>(const QString &)> &libelleSection);

// The planning data base and the work data base that receives TMP_CAL.
struct Bases_Avancement {
    db::Database plan;
    db::Database locale;
};

enum class Fin_Avancement {
    Sans_Article, // no article code typed: nothing asked
    Non_Confirme, // the user answered No
    Sans_Pointages, // TSAIHEU is empty
    Sans_Gamme,     // the article has no routing
    Sortie,         // TMP_CAL filled (possibly empty) and the output run
    Erreur,         // told; TMP_CAL keeps the rows computed until then
};

// The output step: 0 the grid, 1 the report. May throw db::Error, which the computation
// reports as its own.
using Sortie_Avancement = std::function<void(int mode)>;

// The whole computation for the article typed (taken as it is), with its messages, then
// the output in the mode given. Without a code there is nothing to confirm: it is asked for.
Fin_Avancement Calcul_Avancement(const Bases_Avancement &bases, const QString &codeArticle, int mode,
                                 const Sortie_Avancement &sortie);

} // namespace analyses
