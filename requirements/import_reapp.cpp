/*
 * Turns stock shortages into plan lines inside one transaction on the plan. Articles under their
 * minimum are filtered by sub-type, Quantite_Reappro nets each one against its open orders, and
 * Ligne_Reappro shapes what remains into the line that is inserted. Refusals and database errors
 * come back as messages in the result instead of leaving as exceptions.
 */
#include "requirements/import_reapp.h"

#include "scheduling/charge_planifiee.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"

namespace requirements {

using Genre = Message_Import::Genre;

std::optional<double> Quantite_Reappro(const stock::Article_Besoin &article, const QList<orders::Reste_Ordre> &ordres,
                                       short decimales)
{
    double besoin = article.stkMin - article.qteDisp;
    // An order made for a job will be delivered to it: it does not feed the stock.
    for (const orders::Reste_Ordre &o : ordres)
        if (!shell::Controle_NumAffaire(o.imputation))
            besoin -= o.reste;
    // An article under its minimum can still end here, when its open stock orders already cover
    // the gap.
    if (besoin <= 0)
        return std::nullopt;
    // With a minimum of 50, 20 free and 10 still to come from a stock order, the need is 20: an
    // economic quantity of 25 raises it to 25, one of 15 leaves it at 20.
    const double qte = article.qteEco != 0 ? std::max(besoin, article.qteEco) : besoin;
    return shell::Arrondi(qte, decimales);
}

scheduling::Ligne_Plan Ligne_Reappro(const stock::Article_Besoin &article, double qte, const QDate &aujourdhui)
{
    scheduling::Ligne_Plan l;
    l.codArt = article.code;
    l.numaff = scheduling::Affaire_Stock;
    l.qte = qte;
    l.qteEco = article.qteEco;
    // Without a lead time the line is due today.
    l.datLivr = aujourdhui.addDays(static_cast<qint64>(article.delai.value_or(0)));
    l.prior = scheduling::Priorite_Reappro;
    l.orig = scheduling::Orig_Importee;
    l.secDestin = QString();
    return l;
}

Resultat_Import Import_Reapp(const db::Database &plan, const db::Database &stock, short decimales,
                             const QDate &aujourdhui)
{
    using shell::TRAD;
    Resultat_Import r;
    try {
        db::Transaction import(plan);
        if (scheduling::Compte_Lignes(plan) > 0) {
            r.messages.append({Genre::Critique,
                               TRAD(QStringLiteral("Le planning n'est pas vide : l'import est refusé."))});
            return r;
        }
        QList<stock::Article_Besoin> articles;
        for (const stock::Article_Besoin &a : stock::Articles_Sous_Minimum(stock))
            if (Sous_Type_Planifie(a.sousType))
                articles.append(a);
        if (articles.isEmpty()) {
            r.messages.append(
                {Genre::Information, TRAD(QStringLiteral("Aucun réapprovisionnemnt à faire pour le stock"))});
            // Nothing failed here, yet ecrit stays false and the existing schedule is not emptied.
            return r;
        }
        for (const stock::Article_Besoin &a : articles)
            if (const std::optional<double> qte =
                    Quantite_Reappro(a, orders::Restes_Ordres_Ouverts(plan, a.code), decimales))
                scheduling::Ajoute_Ligne(plan, Ligne_Reappro(a, *qte, aujourdhui));
        // No schedule outlives an import: emptied with it, in the same unit.
        scheduling::Vide_Charge(plan);
        import.commit();
        // Set only after the commit, so a commit that throws leaves it false.
        r.ecrit = true;
    } catch (const db::Error &e) {
        // The engine's words only as the detail of the French message.
        r.messages.append({Genre::Critique, QStringLiteral("FPLAN Proc. Import_Reapp : ") + e.userMessage()
                                                + QStringLiteral(" (") + QString::number(e.number()) + u')'});
    }
    return r;
}

} // namespace requirements
