/*
 * Merges plan lines that share a key and an article into one line with their summed quantity.
 * Regroupe_Lignes sorts positions rather than the lines themselves, passes them in that order to
 * Calcule_Regroupement, then applies the totals and removals it returns to a copy of the input.
 * Grouping compares neighbours only, so the sort must come first.
 */
#include "requirements/regroupe_induits.h"

#include "platform/database.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace requirements {

using scheduling::Ligne_Plan;

namespace {

// Two lines fall in one group when both have a key and an article and these are the same,
// as the data base compares them: ignoring case.
bool memeGroupe(const Induit_A_Regrouper &a, const Induit_A_Regrouper &b)
{
    return a.cle && b.cle && a.codArt && b.codArt && db::Database::compareText(*a.cle, *b.cle) == 0
           && db::Database::compareText(*a.codArt, *b.codArt) == 0;
}

std::optional<QString> texte(const QString &valeur)
{
    // Tests for null, not empty: an empty but non-null text remains a key that can group lines.
    return valeur.isNull() ? std::nullopt : std::optional<QString>(valeur);
}

// Whether line a comes before line b in the merge order; an empty job first, as the
// data base sorts it.
bool avant(const Ligne_Plan &a, const Ligne_Plan &b, Cle_Regroupement cle)
{
    if (cle == Cle_Regroupement::Priorite) {
        if (a.prior != b.prior)
            return a.prior < b.prior;
    } else if (a.numaff.isNull() != b.numaff.isNull()) {
        return a.numaff.isNull();
    } else if (const int c = db::Database::compareText(a.numaff, b.numaff)) {
        return c < 0;
    }
    if (const int c = db::Database::compareText(a.codArt, b.codArt))
        return c < 0;
    // The level plays no part in memeGroupe; it decides who survives. Of two lines alike at levels
    // 1 and 3, the one at level 3 comes first and keeps its place.
    return a.niv > b.niv;
}

} // namespace

std::optional<Cle_Regroupement> Regroupement_Choisi(bool parAffaire, bool parPriorite)
{
    if (parAffaire)
        return Cle_Regroupement::Affaire;
    if (parPriorite)
        return Cle_Regroupement::Priorite;
    return std::nullopt;
}

Fusion_Induits Calcule_Regroupement(const QList<Induit_A_Regrouper> &lignes)
{
    Fusion_Induits fusion;
    for (qsizetype debut = 0; debut < lignes.size();) {
        const Induit_A_Regrouper &premiere = lignes.at(debut);
        double total = premiere.qte;
        qsizetype suivante = debut + 1;
        for (; suivante < lignes.size() && memeGroupe(premiere, lignes.at(suivante)); ++suivante) {
            total += lignes.at(suivante).qte;
            fusion.supprimees.append(lignes.at(suivante).numero);
        }
        // A line alone in its group is not reported, so its quantity stays untouched.
        if (suivante - debut > 1)
            fusion.quantites.append({premiere.numero, total});
        debut = suivante;
    }
    return fusion;
}

QList<Ligne_Plan> Regroupe_Lignes(const QList<Ligne_Plan> &lignes, Cle_Regroupement cle)
{
    QList<qint64> ordre(lignes.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    // Stable, so among lines that tie, the earliest given one survives.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](qint64 a, qint64 b) { return avant(lignes.at(a), lignes.at(b), cle); });
    QList<Induit_A_Regrouper> aRegrouper;
    aRegrouper.reserve(lignes.size());
    for (qint64 n : std::as_const(ordre)) {
        const Ligne_Plan &l = lignes.at(n);
        // A priority always yields a text, so under that key only a null article keeps a line
        // apart.
        aRegrouper.append({n, cle == Cle_Regroupement::Affaire ? texte(l.numaff) : QString::number(l.prior),
                           texte(l.codArt), l.qte});
    }
    const Fusion_Induits fusion = Calcule_Regroupement(aRegrouper);
    QList<Ligne_Plan> regroupees = lignes;
    // Totals go in before any removal, while the numbers are still valid positions in the list.
    for (const auto &[n, total] : fusion.quantites)
        regroupees[n].qte = total;
    QList<bool> supprimee(lignes.size(), false);
    for (qint64 n : fusion.supprimees)
        supprimee[n] = true;
    qsizetype n = 0;
    // The counter n follows the elements as they are tested in turn, since the predicate receives
    // the line and not its position.
    regroupees.removeIf([&](const Ligne_Plan &) { return supprimee.at(n++); });
    return regroupees;
}

} // namespace requirements
