/*
 * Prices a closing: components at their raised average cost, labour from the recorded hours, then
 * both divided by the quantity.
 */
#include "orders/prix_revient_of.h"

#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "techdata/heures.h"

namespace orders {

double Valeur_Composant(const stock::Cout_Article &article, double q)
{
    // The coefficient is a percentage: 10 at a cost of 2 with 5 gives 21.
    return q * article.pmp * (1 + article.coefFRG / 100);
}

QString Avis_Composant_Disparu(const QString &codArt)
{
    return shell::TRAD("ATTENTION : Le composant ") + codArt + shell::TRAD(" n'existe plus ! ") + u'\r'
           + shell::TRAD("Le prix de revient du produit fabriqué ne sera pas correct");
}

double Main_Oeuvre_OF(const db::Database &plan, const QString &numOF, const QDate &precedente, const QDate &jusquA)
{
    return techdata::Cout_Main_Oeuvre(plan, numOF, precedente.isValid() ? precedente : QDate(1900, 1, 1), jusquA);
}

double Cout_Unitaire(double materiaux, double mainOeuvre, double q, double pmp)
{
    // q divides, so it must not be 0. Costs of 50 over -5 give -10, replaced by pmp.
    const double u = shell::Arrondi((mainOeuvre + materiaux) / q, 2);
    return u < 0 ? pmp : u;
}

} // namespace orders
