#include "requirements/vue_manques.h"

#include "stock/article.h"

#include <cmath>

namespace requirements {

Rangee_Manque Rangee_De_Manque(const QString &codArt, const QDate &besoin, const QString &affaire, double quantite,
                               const std::optional<stock::Article_Manque> &article, const QDate &aujourdhui)
{
    Rangee_Manque r{codArt, {}, besoin, quantite, affaire, {}, {}, false, false};
    if (!article) {
        r.libelle = r.fournisseur = QStringLiteral("?");
        r.inconnu = true;
        return r;
    }
    r.libelle = article->libelle;
    r.fournisseur = article->fournisseur;
    // Without a lead time no order date can be told: the row is neither late nor hidden.
    if (!article->delai.isNull() && besoin.isValid()) {
        // A lead time in part of a day reaches back into the day before.
        r.dateCde = besoin.addDays(-qint64(std::ceil(article->delai.toDouble())));
        r.retard = r.dateCde < aujourdhui;
    }
    return r;
}

} // namespace requirements
