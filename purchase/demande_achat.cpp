#include "purchase/demande_achat.h"

namespace purchase {

bool Demande_Achat_Existe(const db::Database &achat, const QString &codArt, const QString &origine,
                          const QString &imputation)
{
    // The index on (article, origin, use) narrows the rows to the article's requests of
    // that origin; the imputation is checked on those.
    return !achat
                .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE TDEM_Codart = ? AND TDEM_Ori = ? AND TDEM_Imput = ? "
                                       "LIMIT 1")
                            .arg(achat.table(QStringLiteral("TDEM"))),
                        {codArt, origine, imputation})
                .isNull();
}

} // namespace purchase
