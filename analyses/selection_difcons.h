#pragma once
// What the profitability window asks of the computation and of the report record: the
// selection of orders (by order range, closing dates or job, which exclude each other)
// with its description, the template prefix, and the report record filled for the
// profitability reports.

#include "analyses/calcul_difcons.h"
#include "tools/param_edition.h"

#include <QDate>

namespace analyses {

struct Criteres_DifCons {
    QString ofDebut; // first order of the range; empty: not given
    QString ofFin;   // last one
    QDate dateDebut; // closing dates; invalid: not given
    QDate dateFin;
    QString affaire; // the job; empty: not given
    bool nonClotures = false; // "OF non cloturés"
};

// The orders to analyse and their description. An order range keeps the closed orders
// only, unless "OF non cloturés" is ticked; a closing-date range takes every state; a
// job keeps its closed orders whose imputation is the job itself; nothing given takes
// every closed order. Every value is bound, in order-number order.
Selection_OF Selection_DifCons(const Criteres_DifCons &criteres);

// "ImpDifConsDet" for the plain report or the detailed valued one, "ImpDifConsSyn" for
// the valued synthesis.
QString Prefixe_DifCons(bool valorise, bool detaille);
inline const QString Prefixe_Sections = QStringLiteral("ImpDifConsSec");

// A text as a formula's string literal: between apostrophes, its own apostrophes doubled.
QString Litteral_Formule(const QString &texte);

// The modes as the report title states them.
QString Texte_Modes(Mode_Matiere matiere, Mode_Heures heures);

// The report record of a profitability report: the work table, the customers (common
// data base; none when it is not configured) and the orders located, the selection's
// description, whether values print and the modes as formula literals.
struct Edition_DifCons {
    QString nomRpt;
    QString description;
    bool valorise = false;
    Mode_Matiere matiere = Mode_Matiere::LignesOF;
    Mode_Heures heures = Mode_Heures::Planifie;
    short mode = 0;
    QString baseLocale;  // full paths
    QString baseCommune; // empty without a common data base
    QString basePlan;
};
void Remplit_Edition_DifCons(tools::Bloc_Edition &bloc, const Edition_DifCons &edition);

} // namespace analyses

namespace analyses {

// The window's order lists: number, date, imputation, closing day and state, highest
// number first; the closed orders, or the others (a state never set counts as open).
inline const QString Requete_OF_Clotures =
    QStringLiteral("SELECT TOFA_NumOF, TOFA_Date, TOFA_IMPUT, TOFA_Cloture, TOFA_EtatCloture FROM TOFA "
                   "WHERE (TOFA_EtatCloture = 'T' OR TOFA_EtatCloture = 'P') ORDER BY TOFA_NumOF DESC");
inline const QString Requete_OF_Non_Clotures =
    QStringLiteral("SELECT TOFA_NumOF, TOFA_Date, TOFA_IMPUT, TOFA_Cloture, TOFA_EtatCloture FROM TOFA "
                   "WHERE COALESCE(TOFA_EtatCloture, '') NOT IN ('T', 'P') ORDER BY TOFA_NumOF DESC");
// The job list of the common data base: job, customer and work, highest job first.
inline const QString Requete_Affaires =
    QStringLiteral("SELECT TAFS_NumAff, TAFS_CodCli, TAFS_LibOpe FROM TAFS ORDER BY TAFS_NumAff DESC");

} // namespace analyses
