/*
 * Reads rows of the TARTI table into small structs, and writes back the free and reserved
 * quantities. A look-up by code binds it as a parameter, moves to the first row and copies the
 * columns by position, so the order of a SELECT list, the indices passed to value() and the order
 * of the struct's fields must change together. No row gives an empty optional, while database
 * errors pass through to the caller. The functions share no state beyond the connection they are
 * handed. The bulk readers return a whole list, set or hash, so that a calculation need not query
 * article by article.
 */
#include "stock/article.h"

#include "platform/sqlspelling.h"

namespace stock {

std::optional<Article> Cherche_Article_Stock(const db::Database &stock, const QString &code)
{
    // A stock base that is not open gives the same answer as an unknown code. Functions without
    // this test, such as Lit_Quantites_Article, go straight to the query.
    if (!stock.isOpen())
        return std::nullopt;
    db::Query q = stock.query(
        QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_SOUS_TYPE, TARTI_UNST_LIB FROM TARTI WHERE TARTI_CODART = ?"),
        {code});
    if (!q.next())
        return std::nullopt;
    return Article{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

std::optional<QHash<QString, db::Value>> Champs_Article(const db::Database &stock, const QString &code)
{
    if (!stock.isOpen())
        return std::nullopt;
    db::Query q = stock.query(QStringLiteral("SELECT * FROM TARTI WHERE TARTI_CODART = ?"), {code});
    if (!q.next())
        return std::nullopt;
    // With SELECT * the column positions depend on the table, so the fields are handed over by
    // name and not by index.
    return q.fieldsByName();
}

std::optional<Achat_Article> Cherche_Achat_Article(const db::Database &stock, const QString &code)
{
    if (!stock.isOpen())
        return std::nullopt;
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_SOUS_TYPE, TARTI_FOURN, TARTI_InitOper, TARTI_Site, "
                                             "TARTI_UNACH_LIB, TARTI_UNACH_COEF, TARTI_Unst_Lib, TARTI_DL, "
                                             "TARTI_QteENT, TARTI_PMP FROM TARTI WHERE TARTI_CODART = ?"),
                              {code});
    if (!q.next())
        return std::nullopt;
    // The purchase coefficient, column 5, stays a db::Value so that the caller can tell a Null
    // from a stored 0; the other columns become plain types.
    return Achat_Article{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5),
                         q.value(6).toString(), q.value(7).toLong(),   q.value(8).toBool(),
                         q.value(9).toDouble()};
}

std::optional<Quantites_Article> Lit_Quantites_Article(const db::Database &stock, const QString &code)
{
    db::Query q = stock.query(
        QStringLiteral("SELECT TARTI_QTEDISP, TARTI_QTERES FROM TARTI WHERE TARTI_CODART = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return Quantites_Article{q.value(0), q.value(1)};
}

// Overwrites whatever the row holds. The values must come from a read made in the same
// transaction, or a change by another station in between is lost; Ecrit_Quantites_Inchangees
// covers the other case.
void Ecrit_Quantites_Article(const db::Database &stock, const QString &code, double libre, double reserve)
{
    stock.execute(QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_QTERES = ? WHERE TARTI_CODART = ?"),
                  {libre, reserve, code});
}

bool Ecrit_Quantites_Inchangees(const db::Database &stock, const QString &code, double libre, double reserve,
                                double libreAvant, double reserveAvant)
{
    // The test and the write are one statement, so nothing can slip in between. Say 10 free and 2
    // reserved were read and 3 are to be reserved: the call passes 7 and 5 with 10 and 2 as the
    // former values. If the free quantity has become 8, no row matches, the row count is 0 and the
    // result is false. The former values are doubles, so a quantity stored as Null never matches.
    return stock.execute(QStringLiteral("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_QTERES = ? WHERE TARTI_CODART = ? "
                                        "AND TARTI_QTEDISP IS ? AND TARTI_QTERES IS ?"),
                         {libre, reserve, code, libreAvant, reserveAvant})
        > 0;
}

std::optional<Place_Article> Cherche_Place_Article(const db::Database &stock, const QString &code)
{
    const std::optional<Cout_Place_Article> a = Cherche_Cout_Place_Article(stock, code);
    // The explicit std::optional gives both branches a common type; a bare Place_Article and
    // std::nullopt have none.
    return a ? std::optional(a->place) : std::nullopt;
}

std::optional<Stock_Article> Cherche_Stock_Article(const db::Database &stock, const QString &code)
{
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_QTEDISP, TARTI_QTERES, TARTI_stkneg, TARTI_DestockManu "
                                             "FROM TARTI WHERE TARTI_CODART = ?"),
                              {code});
    if (!q.next())
        return std::nullopt;
    const db::Value stkneg = q.value(2);
    // The flag forbids negative stock when it is set and not 0. Null is tested first because an
    // empty flag must leave negative stock allowed.
    return Stock_Article{q.value(0), q.value(1), !stkneg.isNull() && !stkneg.toBool(), q.value(3).toBool()};
}

