#pragma once
// The merging of dependent lines: the lines of one article that follow each other in the
// order of the grouping key (the job, or the priority), the article and the level, deepest
// first, become one line, the first of them, carrying the sum of their quantities.
//
// The sub-assembly command merges the lines of its explosion before they are written:
// they are then all the dependent lines of the plan, so the result is the one a merge of
// the stored lines would give, without writing the lines merged away.

#include "scheduling/plan_lignes.h"

#include <QList>
#include <QPair>
#include <optional>

namespace requirements {

enum class Cle_Regroupement { Affaire, Priorite };

// The merge the options ask for: by job when its box is ticked, else by priority when
// that one is, else none.
std::optional<Cle_Regroupement> Regroupement_Choisi(bool parAffaire, bool parPriorite);

// A dependent line as the merging sees it: its grouping key and article, each nothing when
// Null, and its quantity.
struct Induit_A_Regrouper {
    qint64 numero = 0; // the line's place among the lines merged
    std::optional<QString> cle;
    std::optional<QString> codArt;
    double qte = 0;
};
// What a merge changes: the quantity of each surviving line of a group of two or more,
// and the lines merged into them, by their numbers.
struct Fusion_Induits {
    QList<QPair<qint64, double>> quantites;
    QList<qint64> supprimees;
    bool operator==(const Fusion_Induits &) const = default;
};
// One pass over the lines in their merge order. A line whose key or article is Null is
// a group of its own; quantities are added in the order of the lines.
Fusion_Induits Calcule_Regroupement(const QList<Induit_A_Regrouper> &lignes);

// The dependent lines merged by that key: ordered by key (a Null job first), article
// (letter case aside) and level, deepest first, then in their given order; the survivors
// come back in their given order, each with its group's total.
QList<scheduling::Ligne_Plan> Regroupe_Lignes(const QList<scheduling::Ligne_Plan> &lignes, Cle_Regroupement cle);

} // namespace requirements
