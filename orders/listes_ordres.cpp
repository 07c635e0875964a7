/*
 * Runs the queries behind the order lists and turns their rows into text lines or Ordre_Ouvert
 * records. The text lines are laid out in SQL with padded fields, and Textes just collects the
 * first column.
 */
#include "orders/listes_ordres.h"

#include "platform/sqlspelling.h"

namespace orders {

namespace {

// Ouverts_Lus reads these six columns by position, so both must change together.
const QString Champs_Ouverts = QStringLiteral(
    "SELECT TOFA_NumOF, TOFA_CodArt, TOFA_IMPUT, TOFA_Date, TOFA_DebPrev, TOFA_NIV FROM TOFA "
    "WHERE TOFA_EtatCloture <> 'T' ");

QList<Ordre_Ouvert> Ouverts_Lus(db::Query q)
{
    QList<Ordre_Ouvert> ordres;
    while (q.next())
        ordres << Ordre_Ouvert{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toDate(),   q.value(4).toDate(),   int(q.value(5).toLong())};
    return ordres;
}

QStringList Textes(db::Query q)
{
    QStringList lignes;
    while (q.next())
        lignes << q.value(0).toString();
    return lignes;
}

} // namespace

QStringList Idents_OF(const db::Database &plan)
{
    // Adding seven spaces and cutting at seven gives the imputation a fixed width: "A12" gets four
    // spaces after it, and a longer one is cut.
    return Textes(plan.query(QStringLiteral(
        "SELECT TOFA_NumOF || '    ' || substr(coalesce(TOFA_IMPUT, '') || '       ', 1, 7) || "
        "coalesce(TOFA_CodArt, '') FROM TOFA ORDER BY TOFA_NumOF DESC")));
}

QStringList Idents_Affaires(const db::Database &plan, bool commune)
{
    // The inner query keeps the lowest order number of each imputation, and the join fetches that
    // order's other fields. Orders without an imputation form one group.
    const QString premiers = QStringLiteral(
        "FROM TOFA o JOIN (SELECT min(TOFA_NumOF) AS premier FROM TOFA GROUP BY TOFA_IMPUT) g "
        "ON o.TOFA_NumOF = g.premier ");
    if (!commune)
        return Textes(plan.query(QStringLiteral("SELECT substr(coalesce(o.TOFA_IMPUT, '') || '                ', 1, 17) "
                                                "|| coalesce(o.TOFA_CodArt, '') ")
                                 + premiers + QStringLiteral("ORDER BY g.premier DESC")));
    // TAFS_CODCLI is Null both when no job matches the LEFT JOIN and when the job has no customer,
    // so one test covers the two cases.
    return Textes(plan.query(
        QStringLiteral("SELECT CASE WHEN s.TAFS_CODCLI IS NULL THEN "
                       "substr(coalesce(o.TOFA_IMPUT, '') || '                   ', 1, 19) "
                       "|| coalesce(%1, '') || '   ' || coalesce(o.TOFA_CodArt, '') "
                       "ELSE o.TOFA_IMPUT || ' ' || substr(s.TAFS_CODCLI || '            ', 1, 12) || ' ' "
                       "|| coalesce(s.TAFS_LIBOPE, '') END ")
            .arg(db::sql::frenchDate(QStringLiteral("o.TOFA_Date")))
        + premiers + QStringLiteral("LEFT JOIN TAFS s ON o.TOFA_IMPUT = s.TAFS_NUMAFF ORDER BY g.premier DESC")));
}

QList<Ordre_Ouvert> Ordres_Ouverts(const db::Database &plan, bool parArticle)
{
    return Ouverts_Lus(plan.query(Champs_Ouverts + (parArticle ? QStringLiteral("ORDER BY TOFA_CodArt, TOFA_Date")
                                                               : QStringLiteral("ORDER BY TOFA_NumOF"))));
}

} // namespace orders