std::optional<Regles_Article> Cherche_Regles_Article(const db::Database &stock, const QString &code)
{
    db::Query q = stock.query(
        QStringLiteral("SELECT TARTI_TYPE, TARTI_PasdOF, TARTI_DestockManu FROM TARTI WHERE TARTI_CODART = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return Regles_Article{q.value(0).toString(), q.value(1).toBool(), q.value(2).toBool()};
}

std::optional<Cout_Article> Cherche_Cout_Article(const db::Database &stock, const QString &code)
{
    const std::optional<Cout_Place_Article> a = Cherche_Cout_Place_Article(stock, code);
    return a ? std::optional(a->cout) : std::nullopt;
}

// Single source for Cherche_Place_Article and Cherche_Cout_Article, which each keep one half of
// the result. A column changed here changes what both of them return.
std::optional<Cout_Place_Article> Cherche_Cout_Place_Article(const db::Database &stock, const QString &code)
{
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_PMP, TARTI_CoefFRG, TARTI_DestockManu, TARTI_Allee, "
                                             "TARTI_Poste, TARTI_GESTLOTS, TARTI_Site FROM TARTI WHERE TARTI_CODART = ?"),
                              {code});
    if (!q.next())
        return std::nullopt;
    const QString allee = q.value(3).toString();
    const QString poste = q.value(4).toString();
    // Aisle and post go into both halves, so that each half is complete when used alone. The cost
    // coefficient is handed over as a percentage and is not applied to the average cost here.
    return Cout_Place_Article{{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toBool(), allee, poste},
                              {q.value(5).toBool(), q.value(6).toString(), allee, poste}};
}

qint64 Compte_Articles_Plan(const db::Database &stock)
{
    // Wraps the list's own query, so a change to its conditions carries over to the count.
    db::Query q = stock.query(QStringLiteral("SELECT COUNT(*) FROM (") + Requete_Articles_Plan + QStringLiteral(")"));
    // COUNT without GROUP BY gives one row even when the list is empty, so the result of next()
    // needs no test.
    q.next();
    return q.value(0).toLong();
}

namespace {

// Shared by the two queries that feed articleBesoin, which reads these columns by position: add
// new ones at the end or renumber its indices.
const QString Champs_Besoin = QStringLiteral(
    "TARTI_CODART, TARTI_TYPE, TARTI_SOUS_TYPE, TARTI_QTEDISP, TARTI_QTEECO, TARTI_STKMIN, TARTI_DL");

// The query must already stand on a row: the callers run next() first.
Article_Besoin articleBesoin(const db::Query &q)
{
    Article_Besoin a{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                     q.value(4).toDouble(),  q.value(5).toDouble(),  std::nullopt};
    // A lead time of 0 days and no lead time are different answers, so the optional is filled only
    // from a stored value.
    if (!q.value(6).isNull())
        a.delai = q.value(6).toDouble();
    return a;
}

} // namespace

std::optional<Article_Besoin> Cherche_Article_Besoin(const db::Database &stock, const QString &code)
{
    // Built at the first call and reused, as only the bound code varies.
    static const QString texte = QStringLiteral("SELECT %1 FROM TARTI WHERE TARTI_CODART = ?").arg(Champs_Besoin);
    db::Query q = stock.query(texte, {code});
    if (!q.next())
        return std::nullopt;
    return articleBesoin(q);
}

QList<Article_Besoin> Articles_Sous_Minimum(const db::Database &stock)
{
    // The test on a minimum other than 0 matters when free stock is negative: -3 with a minimum of
    // 0 would otherwise be listed. A Null in either quantity makes the comparison fail, so such an
    // article is not listed.
    db::Query q = stock.query(QStringLiteral("SELECT %1 FROM TARTI WHERE TARTI_QTEDISP < TARTI_STKMIN "
                                             "AND TARTI_STKMIN <> 0 AND TARTI_TYPE = 'F' ORDER BY TARTI_CODART")
                                  .arg(Champs_Besoin));
    QList<Article_Besoin> articles;
    while (q.next())
        articles.append(articleBesoin(q));
    return articles;
}

std::optional<Article_Plan> Premier_Article_Plan(const db::Database &stock, const QString &debut)
{
    // The conditions on type and sub-type repeat those of Requete_Articles_Plan and must stay
    // equal to them. COALESCE keeps articles without a sub-type, since Null NOT IN (...) is not
    // true. The length is bound first, then debut. With debut "AB", code "AA900" is cut to "AA"
    // and passed over, while "AB100" is cut to "AB" and taken.
    db::Query q = stock.query(
        QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_QTEECO FROM TARTI WHERE TARTI_TYPE = 'F' "
                       "AND COALESCE(TARTI_SOUS_TYPE, '') NOT IN ('STT', 'FOR') "
                       "AND SUBSTR(TARTI_CODART, 1, ?) >= %1 ORDER BY TARTI_CODART LIMIT 1")
            .arg(db::sql::ignoringCase(QStringLiteral("?"))),
        {qint64(debut.size()), debut});
    if (!q.next())
        return std::nullopt;
    return Article_Plan{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()};
}

