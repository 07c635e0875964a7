/*
 * Lists the open purchase lines of each valid component of an article, through a reader supplied
 * by the caller, and sets the component's need against its stock.
 */
#include "requirements/en_cours_composants.h"

#include "stock/article.h"
#include "stock/lien.h"

namespace requirements {

QList<Ligne_En_Cours> En_Cours_Composants(const db::Database &stock, const QString &article, double qte,
                                          const QDate &jour, const Lecteur_Commandes &commandes)
{
    QList<Ligne_En_Cours> lignes;
    for (const stock::Composant_Valide &c : stock::Composants_Valides(stock, article, jour)) {
        const QList<purchase::Reste_A_Livrer> enCours = commandes(c.fils);
        // Skipped before the article is read, which saves that reading.
        if (enCours.isEmpty())
            continue;
        const auto champs = stock::Champs_Article(stock, c.fils);
        const double besoin = qte * c.qteUni;
        for (const purchase::Reste_A_Livrer &e : enCours) {
            Ligne_En_Cours l{c.fils, e.numCmde, e.datCmde, std::nullopt, e.datLivr, std::nullopt, std::nullopt, besoin, false};
            double libre = 0;
            // For an unknown article the quantities stay empty and the free stock counts as 0.
            if (champs) {
                const db::Value coef = champs->value(QStringLiteral("TARTI_UNACH_COEF"));
                libre = champs->value(QStringLiteral("TARTI_QTEDISP")).toDouble();
                // A missing coefficient counts as 1, a stored 0 as 0; 3 still due at 12 give 36.
                l.resteALivrer = e.reste * (coef.isNull() ? 1.0 : coef.toDouble());
                l.enStock = libre + champs->value(QStringLiteral("TARTI_QTERES")).toDouble();
                l.dispo = libre;
            }
            // Neither reserved stock nor the open orders reduce the need here.
            l.besoinManquant = besoin > libre;
            lignes.append(l);
        }
    }
    return lignes;
}

} // namespace requirements
