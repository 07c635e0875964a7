/*
 * Reads the TLIEN table and turns its rows into lists of values: the links of one parent under one
 * index, whole bills grouped by parent and index, the first kit link of a component, and the
 * components valid on a day. The two readers of whole bills share one column list and one sort
 * order, and the grouping of their rows depends on both. Nothing is kept between calls, and a
 * failing query is left to the caller.
 */
#include "stock/lien.h"

namespace stock {

QList<Lien> Liens_Nomenclature(const db::Database &stock, const QString &pere, const QString &varPere)
{
    db::Query q = stock.query(QStringLiteral("SELECT TLIEN_FILS, TLIEN_QteUni, TLIEN_Poste, TLIEN_DebApplic, TLIEN_finApplic "
                                             "FROM TLIEN WHERE TLIEN_PERE = ? AND TLIEN_VARPERE = ? "
                                             "ORDER BY TLIEN_FILS, TLIEN_Poste"),
                              {pere, varPere});
    QList<Lien> liens;
    // The query does not select the component's index, so varFils stays empty in these links; the
    // readers of whole bills fill it.
    while (q.next())
        liens.append({q.value(0).toString(), q.value(1).isNull() ? 0.0 : q.value(1).toDouble(), q.value(2).toString(),
                      q.value(3).toDate(), q.value(4).toDate(), {}});
    return liens;
}

namespace {

// The rows of a statement on parent, index, component, quantity, position, bounds and
// component's index, ordered by parent and index, grouped into bills.
void ajouteNomenclatures(db::Query &q, QList<Nomenclature> &nomenclatures)
{
    while (q.next()) {
        const QString pere = q.value(0).toString();
        const QString varPere = q.value(1).toString();
        // Only the last bill is compared, so the rows must arrive sorted by parent and index. Rows
        // (A,1), (A,1), (A,2), (B,1) give three bills of 2, 1 and 1 links; unsorted, a bill would
        // be split in several. A bill keeps the spelling of its first row.
        if (nomenclatures.isEmpty() || db::Database::compareText(nomenclatures.constLast().pere, pere) != 0
            || db::Database::compareText(nomenclatures.constLast().varPere, varPere) != 0)
            nomenclatures.append({pere, varPere, {}});
        nomenclatures.last().liens.append({q.value(2).toString(), q.value(3).isNull() ? 0.0 : q.value(3).toDouble(),
                                           q.value(4).toString(), q.value(5).toDate(), q.value(6).toDate(),
                                           q.value(7).toString()});
    }
}

// ajouteNomenclatures reads these columns by position, 0 to 7, so a change of order here must be
// made there too. The space at the end lets a WHERE clause follow directly.
const QString Champs_Nomenclature = QStringLiteral(
    "SELECT TLIEN_PERE, TLIEN_VARPERE, TLIEN_FILS, TLIEN_QteUni, TLIEN_Poste, TLIEN_DebApplic, TLIEN_finApplic, "
    "TLIEN_VARFILS FROM TLIEN ");
const QString Ordre_Nomenclature = QStringLiteral(" ORDER BY TLIEN_PERE, TLIEN_VARPERE, TLIEN_FILS, TLIEN_Poste");

} // namespace

QList<Nomenclature> Toutes_Nomenclatures(const db::Database &stock)
{
    db::Query q = stock.query(Champs_Nomenclature + Ordre_Nomenclature);
    QList<Nomenclature> nomenclatures;
    ajouteNomenclatures(q, nomenclatures);
    return nomenclatures;
}

QList<Nomenclature> Nomenclatures_Des_Articles(const db::Database &stock, const QStringList &peres)
{
    // One list collects the rows of all the statements, so the key order holds within the rows of
    // one statement and not necessarily over the whole result.
    QList<Nomenclature> nomenclatures;
    // A few statements of many bound codes rather than one per parent.
    stock.queryInSlices(Champs_Nomenclature + QStringLiteral("WHERE TLIEN_PERE IN (%1)") + Ordre_Nomenclature, peres,
                        [&](db::Query &q) { ajouteNomenclatures(q, nomenclatures); });
    return nomenclatures;
}

QHash<QString, Lien_Kit> Liens_Kits(const db::Database &stock)
{
    // The kits found among the articles first, then their links: a few kits' links sorted
    // rather than an article sought for every link of the table.
    db::Query q = stock.query(QStringLiteral("SELECT TLIEN_FILS, TLIEN_PERE, TLIEN_QteUni FROM TARTI "
                                             "CROSS JOIN TLIEN ON TLIEN_PERE = TARTI_CODART WHERE TARTI_SOUS_TYPE = 'KIT' "
                                             "ORDER BY TLIEN_PERE, TLIEN_VARPERE, TLIEN_FILS, TLIEN_Poste"));
    QHash<QString, Lien_Kit> liens;
    while (q.next()) {
        // The key is put in capitals, so look-ups must be too. As rows come sorted by parent, a
        // component held by K1 (2 units) and K2 (5 units) stays {K1, 2}: the K2 row finds the key
        // present and is dropped.
        const QString fils = q.value(0).toString().toUpper();
        if (!liens.contains(fils))
            liens.insert(fils, {q.value(1).toString(), q.value(2).toDouble()});
    }
    return liens;
}

QList<Composant_Valide> Composants_Valides(const db::Database &stock, const QString &pere, const QDate &jour)
{
    QList<Composant_Valide> composants;
    // The same rule as Lien_Valide, applied by the data base: the day is bound twice, once for
    // each bound. A link ending on 31 March is kept for that day and left out on 1 April. A
    // component linked twice comes out twice; quantities are not added up.
    db::Query q = stock.query(QStringLiteral("SELECT TLIEN_FILS, TLIEN_QTEUNI FROM TLIEN WHERE TLIEN_PERE = ? "
                                             "AND (TLIEN_DebApplic IS NULL OR TLIEN_DebApplic <= ?) "
                                             "AND (TLIEN_finApplic IS NULL OR TLIEN_finApplic >= ?) "
                                             "ORDER BY TLIEN_FILS"),
                              {pere, jour, jour});
    while (q.next())
        composants.append({q.value(0).toString(), q.value(1).toDouble()});
    return composants;
}

} // namespace stock
