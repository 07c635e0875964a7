/*
 * Keeps the component rows of TOFA_MAT: adding quantities, reading, writing back, recalculating
 * issued and reserved quantities, and feeding the material search and the pick list. The functions
 * that read whole rows share one column list, and Ligne_Lue turns each row into a Ligne_Matiere.
 * The additions and the re-sync both try an UPDATE first and insert when the row count comes back
 * 0. The re-sync and the reset take their reserved quantity from the same SQL fragment, made by
 * Reserve_Ecrite. An empty position may be stored as Null or "", so the lookups for one test both
 * forms.
 */
#include "orders/ligne_matiere.h"

#include "platform/sqlspelling.h"
#include "stock/quantites.h"
#include "tools/decoupe_sql.h"

#include <algorithm>

namespace orders {

void Ajoute_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt, const QString &poste,
                          double qte, double qteRes)
{
    // The filter for an empty position has no ? in it, so the position joins the values below only
    // when it is not empty.
    const QString filtrePoste = poste.isEmpty() ? QStringLiteral("(TOFA_MAT_POSTE IS NULL OR TOFA_MAT_POSTE = '')")
                                                : QStringLiteral("TOFA_MAT_POSTE = ?");
    // The values follow the order of the ? marks in the finished text: the two sums of the SET
    // part come before the order and article of the subquery.
    db::Values valeurs{qte, qteRes, numOF, codArt};
    if (!poste.isEmpty())
        valeurs.append(poste);
    // The sums are written as their decimal values (0.1 + 0.2 is 0.3), not the engine's binary ones.
    const auto somme = [](const QString &colonne) {
        return db::sql::decimalValue(QStringLiteral("COALESCE(%1, 0) + ?").arg(colonne), stock::Decimales_Significatives);
    };
    // The subquery picks one row id, so when several rows share the same key only the first is
    // increased. When there is none it yields Null, which equals no row id, and the update reports
    // 0 rows. A stored Null quantity counts as 0: adding 5 to it gives 5.
    const int faits = plan.execute(
        QStringLiteral("UPDATE TOFA_MAT SET TOFA_MAT_QTE = %3, TOFA_MAT_QTERES = %4 WHERE %1 = "
                       "(SELECT %1 FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ? AND TOFA_MAT_CODART = ? AND %2 "
                       "ORDER BY TOFA_MAT_POSTE, %1 LIMIT 1)")
            .arg(db::sql::rowId(), filtrePoste, somme(QStringLiteral("TOFA_MAT_QTE")),
                 somme(QStringLiteral("TOFA_MAT_QTERES"))),
        valeurs);
    if (faits > 0)
        return;
    Insere_Ligne_Matiere(plan, numOF, codArt, poste, qte, qteRes);
}

bool A_Lignes_Matiere(const db::Database &plan, const QString &numOF)
{
    return !plan.scalar(QStringLiteral("SELECT 1 FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ? LIMIT 1"), {numOF}).isNull();
}

