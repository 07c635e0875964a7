#include "purchase/fournisseur.h"

namespace purchase {

bool Fournisseur_Connu(const db::Database &achat, const QString &code)
{
    return !achat
                .scalar(QStringLiteral("SELECT TFOU_CodFourn FROM %1 WHERE TFOU_CodFourn = ?").arg(achat.table(QStringLiteral("TFOU"))),
                        {code}).isNull();
}

} // namespace purchase
