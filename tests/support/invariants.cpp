/*
 * Checks a family's planning and stock files against a table of SQL queries, each written to
 * return only the rows that break its rule. Invariants_Famille opens the planning file, attaches
 * the stock file to the same connection and runs the queries in turn. Rangee turns each offending
 * row into text, and the result holds one line per broken rule. A new rule needs only a new entry
 * in the table.
 */
#include "invariants.h"

#include "platform/database.h"

namespace fixture {

namespace {

// The queries name stock tables with the prefix "stock." and planning tables without one. Missing
// values are mostly read through COALESCE: an article with no movement compares its stock with 0,
// and an order whose closing state is null counts as open, where a bare <> 'T' would drop it.
struct Invariant {
    // Shown in the report and read as UTF-8, so accents are allowed here.
    const char *nom;
    // Differences up to 0.0005, half a thousandth, are let through, so rounding in a sum of
    // decimals raises nothing while a true gap of 0.001 does. For example, 10 available and 2
    // reserved make 12, which agrees with an 'E' movement of 15 and another of 3, as codes other
    // than 'E' are subtracted. Column aliases matter, because they become the field names in the
    // report; in a UNION ALL those of the first SELECT serve for both halves.
    const char *sql; // each row it returns breaks the invariant
};

// Quantities are compared to the thousandth, the stock's finest decimals.
const Invariant Invariants[] = {
    {"stock d'un article = somme de ses mouvements",
     "SELECT a.TARTI_CODART AS article, COALESCE(a.TARTI_QTEDISP, 0) + COALESCE(a.TARTI_QTERES, 0) AS stock, "
     "COALESCE(m.somme, 0) AS mouvements FROM stock.TARTI a LEFT JOIN (SELECT TMVTS_CODART AS code, "
     "SUM(CASE TMVTS_CODMVT WHEN 'E' THEN TMVTS_QTE ELSE -TMVTS_QTE END) AS somme FROM stock.TMVTS "
     "GROUP BY TMVTS_CODART) m ON m.code = a.TARTI_CODART "
     "WHERE abs(COALESCE(a.TARTI_QTEDISP, 0) + COALESCE(a.TARTI_QTERES, 0) - COALESCE(m.somme, 0)) > 0.0005"},
    {"stock d'un lot = somme de ses mouvements",
     "SELECT k.article, k.lot, COALESCE(s.TARTIS_QTE, 0) AS stock, COALESCE(m.somme, 0) AS mouvements "
     "FROM (SELECT TARTIS_CODART AS article, TARTIS_LOT AS lot FROM stock.TARTIS "
     "      UNION SELECT TMVTS_CODART, TMVTS_LOT FROM stock.TMVTS) k "
     "JOIN stock.TARTI a ON a.TARTI_CODART = k.article AND a.TARTI_GESTLOTS "
     "LEFT JOIN stock.TARTIS s ON s.TARTIS_CODART = k.article AND s.TARTIS_LOT = k.lot "
     "LEFT JOIN (SELECT TMVTS_CODART AS code, TMVTS_LOT AS lot, "
     "  SUM(CASE TMVTS_CODMVT WHEN 'E' THEN TMVTS_QTE ELSE -TMVTS_QTE END) AS somme FROM stock.TMVTS "
     "  GROUP BY TMVTS_CODART, TMVTS_LOT) m ON m.code = k.article AND m.lot = k.lot "
     "WHERE abs(COALESCE(s.TARTIS_QTE, 0) - COALESCE(m.somme, 0)) > 0.0005"},
    {"réservé d'un article = réservé des lignes de matière ouvertes",
     "SELECT a.TARTI_CODART AS article, COALESCE(a.TARTI_QTERES, 0) AS reserve, COALESCE(l.somme, 0) AS lignes "
     "FROM stock.TARTI a LEFT JOIN (SELECT m.TOFA_MAT_CODART AS code, SUM(m.TOFA_MAT_QTERES) AS somme "
     "  FROM TOFA_MAT m JOIN TOFA o ON o.TOFA_NumOF = m.TOFA_MAT_NUMOF "
     "  WHERE COALESCE(o.TOFA_EtatCloture, '') <> 'T' GROUP BY m.TOFA_MAT_CODART) l ON l.code = a.TARTI_CODART "
     "WHERE abs(COALESCE(a.TARTI_QTERES, 0) - COALESCE(l.somme, 0)) > 0.0005"},
    {"pas de réservé sur un OF clôturé en totalité",
     "SELECT m.TOFA_MAT_NUMOF AS numof, m.TOFA_MAT_CODART AS article, m.TOFA_MAT_QTERES AS reserve FROM TOFA_MAT m "
     "JOIN TOFA o ON o.TOFA_NumOF = m.TOFA_MAT_NUMOF "
     "WHERE o.TOFA_EtatCloture = 'T' AND abs(COALESCE(m.TOFA_MAT_QTERES, 0)) > 0.0005"},
    {"une ligne du planning devient au plus un OF",
     "SELECT TOFA_IMPUT AS affaire, TOFA_AFFNUMLIG AS ligne, TOFA_IDPROD AS produit, TOFA_NIV AS niveau, "
     "TOFA_CodArt AS article, group_concat(TOFA_NumOF) AS ofs FROM TOFA WHERE COALESCE(TOFA_IDPROD, '') <> '' "
     "GROUP BY TOFA_IMPUT, TOFA_AFFNUMLIG, TOFA_IDPROD, TOFA_NIV, TOFA_CodArt HAVING count(*) > 1 "
     "UNION ALL SELECT p.TPLA_Numaff, p.TPLA_AffNumlig, p.TPLA_IDPROD, p.TPLA_Niv, p.TPLA_CodArt, "
     "'encore au planning avec l''OF ' || o.TOFA_NumOF FROM TPLA p JOIN TOFA o ON o.TOFA_IMPUT = p.TPLA_Numaff "
     "AND o.TOFA_AFFNUMLIG = p.TPLA_AffNumlig AND o.TOFA_IDPROD = p.TPLA_IDPROD AND o.TOFA_NIV = p.TPLA_Niv "
     "AND o.TOFA_CodArt = p.TPLA_CodArt"},
    {"pas d'OF sans ses lignes de matière quand son article a une nomenclature",
     "SELECT o.TOFA_NumOF AS numof, o.TOFA_CodArt AS article FROM TOFA o "
     "WHERE EXISTS (SELECT 1 FROM stock.TLIEN WHERE TLIEN_PERE = o.TOFA_CodArt AND TLIEN_VARPERE = o.TOFA_Varnom) "
     "AND NOT EXISTS (SELECT 1 FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = o.TOFA_NumOF)"},
    {"pas de lignes de matière sans leur OF",
     "SELECT m.TOFA_MAT_NUMOF AS numof, m.TOFA_MAT_CODART AS article FROM TOFA_MAT m "
     "WHERE NOT EXISTS (SELECT 1 FROM TOFA WHERE TOFA_NumOF = m.TOFA_MAT_NUMOF)"},
    {"pas de charge planifiée sans sa ligne du planning",
     "SELECT d.TPLA_DETAIL_NUMLIG AS ligne, d.TPLA_DETAIL_CODSEC AS section, d.TPLA_DETAIL_DATE AS jour, "
     "d.TPLA_DETAIL_DUREE AS heures FROM TPLA_DETAIL d "
     "WHERE NOT EXISTS (SELECT 1 FROM TPLA WHERE TPLA_COMPTEUR = d.TPLA_DETAIL_NUMLIG)"},
    {"pas de stock négatif sur un article qui ne le permet pas",
     "SELECT TARTI_CODART AS article, NULL AS lot, COALESCE(TARTI_QTEDISP, 0) + COALESCE(TARTI_QTERES, 0) AS stock "
     "FROM stock.TARTI WHERE NOT COALESCE(TARTI_stkneg, 0) "
     "AND COALESCE(TARTI_QTEDISP, 0) + COALESCE(TARTI_QTERES, 0) < -0.0005 "
     "UNION ALL SELECT s.TARTIS_CODART, s.TARTIS_LOT, s.TARTIS_QTE FROM stock.TARTIS s "
     "JOIN stock.TARTI a ON a.TARTI_CODART = s.TARTIS_CODART WHERE NOT COALESCE(a.TARTI_stkneg, 0) "
     "AND s.TARTIS_QTE < -0.0005"},
};

QString Rangee(const db::Query &q)
{
    QStringList champs;
    // A null shows as "-", which sets it apart from an empty text. The check on negative stock
    // selects a null lot for whole articles, so a row can read "article=X lot=- stock=-2".
    for (int i = 0; i < q.columnCount(); ++i)
        champs << q.columnName(i) + u'=' + (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
    return champs.join(u' ');
}

} // namespace

QStringList Invariants_Famille(const demo::Family &famille)
{
    db::Database plan = db::Database::open(famille.planPath, true);
    // Has to precede the loop: the name given here is the prefix the queries use.
    plan.attach(famille.stockPath, QStringLiteral("stock"));
    QStringList echecs;
    for (const Invariant &inv : Invariants) {
        QStringList rangees;
        // Read as Latin-1, so the SQL must stay plain ASCII; an accented letter, two bytes in
        // UTF-8, would turn into two wrong characters.
        db::Query q = plan.query(QLatin1String(inv.sql));
        // Reads to the last row, so that one failure lists the offenders together instead of
        // stopping at the first.
        while (q.next())
            rangees << Rangee(q);
        // A rule without rows adds nothing, which is why an empty list means that the checks hold.
        if (!rangees.isEmpty())
            echecs << QString::fromUtf8(inv.nom) + QStringLiteral(" : ") + rangees.join(QStringLiteral(" ; "));
    }
    // Each query lives for one turn of the loop, so none is left on the connection when it closes.
    plan.close();
    return echecs;
}

} // namespace fixture