QSet<QString> Articles_Sans_OF(const db::Database &stock)
{
    QSet<QString> codes;
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_CODART FROM TARTI WHERE TARTI_PasdOF <> 0"));
    // Callers must put a code in capitals before looking it up in this set. A Null flag fails the
    // <> 0 test, so those articles are left out.
    while (q.next())
        codes.insert(q.value(0).toString().toUpper());
    return codes;
}

QList<Article_Explosion> Articles_Explosion(const db::Database &stock)
{
    // COALESCE replaces Nulls in SQL for the flag, the quantities and the storage place; type and
    // sub-type are read as stored.
    db::Query q = stock.query(QStringLiteral(
        "SELECT TARTI_CODART, TARTI_TYPE, TARTI_SOUS_TYPE, COALESCE(TARTI_PasdOF, 0), COALESCE(TARTI_QTEDISP, 0), "
        "COALESCE(TARTI_QTEECO, 0), COALESCE(TARTI_Allee, ''), COALESCE(TARTI_Poste, '') FROM TARTI ORDER BY TARTI_CODART"));
    QList<Article_Explosion> articles;
    while (q.next())
        articles.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(),
                         q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toString(), q.value(7).toString()});
    return articles;
}

// --- Material search on orders

std::optional<Article_Recherche> Cherche_Article_Recherche(const db::Database &stock, const QString &code)
{
    // Each quantity has its own COALESCE because a Null in one would make the whole sum Null. 8
    // free and 3 reserved give 11. An average price of 20 with a coefficient of 5 gives 20 * (1 +
    // 5 / 100.0) = 21; the 100.0 keeps the division from being done on integers, where 5 / 100 is
    // 0.
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_UNST_LIB, "
                                             "COALESCE(TARTI_QTEDISP, 0) + COALESCE(TARTI_QTERES, 0), "
                                             "COALESCE(TARTI_PMP, 0) * (1 + COALESCE(TARTI_CoefFRG, 0) / 100.0), "
                                             "TARTI_UNACH_LIB, TARTI_UNACH_COEF FROM TARTI WHERE TARTI_CODART = ?"),
                              {code});
    if (!q.next())
        return std::nullopt;
    return Article_Recherche{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toString(), q.value(6)};
}

// --- Shortage window

std::optional<Article_Manque> Cherche_Article_Manque(const db::Database &stock, const QString &code)
{
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_LIBART, TARTI_FOURN, TARTI_DL FROM TARTI WHERE TARTI_CODART = ?"),
                              {code});
    if (!q.next())
        return std::nullopt;
    return Article_Manque{q.value(0).toString(), q.value(1).toString(), q.value(2)};
}

QHash<QString, Article_Appro> Articles_Appro(const db::Database &stock, const QStringList &codes)
{
    QHash<QString, Article_Appro> articles;
    // A few statements of many bound codes rather than one per article.
    stock.queryInSlices(QStringLiteral("SELECT TARTI_CODART, TARTI_TYPE, TARTI_SOUS_TYPE, COALESCE(TARTI_QTEDISP, 0), "
                                       "COALESCE(TARTI_DL, 0), COALESCE(TARTI_UNACH_COEF, 0) FROM TARTI "
                                       "WHERE TARTI_CODART IN (%1)"),
                        codes, [&](db::Query &q) {
                            // Runs once for each slice of codes and adds to the same hash, so rows
                            // arrive in no overall order.
                            while (q.next()) {
                                const Article_Appro a{q.value(0).toString(), q.value(1).toString(),
                                                      q.value(2).toString(), q.value(3).toDouble(),
                                                      q.value(4).toDouble(), q.value(5).toDouble()};
                                // The struct keeps the code as stored and only the key is in
                                // capitals, so a caller must look up with toUpper().
                                articles.insert(a.code.toUpper(), a);
                            }
                        });
    return articles;
}

QHash<QString, Article_Servir> Articles_Servir(const db::Database &stock, const QStringList &codes)
{
    QHash<QString, Article_Servir> articles;
    // A few statements of many bound codes rather than one per article.
    stock.queryInSlices(QStringLiteral("SELECT TARTI_CODART, TARTI_TYPE, TARTI_DestockManu, TARTI_LIBART, "
                                       "TARTI_UNST_LIB, TARTI_Allee, TARTI_Poste FROM TARTI "
                                       "WHERE TARTI_CODART IN (%1)"),
                        codes, [&](db::Query &q) {
                            while (q.next()) {
                                // Label, unit, aisle and post stay db::Value, so a Null reaches
                                // the pick list as Null.
                                const Article_Servir a{q.value(0).toString(), q.value(1).toString(),
                                                       q.value(2).toBool(),   q.value(3),
                                                       q.value(4),            q.value(5),
                                                       q.value(6)};
                                // The key is case-folded here, unlike the capitals of
                                // Articles_Appro: look up with toCaseFolded(), as a key made with
                                // toUpper() would miss codes that contain letters.
                                articles.insert(a.code.toCaseFolded(), a);
                            }
                        });
    return articles;
}

} // namespace stock
