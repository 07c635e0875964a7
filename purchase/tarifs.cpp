#include "purchase/tarifs.h"

namespace purchase {

std::optional<Tarif> Premier_Tarif(const db::Database &achat, const QString &codArt, const QString &codFourn)
{
    db::Query q = achat.query(
        QStringLiteral("SELECT TTRF_Reffourn, TTRF_PUNIT, TTRF_DELAI, TTRF_maxtranche1, TTRF_PUnit2, "
                       "TTRF_maxtranche2, TTRF_PUnit3 FROM %1 WHERE TTRF_CODART = ? AND TTRF_CODFOURN = ? "
                       "ORDER BY TTRF_Reffourn LIMIT 1")
            .arg(achat.table(QStringLiteral("TTRF"))),
        // An article without supplier seeks the tariffs whose supplier is the empty text.
        {codArt, codFourn.isNull() ? QStringLiteral("") : codFourn});
    if (!q.next())
        return std::nullopt;
    Tarif t;
    t.reference = q.value(0).toString();
    t.pUnit = q.value(1).toDouble();
    if (!q.value(2).isNull())
        t.delai = int(q.value(2).toLong());
    t.maxTranche1 = q.value(3).toDouble();
    t.pUnit2 = q.value(4).toDouble();
    t.maxTranche2 = q.value(5).toDouble();
    t.pUnit3 = q.value(6).toDouble();
    return t;
}

double Prix_Tranche(const Tarif &tarif, double qte)
{
    double prix = tarif.pUnit;
    if (tarif.maxTranche1 != 0 && qte > tarif.maxTranche1)
        prix = tarif.pUnit2;
    if (tarif.maxTranche2 != 0 && qte > tarif.maxTranche2)
        prix = tarif.pUnit3;
    return prix;
}

QList<Imputation> Imputations(const db::Database &achat)
{
    QList<Imputation> imputations;
    db::Query q = achat.query(QStringLiteral("SELECT TARTI_IMPUT_CODART, TARTI_IMPUT_COMPTE FROM %1 "
                                             "ORDER BY TARTI_IMPUT_CODART")
                                  .arg(achat.table(QStringLiteral("TARTI_IMPUT"))));
    while (q.next())
        imputations.append({q.value(0).toString(), q.value(1).toString()});
    return imputations;
}

QString Imputation_Article(const QList<Imputation> &imputations, const QString &codArt, const QString &defaut)
{
    for (const Imputation &i : imputations) {
        // Compared as the data base compares its text, letter case aside, like the key's order.
        const int ordre = db::Database::compareText(codArt.left(i.prefixe.size()), i.prefixe);
        if (ordre == 0)
            return i.compte;
        // The prefixes come in the key's order: once they pass the code, none can begin it.
        if (ordre < 0)
            break;
    }
    return defaut;
}

} // namespace purchase
