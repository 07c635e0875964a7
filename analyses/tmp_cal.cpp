/*
 * Rewrites and reads back the rows of one work table, with a single column list serving both
 * directions. Writing turns each LigneCal into a row of values in that list's order, then empties
 * and refills the table in one transaction. Reading selects the same list and rebuilds each
 * LigneCal by column position.
 */
#include "analyses/tmp_cal.h"

#include "platform/sqlspelling.h"

namespace analyses {

namespace {

// The order here is a contract: the values appended in Ecrit_TMP_CAL and the indexes read in
// Lit_TMP_CAL follow it. TMPCAL_DUREE is seventh, so it is read as q.value(6); a column inserted
// midway shifts every later index.
const QStringList Champs = {
    QStringLiteral("TMPCAL_AFFOF"),  QStringLiteral("TMPCAL_NUMSEQ"),  QStringLiteral("TMPCAL_CODSEC"),
    QStringLiteral("TMPCAL_NUMOPE"), QStringLiteral("TMPCAL_LIBOPE"),  QStringLiteral("TMPCAL_CODOPE"),
    QStringLiteral("TMPCAL_DUREE"),  QStringLiteral("TMPCAL_DATE"),    QStringLiteral("TMPCAL_HEURE"),
    QStringLiteral("TMPCAL_QTE"),    QStringLiteral("TMPCAL_OFQte"),   QStringLiteral("TMPCAL_DEBPREV"),
    QStringLiteral("TMPCAL_FINPREV"), QStringLiteral("TMPCAL_IMPUT")};

} // namespace

void Vide_TMP_CAL(const db::Database &locale)
{
    locale.execute(QStringLiteral("DELETE FROM ") + locale.table(QStringLiteral("TMP_CAL")));
}

void Ecrit_TMP_CAL(const db::Database &locale, const QList<LigneCal> &lignes)
{
    QList<db::Values> valeurs;
    valeurs.reserve(lignes.size());
    for (const LigneCal &l : lignes)
        valeurs.append({l.affof, l.numseq, l.codsec, l.numope, l.libope, l.codope, l.duree, l.date, l.heure, l.qte,
                        l.ofQte, l.debPrev, l.finPrev, l.imput});
    // The delete and the inserts share this transaction, so a failure before the commit keeps the
    // previous rows.
    db::Transaction travail(locale);
    Vide_TMP_CAL(locale);
    locale.insertRows(QStringLiteral("TMP_CAL"), Champs, valeurs);
    travail.commit();
}

QList<LigneCal> Lit_TMP_CAL(const db::Database &locale)
{
    // The row id comes last to settle ties, such as two clockings of one block ending at the same
    // moment, which SQL would otherwise return in no fixed order.
    db::Query q = locale.query(QStringLiteral("SELECT ") + Champs.join(QStringLiteral(", "))
                               + QStringLiteral(" FROM ") + locale.table(QStringLiteral("TMP_CAL"))
                               + QStringLiteral(" ORDER BY TMPCAL_AFFOF, TMPCAL_NUMSEQ, TMPCAL_DATE, TMPCAL_HEURE, ")
                               + db::sql::rowId());
    QList<LigneCal> lignes;
    // Date, time, quantity and planned dates stay db::Value, so a Null remains distinct from zero.
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toLong(), q.value(2).toString(), int(q.value(3).toLong()),
                       q.value(4).toString(), q.value(5).toString(), q.value(6).toDouble(), q.value(7), q.value(8),
                       q.value(9), q.value(10).toDouble(), q.value(11), q.value(12), q.value(13).toString()});
    return lignes;
}

} // namespace analyses
