/*
 * Works out how a plan row looks and whether it may be left, in functions that keep no state. A
 * row's dates give its lateness, which Aspect_Ligne_Plan turns into colours, and Fond_Cellule then
 * chooses one cell's background from these and the highlighted job. Today's date and the
 * highlighting are handed in by the caller, so the same arguments give the same answer.
 */
#include "workbench/grille_plan.h"

#include <cmath>

namespace workbench {

Retard Calcul_Retard(const Dates_Ligne &l, const QDate &aujourdhui)
{
    if (l.qte == 0 || !l.datLivr.isValid() || !l.debPrev.isValid() || !l.finPrev.isValid())
        return Retard::Aucun;
    // Ending on the delivery day is already late: an end on 10 March for a delivery on 10 March
    // gives Ligne.
    const bool ligne = l.debPrev < aujourdhui || l.finPrev >= l.datLivr;
    // lround takes halves away from zero: with a delay of 2.5 days on 1 March the components are
    // due on 4 March, so a start on the 3rd is late and one on the 4th is not.
    const bool composants = aujourdhui.addDays(std::lround(l.delaiComp)) > l.debPrev;
    if (ligne && composants)
        return Retard::Les_Deux;
    if (ligne)
        return Retard::Ligne;
    return composants ? Retard::Composants : Retard::Aucun;
}

Aspect_Ligne Aspect_Ligne_Plan(const Etat_Ligne &l, const QDate &aujourdhui)
{
    Aspect_Ligne a;
    if (l.niv == 0) {
        a.fond = couleur_pla::Jaune_Clair;
        a.fondDetail = couleur_pla::Blanc;
    } else {
        a.prioriteVerrouillee = true;
        a.texteDatLivr = couleur_pla::Bleu;
    }
    const Dates_Ligne &d = l.dates;
    // The quantity is not tested here: a scheduled row with quantity 0 gets the blue text but no
    // lateness colour.
    if (d.datLivr.isValid() && d.debPrev.isValid() && d.finPrev.isValid()) {
        a.texteDetail = couleur_pla::Bleu;
        switch (Calcul_Retard(d, aujourdhui)) {
        case Retard::Les_Deux: a.fondDetail = couleur_pla::Rouge; break;
        case Retard::Ligne: a.fondDetail = couleur_pla::Magenta; break;
        case Retard::Composants: a.fondDetail = couleur_pla::Bleu; break;
        case Retard::Aucun: break;
        }
    }
    // Over everything: the rows that the launch finds without an order of their own.
    if (l.pasdOF) {
        a.fond = couleur_pla::Gris_Clair;
        a.fondDetail = couleur_pla::Gris_Clair;
    }
    return a;
}

namespace {
bool identification(int col)
{
    using namespace col_pla;
    return col == Col_CodArt || col == Col_Numaff || col == Col_VarNom || col == Col_VarGam;
}
} // namespace

QColor Fond_Cellule(const Aspect_Ligne &a, int col, const QString &numaff, const Surlignage &surlignage)
{
    // Tests whether a highlighting exists, not whether it is empty: an empty one still whitens the
    // identification cells, even on a grey row.
    if (surlignage && identification(col))
        return !surlignage->isEmpty() && numaff == *surlignage ? couleur_pla::Jaune : couleur_pla::Blanc;
    if (col == col_pla::Col_Detail && a.fondDetail.isValid())
        return a.fondDetail;
    return a.fond;
}

Surlignage Surlignage_Apres(const Surlignage &avant, int nc, const QString &numaff)
{
    if (nc == -1)
        return avant;
    // Leaving the identification columns gives an empty highlighting, not an absent one.
    return identification(nc) ? numaff : QString();
}

Controle_Ligne Controle_Ligne_Plan(const Saisie_Ligne &s)
{
    using namespace col_pla;
    if (s.codArt.isEmpty())
        return {};
    if (s.numaff.isEmpty())
        return {Col_Numaff, QStringLiteral("Identification obligatoire")};
    if (s.qte.isEmpty())
        return {Col_Qte, QStringLiteral("Quantité obligatoire")};
    if (s.datLivr.isEmpty())
        return {Col_DatLivr, QStringLiteral("Date de livraison obligatoire")};
    // Dependent rows are exempt, as they take the priority of their direct need.
    if (s.prior == QLatin1String("0") && s.niv == 0)
        return {Col_Prior, QStringLiteral("Priorité invalide")};
    return {};
}

QList<int> Lignes_Dependantes(int r, const std::function<int(int row)> &niveau)
{
    QList<int> lignes;
    // Stops at the nearest level 0 or at the top: with levels 0, 1, 2, 0 in rows 1 to 4, r = 4
    // gives rows 3 and 2.
    for (int row = r - 1; row >= 1 && niveau(row) != 0; --row)
        lignes.append(row);
    return lignes;
}

// 2.5 gives 2 and 3.5 gives 4.
int Priorite_Saisie(double valeur)
{
    return int(std::nearbyint(valeur)); // the default rounding mode rounds halves to even
}

} // namespace workbench
