/*
 * Looks up one supplier by its code in TFOU, either to learn that it exists or to fetch its
 * payment terms.
 */
#include "purchase/fournisseur.h"

namespace purchase {

bool Fournisseur_Connu(const db::Database &achat, const QString &code)
{
    // The equality test never matches a null code, so a null scalar can only mean that no row was
    // found.
    return !achat
                .scalar(QStringLiteral("SELECT TFOU_CodFourn FROM %1 WHERE TFOU_CodFourn = ?").arg(achat.table(QStringLiteral("TFOU"))),
                        {code}).isNull();
}

std::optional<Conditions_Fournisseur> Lit_Conditions_Fournisseur(const db::Database &achat, const QString &code)
{
    db::Query q = achat.query(QStringLiteral("SELECT TFOU_CONDREGL, TFOU_MODREGL FROM %1 WHERE TFOU_CodFourn = ?")
                                  .arg(achat.table(QStringLiteral("TFOU"))),
                              {code});
    if (!q.next())
        return std::nullopt;
    return Conditions_Fournisseur{q.value(0).toString(), q.value(1).toString()};
}

} // namespace purchase
