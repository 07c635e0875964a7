/*
 * Recalculates component quantities when an order's or a row's quantity changes and judges typed
 * quantities, working on rows and texts the caller hands in. Reevalue_Quantites changes the rows,
 * the reference and the grid flag through its reference parameters, and returns what the field
 * must show. Messages and the confirmation are shown from here, so a call can wait on the user.
 */
#include "orders/grille_matiere.h"

#include "orders/ordre.h"
#include "platform/prompts.h"
#include "platform/runerror.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/quantites.h"

#include <algorithm>

namespace orders {

namespace {

using shell::TRAD;

} // namespace

QString Libelle_composant(const db::Database &stock, const QList<Ligne_Grille_Matiere> &lignes, int rang)
{
    if (rang <= 0 || rang > lignes.size())
        return {};
    try {
        const std::optional<stock::Article> article = stock::Cherche_Article_Stock(stock, lignes.at(rang - 1).codArt);
        return article ? article->libelle : QString();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Proc Libelle_composant: ") + e.userMessage());
        return {};
    }
}

double Ajuste_Reserve(bool reservManu, double reserve, double avant, double apres)
{
    if (reservManu)
        return reserve;
    // With 3 reserved, a change from 10 to 6 gives 3 - 4 = -1, held at 0.
    return std::max(reserve + (apres - avant), 0.0);
}

bool Qte_Composant_Admise(double qte)
{
    // Judged on its decimal value: a quantity computed in binary (0.1 * 3) is the decimal one.
    const double nette = stock::Qte_Nette(qte);
    // Rounding to four decimals must change nothing: 1.2345 passes, while 1.23456 would become
    // 1.2346 and is refused.
    return stock::Qte_Admise(qte) && num::roundDecimal(nette, 4, num::Rounding::HalfAwayFromZero) == nette;
}

QString Refus_Qte_Composant()
{
    return TRAD("Quantité théorique incorrecte : de -99999999,99 à 99999999,99, quatre décimales au plus.");
}

Reevaluation Reevalue_Quantites(short nbrDec, bool reservManu, const Saisie_Qte_OF &saisie, double &Qte_Reference,
                                QList<Ligne_Grille_Matiere> &lignes, bool &grilleModifiee)
{
    if (!saisie.modifiee)
        return {Issue_Reevaluation::Aucune, saisie.texte};
    try {
        const double nouvelle = shell::Val_Num(saisie.texte);
        const double fabriquee = shell::Val_Num(saisie.texteFabrique);
        if (nouvelle < fabriquee) {
            ui::msg(TRAD("ATTENTION : la quantité prévue ne peut être inférieure à la quantité déjà fabriquée ! "));
            return {Issue_Reevaluation::Refusee, shell::Texte_Nombre(Qte_Reference), true};
        }
        // A quantity the save would refuse recalculates nothing: the user corrects it first.
        if (!Qte_OF_Admise(nouvelle)) {
            ui::msg(TRAD("Quantité prévue incorrecte : 0 ou plus, moins d'un milliard, quatre décimales au plus."));
            return {Issue_Reevaluation::Incorrecte, saisie.texte, true};
        }
        if (nouvelle == Qte_Reference)
            return {Issue_Reevaluation::Aucune, saisie.texte};
        if (!ui::askYesNo(TRAD("ATTENTION : les quantités matière vont être réévaluées, mais pas le planning ! ")
                          + QStringLiteral("\r\n") + TRAD("Confirmez vous la modification de quantité ?")))
            return {Issue_Reevaluation::Refusee, shell::Texte_Nombre(Qte_Reference)};
        grilleModifiee = true;
        for (Ligne_Grille_Matiere &ligne : lignes) {
            if (ligne.codArt.isEmpty())
                break;
            // Tested inside the loop, so a reference of 0 is an error only when the first row has
            // a component; without one, the new quantity is simply taken.
            if (Qte_Reference == 0)
                rt::divisionByZero();
            // Going from 10 to 15, a row needing 4 gains 5 x (4 / 10) = 2 and needs 6; a reduction
            // gives a negative increment.
            const double increment = shell::Arrondi((nouvelle - Qte_Reference) * (ligne.qte / Qte_Reference), nbrDec);
            ligne.qte += increment;
            if (!reservManu)
                ligne.qteRes += increment;
            ligne.modifiee = true;
        }
        // Replaced after the loop, since each row's share is divided by the old reference; the
        // next change then starts from the quantities just computed.
        Qte_Reference = nouvelle;
        return {Issue_Reevaluation::Faite, saisie.texte};
    } catch (const db::Error &) {
        ui::msg(TRAD("Saisie incorrecte."));
        return {Issue_Reevaluation::Incorrecte, QStringLiteral("0"), true};
    }
}

} // namespace orders
