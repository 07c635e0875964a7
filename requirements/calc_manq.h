#pragma once
// The shortage computation: what the bought-in components (purchased, or manufactured by
// a subcontractor) of the plan lines in view will lack, for which job and from which
// date. The gross needs come from one statement over the lines, their bills of materials
// valid at the planned start and those components; they are then netted article by
// article, in date order, against the free stock and the open purchase lines. The result
// replaces the work table TMP_MAT, which the shortage window and the purchase requests
// read.

#include "platform/database.h"
#include "scheduling/calcul_select.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace requirements {

// One row of TMP_MAT: one component need of one plan line.
struct Manque {
    QString codArt;            // the component
    QDate date;                // need date: the line's planned start
    QString numAff;            // the line's job, or "STOCK"
    double qte = 0;            // gross need in stock units; after netting, what stays uncovered
    bool dispoDepasse = false; // earliest row of an article whose free stock alone falls short
    qint64 compteur = 0;       // the plan line (TPLA_COMPTEUR) whose need it is
    bool operator==(const Manque &) const = default;
};

// What covers an article's needs, in stock units.
struct Dispo_Manque {
    double libre = 0;      // free stock
    double enCommande = 0; // what its open purchase lines still bring
};

// The stock units of one purchase unit, as the shortage computation reads them: the
// stored coefficient (0 included) when both label and coefficient are given and the
// purchase unit differs from the stock unit, else 1.
double Coef_Achat_Manque(const QString &libAchat, const db::Value &coefAchat, const QString &libStock);

// What one open purchase line adds to its article: coefficient x what is still to come
// (never below 0), rounded to nbrDec decimals.
double Apport_Ligne_Achat(double qte, double qteLivr, double coef, short nbrDec);

// The netting of gross needs: each article's rows, in date order, take in turn what its
// free stock and open lines cover; the earliest row is flagged when the free stock alone
// is below its gross need. An article without availability keeps its gross needs.
// The rows come back in article and date order.
QList<Manque> Nette_Manques(QList<Manque> bruts, const QHash<QString, Dispo_Manque> &dispos);
// The key of an article in the table above: codes compare as the data base does.
QString Cle_Manque(const QString &codArt);

// The data bases of the computation. The stock file is attached to the planning file's
// connection (as the program opens them); a purchasing file that is not open means no
// purchasing: only the free stock counts.
struct Bases_Manque {
    db::Database plan;
    db::Database stock;
    db::Database achat;
    db::Database locale; // the work file that holds TMP_MAT
};

struct Resultat_Manq {
    bool vide = false;     // the selection holds no plan line: TMP_MAT kept as it was
    qint64 sansDebut = 0;  // lines of the selection without planned start, left out
    QList<Manque> manques; // the rows written, in article and date order
    QString erreur;        // the failure that left TMP_MAT as it was; empty when none
};

// The computation for the plan lines under the clause. Tells nothing: see Annonce_Manq.
Resultat_Manq Calc_Manq(const Bases_Manque &bases, const scheduling::Clause_Select &clause, short nbrDec);

// Replaces the rows of TMP_MAT with these, in one transaction of the work file. Throws
// db::Error, the table kept as it was.
void Ecrit_Manques(const db::Database &locale, const QList<Manque> &manques);

// Tells the planner, through the prompts, what the run has to say: the empty plan, the
// lines left out for want of a planned start, or the failure. Nothing for a plain run.
void Annonce_Manq(const Resultat_Manq &resultat);

// The rows of TMP_MAT as written, the flag and plan line included. Throws db::Error.
QList<Manque> Manques_Ecrits(const db::Database &locale);

// What remains to buy: the rows summed by article, need date and job, without the groups
// that sum to 0, by article then date.
struct Manque_Groupe {
    QString codArt;
    QDate datLivr;
    QString numAff;
    double qteTot = 0;
    bool operator==(const Manque_Groupe &) const = default;
};
QList<Manque_Groupe> Groupe_Manques(const QList<Manque> &manques);
// Those of TMP_MAT. Throws db::Error.
QList<Manque_Groupe> Manques_Groupes(const db::Database &locale);

// The articles whose free stock does not cover their first need (flagged rows), in code
// order: those whose open purchase lines the shortage window lists. Throws db::Error.
QStringList Articles_Dispo_Depasse(const db::Database &locale);

} // namespace requirements
