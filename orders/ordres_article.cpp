#include "orders/ordres_article.h"

namespace orders {

QList<Ordre_Article> Ordres_Article(const db::Database &plan, const QString &codArt)
{
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF, TOFA_EtatCloture, TOFA_Qte, TOFA_DebPrev, TOFA_FinPrev, "
                                            "TOFA_IMPUT, TOFA_CodArt FROM TOFA WHERE TOFA_CodArt = ? "
                                            "ORDER BY TOFA_EtatCloture, TOFA_NumOF"),
                             {codArt});
    QList<Ordre_Article> ordres;
    while (q.next()) {
        // The index finds codes that differ in letter case only; they are other articles.
        if (q.value(6).toString() != codArt)
            continue;
        ordres.append({q.value(0).toString(), q.value(1), q.value(2).toDouble(), q.value(3), q.value(4),
                       q.value(5).toString()});
    }
    return ordres;
}

} // namespace orders
