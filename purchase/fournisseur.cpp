#include "purchase/fournisseur.h"

namespace purchase {

bool Fournisseur_Connu(const db::Database &achat, const QString &code)
{
    return !achat.scalar(QStringLiteral("SELECT TFOU_CodFourn FROM TFOU WHERE TFOU_CodFourn = ?"), {code}).isNull();
}

} // namespace purchase
