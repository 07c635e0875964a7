#pragma once
// The plan lines (TPLA of the planning data base): one quantity of one manufactured
// article to make for a job, or for stock, by a delivery date. This file is the table's
// home: every reading and writing of plan lines goes through it. A line is known by its
// counter, which the data base gives on insertion, always larger than every counter
// given before, deleted lines included.

#include "platform/database.h"
#include "scheduling/calcul_select.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace scheduling {

// Origin of a line: imported (job line or replenishment), computed by the explosion,
// typed on an existing job, typed without a valid job.
inline const QString Orig_Importee = QStringLiteral("I");
inline const QString Orig_Calculee = QStringLiteral("C");
inline const QString Orig_Saisie_Affaire = QStringLiteral("A");
inline const QString Orig_Saisie_Sans_Affaire = QStringLiteral("S");
// Job of a replenishment line, of a typed line without a job; priority of replenishment.
inline const QString Affaire_Stock = QStringLiteral("STOCK");
inline const QString Affaire_Aucune = QStringLiteral("*****");
inline constexpr int Priorite_Reappro = 999;

struct Ligne_Plan {
    qint64 compteur = 0; // TPLA_COMPTEUR; 0 until the line is stored
    QString codArt;
    QString varNom = QStringLiteral("00");
    QString varGam = QStringLiteral("00");
    QString numaff;
    qint64 affNumlig = 0;
    double qte = 0;
    double qteEco = 0;
    double delaiComp = 0; // days, fractional
    QDate debPrev;        // null: not scheduled
    QDate finPrev;
    QDate datLivr;
    int niv = 0; // 0 direct need, 1 to 32 dependent need
    int prior = 0;
    QString orig;
    QString idProd;
    std::optional<QString> secDestin; // Null on imported and typed lines

    bool operator==(const Ligne_Plan &) const = default;
};

// Orders in which lines are read.
enum class Ordre_Plan {
    Chargement, // the grid when the window opens: priority, newest first
    Grille,     // the grid after a redisplay: priority, job, job line, newest first
    Lancement,  // a direct need after its dependent lines, deepest first
};

// The statement of the grid's rows under a clause, in the order asked, with its values.
struct Requete_Plan {
    QString sql;
    db::Values valeurs;
};
Requete_Plan Requete_Lignes(const Clause_Select &clause, Ordre_Plan ordre);

// Lines under a clause, in an order. Throws db::Error, as every procedure below.
QList<Ligne_Plan> Lit_Lignes(const db::Database &plan, const Clause_Select &clause, Ordre_Plan ordre);
// Only the counters of those lines, in that order: lines already read put in another order.
QList<qint64> Compteurs_Lignes(const db::Database &plan, const Clause_Select &clause, Ordre_Plan ordre);
// The line of that counter; nothing when there is none.
std::optional<Ligne_Plan> Lit_Ligne(const db::Database &plan, qint64 compteur);

// Every line of the plan, whatever the grid shows.
qint64 Compte_Lignes(const db::Database &plan);
// The lines under a clause.
qint64 Compte_Lignes(const db::Database &plan, const Clause_Select &clause);

// What the toolbar state reads of the lines in view.
struct Etat_Lignes {
    qint64 lignesDuPlan = 0;             // unfiltered
    qint64 lignesVues = 0;               // under the clause
    bool premiereLignePlanifiee = false; // the first line in view has a planned end
    bool ligneInduite = false;           // a line in view has a level other than 0
};
// The first line in view is the first in the order the grid shows them.
Etat_Lignes Lit_Etat_Lignes(const db::Database &plan, const Clause_Select &clause,
                            Ordre_Plan ordre = Ordre_Plan::Grille);

// The direct needs (level 0) by priority, those of one priority in the order they were
// stored: the order in which the explosion takes them.
QList<Ligne_Plan> Lignes_Directes(const db::Database &plan);

// Stores a new line (its counter is ignored) and returns the counter given.
qint64 Ajoute_Ligne(const db::Database &plan, const Ligne_Plan &ligne);
// Stores new lines in their order through one statement prepared once (their counters
// are ignored), in one transaction.
void Ajoute_Lignes(const db::Database &plan, const QList<Ligne_Plan> &lignes);
// Writes every field of the line of that counter; false when no line has it.
bool Modifie_Ligne(const db::Database &plan, const Ligne_Plan &ligne);
// Writes the line's lead time of its components and planned start, by counter, its other
// fields left as they are; false when no line has the counter. Throws db::Error.
bool Modifie_Debut_Ligne(const db::Database &plan, qint64 compteur, double delaiComp, const QDate &debPrev);
// Writes the quantity and the priority of each line given, by its counter, through one
// statement prepared once: the other fields and the indexes over them are left alone.
void Ecrit_Quantites_Priorites(const db::Database &plan, const QList<Ligne_Plan> &lignes);
// Deletes the lines under a clause (every line for an empty one); returns how many.
int Supprime_Lignes(const db::Database &plan, const Clause_Select &filtre);
// Deletes the dependent lines (level not 0); returns how many.
int Supprime_Induits(const db::Database &plan);
// Clears the planned start and end of every line.
void Efface_Dates_Prevues(const db::Database &plan);
// Deletes the line of that counter; false when no line has it.
bool Supprime_Ligne(const db::Database &plan, qint64 compteur);

// The running availability of an article while needs are netted (TPLA_DISP): what is
// still free for the needs not yet netted, and whether stock and open orders are in it.
struct Disponibilite {
    QString codArt;
    double qte = 0;
    bool init = false;
    bool operator==(const Disponibilite &) const = default;
};
// Empties the availability table and writes these rows in its place.
void Remplace_Disponibilites(const db::Database &plan, const QList<Disponibilite> &lignes);
// Every row, in article order.
QList<Disponibilite> Lit_Disponibilites(const db::Database &plan);

// A line as a scheduling run reads it (counter, article, variants, job and job line,
// quantity, component delay, planned dates, delivery, level, priority), with the names
// of the fields it reads that are Null, among TPLA_CodArt, TPLA_VarNom, TPLA_VarGam,
// TPLA_Numaff, TPLA_Qte, TPLA_DatLivr, TPLA_DelaiComp and TPLA_Niv.
struct Ligne_A_Planifier {
    Ligne_Plan ligne;
    QStringList champsNuls;
};
// Every line by priority, then level (descending when asked), then counter; with lues,
// the version of the rows read, for the writing of the run to check them unchanged.
QList<Ligne_A_Planifier> Lit_Lignes_A_Planifier(const db::Database &plan, bool niveauDecroissant,
                                                db::RowVersion *lues = nullptr);

// Writes the planned start and end of each line given, by its counter. Throws db::Error.
struct Dates_Prevues {
    qint64 compteur = 0;
    QDate debPrev;
    QDate finPrev;
    bool operator==(const Dates_Prevues &) const = default;
};
void Ecrit_Dates_Prevues(const db::Database &plan, const QList<Dates_Prevues> &dates);

// Gives every line the component delay (days) of its counter, 0 to the lines not given,
// all or none. Throws db::Error.
void Ecrit_Delais_Composants(const db::Database &plan, const QHash<qint64, double> &delais);

} // namespace scheduling
