#pragma once
// The merging of dependent lines: the lines of one article that follow each other in the
// order of the grouping key (the job, or the priority), the article and the level, deepest
// first, become one line, the first of them, carrying the sum of their quantities.

#include "platform/database.h"
#include "scheduling/plan_lignes.h"

#include <QList>
#include <QPair>
#include <optional>

namespace requirements {

// The merge the options ask for: by job when its box is ticked, else by priority when
// that one is, else none.
std::optional<scheduling::Cle_Regroupement> Regroupement_Choisi(bool parAffaire, bool parPriorite);

// What a merge changes: the quantity of each surviving line of a group of two or more,
// and the lines merged into them.
struct Fusion_Induits {
    QList<QPair<qint64, double>> quantites;
    QList<qint64> supprimees;
    bool operator==(const Fusion_Induits &) const = default;
};
// One pass over the lines in their merge order. A line whose key or article is Null is
// a group of its own; quantities are added in the order of the lines.
Fusion_Induits Calcule_Regroupement(const QList<scheduling::Induit_A_Regrouper> &lignes);

// Reads the dependent lines, merges them by that key and writes the result, in one
// transaction. Throws db::Error; nothing is merged then.
void Regroupe_Induits(const db::Database &plan, scheduling::Cle_Regroupement cle);

} // namespace requirements
