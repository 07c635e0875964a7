/*
 * Queries the job tables through the connection each caller passes in, and keeps no state between
 * calls. The list readers copy columns by position into plain structures, while the single-row
 * readers share one helper and return fields by name. Setting the launched flag is the one write,
 * and it takes a line out of the next list of lines to plan.
 */
#include "requirements/lignes_affaire.h"

namespace requirements {

QList<Ligne_Affaire> Lignes_Affaire_A_Planifier(const db::Database &commune)
{
    // A null flag counts as 0, so a line whose flags were never filled in is still listed.
    db::Query q = commune.query(QStringLiteral(
        "SELECT TAFS_DETAIL_NUMAFF, TAFS_DETAIL_NUMLIG, TAFS_DETAIL_CODART, TAFS_DETAIL_VARNOM, TAFS_DETAIL_VARGAM, "
        "TAFS_DETAIL_QTE, TAFS_DETAIL_DATLIVR, TAFS_DETAIL_NUMCMDE FROM TAFS_DETAIL "
        "WHERE COALESCE(TAFS_DETAIL_LANCE, 0) = 0 AND COALESCE(TAFS_DETAIL_FLGATT, 0) = 0 "
        "ORDER BY TAFS_DETAIL_DATLIVR, TAFS_DETAIL_NUMAFF, TAFS_DETAIL_NUMLIG"));
    QList<Ligne_Affaire> lignes;
    // Values are placed by position: the SELECT order must stay that of the fields of
    // Ligne_Affaire.
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toLong(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDate(), q.value(7).toString()});
    return lignes;
}

QList<Affaire_Commande> Affaires_Par_Numero(const db::Database &commune)
{
    QList<Affaire_Commande> affaires;
    db::Query q = commune.query(
        QStringLiteral("SELECT TAFS_NUMAFF, TAFS_NomClient, TAFS_DATCMDE FROM TAFS ORDER BY TAFS_NUMAFF DESC"));
    while (q.next())
        affaires.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDate()});
    return affaires;
}

QHash<QString, db::Values> Affaires_Sur_Mesure(const db::Database &commune)
{
    QHash<QString, db::Values> affaires;
    db::Query q = commune.query(QStringLiteral("SELECT TAFF_NUMAFF, ") + Champs_Affaire_Sur_Mesure.join(QStringLiteral(", "))
                                + QStringLiteral(" FROM TAFF"));
    while (q.next()) {
        db::Values champs;
        // Column 0 is the key, so the fields start at 1: TAFF_CM, at index 1 in the list, is read
        // from column 2.
        for (int i = 1; i <= Champs_Affaire_Sur_Mesure.size(); ++i)
            champs << q.value(i);
        // Numbers differing only in case share a key, and the row read last replaces the earlier
        // one.
        affaires.insert(q.value(0).toString().toCaseFolded(), champs);
    }
    return affaires;
}

bool Affaire_Existe(const db::Database &commune, const QString &numaff)
{
    // Selecting the constant 1 keeps a found row from giving null, whatever its columns hold.
    return !commune.scalar(QStringLiteral("SELECT 1 FROM TAFS WHERE TAFS_Numaff = ?"), {numaff}).isNull();
}

namespace {

std::optional<Champs_Affaire> Premiere_Ligne(db::Query q)
{
    // Rows after the first are ignored.
    if (!q.next())
        return std::nullopt;
    return q.fieldsByName();
}

} // namespace

std::optional<Champs_Affaire> Lit_Affaire(const db::Database &commune, const QString &numAff)
{
    return Premiere_Ligne(commune.query(QStringLiteral("SELECT * FROM TAFS WHERE TAFS_Numaff = ?"), {numAff}));
}

std::optional<Champs_Affaire> Lit_Ligne_Affaire(const db::Database &commune, const QString &numAff, qint64 numLig)
{
    return Premiere_Ligne(commune.query(
        QStringLiteral("SELECT * FROM TAFS_DETAIL WHERE TAFS_DETAIL_NUMAFF = ? AND TAFS_DETAIL_NUMLIG = ?"),
        {numAff, numLig}));
}

bool Marque_Ligne_Lancee(const db::Database &commune, const QString &numaff, qint64 numlig)
{
    // The former flag is not tested, so true does not mean the line was still unlaunched.
    return commune.execute(QStringLiteral("UPDATE TAFS_DETAIL SET TAFS_DETAIL_LANCE = ? WHERE TAFS_DETAIL_NUMAFF = ? "
                                          "AND TAFS_DETAIL_NUMLIG = ?"),
                           {true, numaff, numlig})
           > 0;
}

} // namespace requirements