void Insere_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt, const QString &poste,
                          double qte, double qteRes)
{
    // An empty position goes in as Null here, while Ecrit_Ligne_Matiere and the re-sync write "".
    plan.execute(QStringLiteral("INSERT INTO TOFA_MAT (TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, "
                                "TOFA_MAT_QTERES, TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                 {numOF, codArt, poste.isEmpty() ? db::Value() : db::Value(poste), qte, qteRes});
}

namespace {

// The order of these columns is fixed by the indexes 0 to 7 in Ligne_Lue. The text ends with a
// space so that a WHERE clause can be joined to it directly.
const QString Colonnes_Ligne = QStringLiteral(
    "SELECT %1, TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, TOFA_MAT_QTERES, TOFA_MAT_QTEOUT, "
    "TOFA_MAT_QTECONS FROM TOFA_MAT ").arg(db::sql::rowId());

Ligne_Matiere Ligne_Lue(const db::Query &q)
{
    Ligne_Matiere l{q.value(0).toLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toDouble(),   q.value(5).toDouble(),  q.value(6).toDouble(),  q.value(7).toDouble(), {}};
    // The copy keeps the order needed, reserved, issued, consumed; code comparing it with a stored
    // row must use the same order.
    l.lu = {l.qte, l.qteRes, l.qteOut, l.qteCons};
    return l;
}

std::optional<Ligne_Matiere> Premiere_Ligne(db::Query q)
{
    // Only the first row is taken; the callers' statements select by row id or end in LIMIT 1.
    if (!q.next())
        return std::nullopt;
    return Ligne_Lue(q);
}

} // namespace

std::optional<Ligne_Matiere> Lit_Ligne_Matiere(const db::Database &plan, qint64 id)
{
    // Read for every line a save books: the statement's text is made once.
    static const QString parLigne = Colonnes_Ligne + QStringLiteral("WHERE %1 = ?").arg(db::sql::rowId());
    return Premiere_Ligne(plan.query(parLigne, {id}));
}

std::optional<Ligne_Matiere> Cherche_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt,
                                                   const QString &poste)
{
    // A given position is matched exactly and never falls back to a line without a position.
    if (!poste.isEmpty())
        return Premiere_Ligne(plan.query(Colonnes_Ligne + QStringLiteral("WHERE TOFA_MAT_NUMOF = ? AND TOFA_MAT_CODART = ? "
                                                                         "AND TOFA_MAT_POSTE = ? LIMIT 1"),
                                         {numOF, codArt, poste}));
    // Null sorts first: the descending order gives the line holding "" before one holding Null.
    return Premiere_Ligne(plan.query(Colonnes_Ligne + QStringLiteral("WHERE TOFA_MAT_NUMOF = ? AND TOFA_MAT_CODART = ? "
                                                                     "AND (TOFA_MAT_POSTE = '' OR TOFA_MAT_POSTE IS NULL) "
                                                                     "ORDER BY TOFA_MAT_POSTE DESC LIMIT 1"),
                                     {numOF, codArt}));
}

QList<Ligne_Matiere> Lignes_Matiere_OF(const db::Database &plan, const QString &numOF)
{
    // Read in the order of the order's index and put in the order of addition here: the
    // engine would sort them through a temporary table at each read.
    static const QString parOrdre = Colonnes_Ligne + QStringLiteral("WHERE TOFA_MAT_NUMOF = ?");
    QList<Ligne_Matiere> lignes;
    db::Query q = plan.query(parOrdre, {numOF});
    while (q.next())
        lignes.append(Ligne_Lue(q));
    // Row ids are distinct within the table, so it does not matter that std::sort may reorder
    // equal items.
    std::sort(lignes.begin(), lignes.end(), [](const Ligne_Matiere &a, const Ligne_Matiere &b) { return a.id < b.id; });
    return lignes;
}

void Supprime_Lignes_Matiere(const db::Database &plan, const QString &numOF)
{
    plan.execute(QStringLiteral("DELETE FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?"), {numOF});
}

qint64 Ecrit_Ligne_Matiere(const db::Database &plan, const Ligne_Matiere &l)
{
    // A null QString is replaced so that the row holds "" and not Null; an empty but non-null one
    // already is "".
    const QString poste = l.poste.isNull() ? QStringLiteral("") : l.poste;
    if (l.id != 0) {
        // Written for every line a save books: the statement's text is made once.
        static const QString ecrit =
            QStringLiteral("UPDATE TOFA_MAT SET TOFA_MAT_NUMOF = ?, TOFA_MAT_CODART = ?, TOFA_MAT_POSTE = ?, "
                           "TOFA_MAT_QTE = ?, TOFA_MAT_QTERES = ?, TOFA_MAT_QTEOUT = ?, TOFA_MAT_QTECONS = ? WHERE %1 = ?")
                .arg(db::sql::rowId());
        // All seven columns are overwritten whatever the row holds now. `lu` is not looked at
        // here, so a caller that must respect another station's change has to compare before
        // calling.
        plan.execute(ecrit, {l.numOF, l.codArt, poste, l.qte, l.qteRes, l.qteOut, l.qteCons, l.id});
        return l.id;
    }
    plan.execute(QStringLiteral("INSERT INTO TOFA_MAT (TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, "
                                "TOFA_MAT_QTERES, TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {l.numOF, l.codArt, poste, l.qte, l.qteRes, l.qteOut, l.qteCons});
    // Asked straight after the insertion, before another one on this data base can take its place
    // as the last.
    return db::sql::lastInsertedRow(plan);
}

namespace {

// The reserved quantity written by a re-sync, the issued quantity being sortie.
QString Reserve_Ecrite(Reserve_Resync reserve, const QString &sortie)
{
    // The result is a piece of SQL, not a quantity, and sortie is SQL too: "?1" from the re-sync,
    // "0" from the reset. With Reste, a line needing 10 with 4 issued keeps 6 reserved, and with
    // 12 issued keeps 0 instead of -2.
    switch (reserve) {
    case Reserve_Resync::Zero:
        return QStringLiteral("0");
    case Reserve_Resync::Reste:
        // The engine's difference in binary (0.3 - 0.1) is written as its decimal value.
        return db::sql::decimalValue(
            db::sql::larger(QStringLiteral("COALESCE(TOFA_MAT_QTE, 0) - ") + sortie, QStringLiteral("0")),
            stock::Decimales_Significatives);
    case Reserve_Resync::Inchangee:
        break;
    }
    // Setting the column to itself leaves the reservation as it is, so the callers need no second
    // form of their UPDATE.
    return QStringLiteral("TOFA_MAT_QTERES");
}

} // namespace

void Resync_Lignes_Matiere(const db::Database &plan, const QString &numOF, const QList<Sortie_Ligne> &lignes,
                           Reserve_Resync reserve)
{
    // The numbered ?1 stands for the new issued quantity in both places of the UPDATE. Reading
    // TOFA_MAT_QTEOUT instead would give the old one, because the right-hand sides of a SET see
    // the row as it was before.
    const QString reserveEcrite = Reserve_Ecrite(reserve, QStringLiteral("?1"));
    QList<db::Values> valeurs;
    valeurs.reserve(lignes.size());
    // The updates and the additions are one unit (a savepoint under a caller's).
    db::Transaction unite(plan);
    // These four values are ?1 to ?4 in this order. The position must be "" and not Null when
    // empty, since the second subquery is opened by the test ?4 = ''.
    for (const Sortie_Ligne &l : lignes)
        valeurs.append({l.qteOut, numOF, l.codArt, l.poste.isEmpty() ? QStringLiteral("") : l.poste});
    // An empty position finds the line held with "" first, then the one held with Null;
    // each the first added, as the index gives them (no sort to run for every line).
    const QList<int> faits = plan.executeRows(
        QStringLiteral("UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = ?1, TOFA_MAT_QTERES = %1 WHERE %2 = COALESCE("
                       "(SELECT %2 FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?2 AND TOFA_MAT_CODART = ?3 "
                       "AND TOFA_MAT_POSTE = ?4 LIMIT 1), "
                       "(SELECT %2 FROM TOFA_MAT WHERE ?4 = '' AND TOFA_MAT_NUMOF = ?2 AND TOFA_MAT_CODART = ?3 "
                       "AND TOFA_MAT_POSTE IS NULL LIMIT 1))")
            .arg(reserveEcrite, db::sql::rowId()),
        valeurs);
    // faits holds one count for each entry of lignes, at the same index. A 0 means that neither
    // subquery found a row, so the line is added with its issued quantity last, matching the
    // column list given to insertRows.
    QList<db::Values> ajouts;
    for (qsizetype i = 0; i < faits.size(); ++i)
        if (faits.at(i) == 0)
            ajouts.append({numOF, lignes.at(i).codArt, valeurs.at(i).at(3), 0.0, 0.0, 0.0, lignes.at(i).qteOut});
    plan.insertRows(QStringLiteral("TOFA_MAT"),
                    {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                     "TOFA_MAT_QTECONS", "TOFA_MAT_QTEOUT"},
                    ajouts);
    // An error thrown earlier skips this line, so updates are not kept without their additions.
    unite.commit();
}

void Remise_A_Zero_Lignes_Matiere(const db::Database &plan, const QString &numOF, Reserve_Resync reserve)
{
    // The fragment contains no ? when given "0", which leaves the order number as the one value.
    // The consumed quantity is not touched.
    plan.execute(QStringLiteral("UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = 0, TOFA_MAT_QTERES = %1 WHERE TOFA_MAT_NUMOF = ?")
                     .arg(Reserve_Ecrite(reserve, QStringLiteral("0"))),
                 {numOF});
}

QString Requete_Selection_Lignes(const QString &requete, const QString &champ)
{
    QString selection, condition, ordre;
    // The query's own condition is split off and then dropped, so the order number has to be
    // tested again in the new one. For the text "vis" the values are {3, "vis", order number}, and
    // a field holding "VIS-M6" matches.
    tools::Decoupe_SQL(requete, selection, condition, ordre);
    // Compared in the column's own terms: a text cut from a column loses its collation.
    return tools::Assemble_SQL(selection,
                               QStringLiteral("substr(%1, 1, ?) = %2 AND TOFA_MAT_NUMOF = ?")
                                   .arg(champ, db::sql::ignoringCase(QStringLiteral("?"))),
                               ordre);
}

QString Requete_Classement_Lignes(const QString &requete, const QString &champ)
{
    QString selection, condition, ordre;
    tools::Decoupe_SQL(requete, selection, condition, ordre);
    // The condition goes back unchanged with its ? marks, which is why the values stay valid; the
    // former sort is replaced, not extended.
    return tools::Assemble_SQL(selection, condition, champ);
}

// --- Material search on orders

QList<Besoin_OF> Besoins_OF_Ouverts(const db::Database &plan, const QString &codArt)
{
    // This filter and the value list at the end of the call both depend on codArt being empty, and
    // must go on agreeing.
    const QString filtre = codArt.isEmpty() ? QString() : QStringLiteral("AND TOFA_MAT_CODART = ? ");
    // The remaining need is bounded at 0 line by line before the sum. Lines of 10 needed with 12
    // issued and 5 needed with 1 issued leave 0 + 4 = 4, where the difference of the totals would
    // give 2. A Null closing state counts as open here, unlike in Composants_Reserves_Ouverts.
    db::Query q = plan.query(
        QStringLiteral("SELECT TOFA_MAT_CODART, TOFA_NumOF, TOFA_Date, TOFA_DebPrev, TOFA_IMPUT, "
                       "COALESCE(SUM(TOFA_MAT_QTE), 0), COALESCE(SUM(TOFA_MAT_QTEOUT), 0), COALESCE(SUM(%1), 0) "
                       "FROM TOFA_MAT JOIN TOFA ON TOFA_NumOF = TOFA_MAT_NUMOF "
                       "WHERE COALESCE(TOFA_EtatCloture, '') <> 'T' ")
                .arg(db::sql::larger(QStringLiteral("COALESCE(TOFA_MAT_QTE, 0) - COALESCE(TOFA_MAT_QTEOUT, 0)"),
                                     QStringLiteral("0")))
            + filtre
            + QStringLiteral("GROUP BY TOFA_MAT_CODART, TOFA_NumOF "
                             "ORDER BY TOFA_MAT_CODART, TOFA_DebPrev, TOFA_NumOF"),
        codArt.isEmpty() ? db::Values{} : db::Values{codArt});
    QList<Besoin_OF> besoins;
    while (q.next())
        besoins.append({q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3), q.value(4).toString(),
                        q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble()});
    return besoins;
}

// --- The pick list

namespace {

QList<Composant_Reserve> Composants_Reserves(const db::Database &plan, const QString &condition,
                                             const db::Values &valeurs)
{
    // The condition is SQL text built by the two callers below, and valeurs must fill its ? marks
    // in order. A Null reserved quantity is left out too, because Null <> 0 is not true. The row
    // id is qualified with M since both joined tables have one.
    db::Query q = plan.query(
        QStringLiteral("SELECT TOFA.TOFA_NumOF, TOFA.TOFA_IMPUT, TOFA.TOFA_DebPrev, TOFA.TOFA_FinPrev, TOFA.TOFA_CodArt, "
                       "M.TOFA_MAT_CODART, M.TOFA_MAT_QTERES, M.TOFA_MAT_POSTE "
                       "FROM TOFA_MAT M JOIN TOFA ON M.TOFA_MAT_NUMOF = TOFA.TOFA_NumOF "
                       "WHERE %1 AND M.TOFA_MAT_QTERES <> 0 ORDER BY TOFA.TOFA_NumOF, %2")
            .arg(condition, db::sql::rowId(QStringLiteral("M"))),
        valeurs);
    QList<Composant_Reserve> lignes;
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5).toString(),
                       q.value(6), q.value(7)});
    return lignes;
}

} // namespace

QList<Composant_Reserve> Composants_Reserves_OF(const db::Database &plan, const QString &numOF)
{
    return Composants_Reserves(plan, QStringLiteral("TOFA.TOFA_NumOF = ?"), {numOF});
}

QList<Composant_Reserve> Composants_Reserves_Ouverts(const db::Database &plan, const QString &poste,
                                                     const QDate &avant)
{
    QString condition = QStringLiteral("TOFA.TOFA_EtatCloture <> 'T'");
    db::Values valeurs;
    // Each optional test adds its text and its value together, which keeps the ? marks and the
    // values in step. Once a date is given, orders without a planned start drop out, a comparison
    // with Null not being true.
    if (avant.isValid()) {
        condition += QStringLiteral(" AND TOFA.TOFA_DebPrev < ?");
        valeurs << avant;
    }
    if (!poste.isEmpty()) {
        condition += QStringLiteral(" AND M.TOFA_MAT_POSTE = ?");
        valeurs << poste;
    }
    return Composants_Reserves(plan, condition, valeurs);
}

} // namespace orders
