/*
 * Translates between the purchasing tables and plain structs, through the handle each caller
 * passes, with no state kept between calls. Both readings of open lines share one helper, which
 * loads the instalments first and then attaches them to the lines through a key built in memory.
 * Adding an order writes its header and its line in one transaction. Reading a counter and setting
 * it are separate steps, and neither creates the row of a year. Table names are asked of the
 * handle for each statement, so the same code serves an attached file.
 */
#include "purchase/commandes_achat.h"

#include "platform/sqlspelling.h"

namespace purchase {

namespace {

// A line's instalments share its order number, supplier reference and article.
QString cleLigne(const QString &codArt, const QString &numCmde, const QString &refFourn)
{
    // The U+001F separator keeps the parts from running together: article "A1" with order "2" and
    // article "A" with order "12" would otherwise both start with "A12". Capitals let a line find
    // its instalments when the two tables spell a code in different cases.
    return codArt.toUpper() + QChar(u'\x1f') + numCmde.toUpper() + QChar(u'\x1f') + refFourn.toUpper();
}

// The open lines, of one article or of all, by article then expected date; a closed flag
// never set reads as open. The instalments are read in one statement beside them.
QHash<QString, QList<Ligne_Achat_Ouverte>> lireOuvertes(const db::Database &achat, const QString *codArt)
{
    // Each fragment ends with a space because the ORDER BY follows it directly in the statement.
    // Each also holds exactly one placeholder, so the same list of values serves both queries, and
    // is empty when there is no filter.
    const QString filtreLigne = codArt ? QStringLiteral("AND d.TCMD_DETAIL_CodArt = ? ") : QString();
    const QString filtreEch = codArt ? QStringLiteral("WHERE TCMD_DETAIL_ECH_CODART = ? ") : QString();
    const db::Values valeurs = codArt ? db::Values{*codArt} : db::Values{};

    QHash<QString, QList<Echeance_Achat>> echeances;
    db::Query e = achat.query(
        QStringLiteral("SELECT TCMD_DETAIL_ECH_CODART, TCMD_DETAIL_ECH_NUMCMDE, TCMD_DETAIL_ECH_REFFOURN, "
                       "TCMD_DETAIL_ECH_DATECH, TCMD_DETAIL_ECH_QTECMDE, TCMD_DETAIL_ECH_QTELIVR FROM %1 %2"
                       "ORDER BY TCMD_DETAIL_ECH_CODART, TCMD_DETAIL_ECH_NUMCMDE, TCMD_DETAIL_ECH_REFFOURN, "
                       "TCMD_DETAIL_ECH_DATECH")
            .arg(achat.table(QStringLiteral("TCMD_DETAIL_ECH")), filtreEch),
        valeurs);
    // Rows arrive by date within a key, so appending them leaves each line's instalments in date
    // order.
    while (e.next())
        echeances[cleLigne(e.value(0).toString(), e.value(1).toString(), e.value(2).toString())].append(
            {e.value(3).toDate(), e.value(4).toDouble(), e.value(5).toDouble()});

    QHash<QString, QList<Ligne_Achat_Ouverte>> lignes;
    // The left join keeps lines whose header is missing. A null TCMD_DETAIL_Solde does not satisfy
    // "= 0", so a line with such a flag is not returned.
    db::Query q = achat.query(
        QStringLiteral("SELECT d.TCMD_DETAIL_NumCmde, d.TCMD_DETAIL_RefFourn, d.TCMD_DETAIL_CodArt, "
                       "d.TCMD_DETAIL_Qte, d.TCMD_DETAIL_QteLivr, d.TCMD_DETAIL_DatConfirm, c.TCMD_NumCmde, "
                       "c.TCMD_DatCmde, c.TCMD_DatLivrSouh "
                       "FROM %1 d LEFT JOIN %2 c ON c.TCMD_NumCmde = d.TCMD_DETAIL_NumCmde "
                       "WHERE d.TCMD_DETAIL_Solde = 0 %3"
                       "ORDER BY d.TCMD_DETAIL_CodArt, COALESCE(d.TCMD_DETAIL_DatConfirm, c.TCMD_DatLivrSouh), "
                       "d.TCMD_DETAIL_NumCmde, d.TCMD_DETAIL_RefFourn")
            .arg(achat.table(QStringLiteral("TCMD_DETAIL")), achat.table(QStringLiteral("TCMD")), filtreLigne),
        valeurs);
    while (q.next()) {
        Ligne_Achat_Ouverte l;
        l.numCmde = q.value(0).toString();
        l.refFourn = q.value(1).toString();
        l.codArt = q.value(2).toString();
        l.qte = q.value(3).toDouble();
        l.qteLivr = q.value(4).toDouble();
        l.datConfirm = q.value(5).toDate();
        // The joined header number is null only when no header matched, since the join needs it
        // equal to the line's own number.
        l.enTete = !q.value(6).isNull();
        l.datCmde = q.value(7).toDate();
        l.datLivrSouh = q.value(8).toDate();
        // A line without instalments gets an empty list here.
        l.echeances = echeances.value(cleLigne(l.codArt, l.numCmde, l.refFourn));
        // The map key is in capitals while codArt keeps the stored spelling, so lines stored as
        // "ab1" and "AB1" gather under "AB1". Callers must look up with toUpper().
        lignes[l.codArt.toUpper()].append(l);
    }
    return lignes;
}

// Reads by position: the order must stay that of the columns selected in Lit_Commande, and the
// query must already be on a row.
Commande_Achat lireEnTete(const db::Query &q)
{
    Commande_Achat c;
    c.numCmde = q.value(0).toString();
    c.datCmde = q.value(1).toDate();
    c.typCmde = q.value(2).toString();
    c.numAff = q.value(3).toString();
    c.codFourn = q.value(4).toString();
    c.datLivrSouh = q.value(5).toDate();
    c.codCli = q.value(6).toString();
    c.condPaie = q.value(7).toString();
    c.modRegl = q.value(8).toString();
    c.site = q.value(9).toString();
    return c;
}

// The year as its counter row is found: four digits.
QString cleAnnee(int annee)
{
    // Pads with zeros on the left: 987 gives "0987" and 2024 stays "2024". Four is a minimum
    // width, so a longer number is not cut.
    return QStringLiteral("%1").arg(annee, 4, 10, QChar(u'0'));
}

} // namespace

QList<Ligne_Achat_Ouverte> Lit_Lignes_Ouvertes(const db::Database &achat, const QString &codArt)
{
    // The result holds at most this article's entry; an article without open lines gives an empty
    // list.
    return lireOuvertes(achat, &codArt).value(codArt.toUpper());
}

QHash<QString, QList<Ligne_Achat_Ouverte>> Lit_Lignes_Ouvertes(const db::Database &achat)
{
    return lireOuvertes(achat, nullptr);
}

bool Commande_Existe(const db::Database &achat, const QString &numCmde)
{
    // The constant 1 is selected rather than a column, so a null result can only mean that no row
    // matched.
    return !achat
                .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE TCMD_NumCmde = ?").arg(achat.table(QStringLiteral("TCMD"))),
                        {numCmde})
                .isNull();
}

void Ajoute_Commande(const db::Database &achat, const Commande_Achat &commande, const Ligne_Commande_Achat &ligne)
{
    // A row each: one statement each, without the save point of a batch insertion. Texts
    // are written as a batch insertion writes them, an absent one empty.
    const auto texte = [](const QString &t) { return db::Value(t.isNull() ? QStringLiteral("") : t); };
    // Header and line are written together or not at all: an exception before the commit undoes
    // the header too.
    db::Transaction travail(achat);
    achat.execute(QStringLiteral("INSERT INTO %1 (TCMD_NumCmde, TCMD_DatCmde, TCMD_TYPCMDE, TCMD_NUMAFF, TCMD_CodFourn, "
                                 "TCMD_DatLivrSouh, TCMD_CODCLI, TCMD_CONDPAIE, TCMD_MODREGL, TCMD_Site) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(achat.table(QStringLiteral("TCMD"))),
                  {texte(commande.numCmde), commande.datCmde, texte(commande.typCmde), texte(commande.numAff),
                   texte(commande.codFourn), commande.datLivrSouh, texte(commande.codCli), texte(commande.condPaie),
                   texte(commande.modRegl), texte(commande.site)});
    // The line takes its number from the header. Zero delivered and a false flag are written
    // explicitly because the readers compare these columns, and a null would fail those
    // comparisons and hide the line.
    achat.execute(QStringLiteral("INSERT INTO %1 (TCMD_DETAIL_NumCmde, TCMD_DETAIL_CodArt, TCMD_DETAIL_RefFourn, "
                                 "TCMD_DETAIL_LibArt, TCMD_DETAIL_Qte, TCMD_DETAIL_QteLivr, TCMD_DETAIL_PRIXUNIT, "
                                 "TCMD_DETAIL_DATCRE, TCMD_DETAIL_Solde) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(achat.table(QStringLiteral("TCMD_DETAIL"))),
                  {texte(commande.numCmde), texte(ligne.codArt), texte(ligne.refFourn), texte(ligne.libArt), ligne.qte,
                   0.0, ligne.prixUnit, ligne.datCre, false});
    travail.commit();
}

std::optional<Commande_Achat> Lit_Commande(const db::Database &achat, const QString &numCmde)
{
    db::Query q = achat.query(
        QStringLiteral("SELECT TCMD_NumCmde, TCMD_DatCmde, TCMD_TYPCMDE, TCMD_NUMAFF, TCMD_CodFourn, "
                       "TCMD_DatLivrSouh, TCMD_CODCLI, TCMD_CONDPAIE, TCMD_MODREGL, TCMD_Site FROM %1 "
                       "WHERE TCMD_NumCmde = ?")
            .arg(achat.table(QStringLiteral("TCMD"))),
        {numCmde});
    if (!q.next())
        return std::nullopt;
    return lireEnTete(q);
}

QList<Ligne_Commande_Achat> Lit_Lignes_Commande(const db::Database &achat, const QString &numCmde)
{
    QList<Ligne_Commande_Achat> lignes;
    // Without the ordering by row identifier, the engine would be free to return the lines in
    // another order than that of their addition.
    db::Query q = achat.query(
        QStringLiteral("SELECT TCMD_DETAIL_CodArt, TCMD_DETAIL_RefFourn, TCMD_DETAIL_LibArt, TCMD_DETAIL_Qte, "
                       "TCMD_DETAIL_PRIXUNIT, TCMD_DETAIL_DATCRE FROM %1 WHERE TCMD_DETAIL_NumCmde = ? ORDER BY %2")
            .arg(achat.table(QStringLiteral("TCMD_DETAIL")), db::sql::rowId()),
        {numCmde});
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                       q.value(4).toDouble(), q.value(5).toDate()});
    return lignes;
}

std::optional<qint64> Lit_Compteur(const db::Database &achat, int annee)
{
    // COALESCE separates two cases: a year whose row holds a null counter gives 0, while a year
    // without a row gives a null scalar, hence nothing.
    const db::Value v = achat.scalar(
        QStringLiteral("SELECT COALESCE(TSEQ_NumCourCmde, 0) FROM %1 WHERE TSEQ_Annee = ?")
            .arg(achat.table(QStringLiteral("TSEQ"))),
        {cleAnnee(annee)});
    if (v.isNull())
        return std::nullopt;
    return v.toLong();
}

bool Ecrit_Compteur(const db::Database &achat, int annee, qint64 suivant)
{
    // An update that touches no row returns false and inserts nothing. The value is stored as
    // given, without comparison with the present one, so a caller that reads, increments and
    // writes needs both steps in one transaction.
    return achat.execute(QStringLiteral("UPDATE %1 SET TSEQ_NumCourCmde = ? WHERE TSEQ_Annee = ?")
                             .arg(achat.table(QStringLiteral("TSEQ"))),
                         {suivant, cleAnnee(annee)})
           > 0;
}

// --- Open lines shown beside the shortages

QList<Ligne_En_Cours> Lignes_En_Cours(const db::Database &achat, const QStringList &articles)
{
    // One statement per slice of articles, each code read once: far fewer round trips than
    // one per article.
    QStringList distincts;
    // Also serves to drop duplicates: for "ab", "AB", "C" only "ab" and "C" are queried, the first
    // spelling being kept.
    QHash<QString, QList<Ligne_En_Cours>> parArticle; // code case-folded, as the codes compare
    for (const QString &article : articles) {
        const QString cle = article.toCaseFolded();
        if (!parArticle.contains(cle)) {
            parArticle.insert(cle, {});
            distincts.append(article);
        }
    }
    // Only %1 and %2 are filled here; %3 stays in the text for queryInSlices. Null quantities
    // count as zero: 5 ordered with a null delivery leaves 5 and is kept, while 5 ordered and 5
    // delivered leaves 0 and is dropped.
    const QString sql =
        QStringLiteral("SELECT d.TCMD_DETAIL_CodArt, d.TCMD_DETAIL_LibArt, c.TCMD_CodFourn, d.TCMD_DETAIL_NumCmde, "
                       "c.TCMD_DatCmde, d.TCMD_DETAIL_Qte, d.TCMD_DETAIL_QteLivr, c.TCMD_DatLivrSouh "
                       "FROM %1 d LEFT JOIN %2 c ON c.TCMD_NumCmde = d.TCMD_DETAIL_NumCmde "
                       "WHERE d.TCMD_DETAIL_CodArt IN (%3) AND d.TCMD_DETAIL_Solde = 0 "
                       "AND COALESCE(d.TCMD_DETAIL_Qte, 0) - COALESCE(d.TCMD_DETAIL_QteLivr, 0) > 0 "
                       "ORDER BY d.TCMD_DETAIL_NumCmde, d.TCMD_DETAIL_RefFourn")
            .arg(achat.table(QStringLiteral("TCMD_DETAIL")), achat.table(QStringLiteral("TCMD")));
    // The statement sorts within one slice only. As rows are regrouped by article and each code is
    // asked for once, the order by number still holds within an article.
    achat.queryInSlices(sql, distincts, [&](db::Query &q) {
        while (q.next()) {
            const QString codArt = q.value(0).toString();
            parArticle[codArt.toCaseFolded()].append({codArt, q.value(1).toString(), q.value(2).toString(),
                                                      q.value(3).toString(), q.value(4).toDate(), q.value(5).toDouble(),
                                                      q.value(6).toDouble(), q.value(7).toDate()});
        }
    });
    QList<Ligne_En_Cours> lignes;
    // Walks the list as given, not the distinct codes, so an article named twice has its lines
    // listed twice. One without lines adds nothing.
    for (const QString &article : articles)
        lignes.append(parArticle.value(article.toCaseFolded()));
    return lignes;
}

// --- What remains to deliver of an article's lines

QList<Reste_A_Livrer> Lit_Restes_A_Livrer(const db::Database &achat, const QString &codArt)
{
    QList<Reste_A_Livrer> restes;
    // The remainder is always positive, as the filter requires more ordered than delivered: 10
    // ordered and 4 delivered gives 6. Unlike in Lignes_En_Cours, a null quantity is not taken as
    // zero: the comparison fails and the line is left out. The closed flag is not tested.
    db::Query q = achat.query(
        QStringLiteral("SELECT d.TCMD_DETAIL_NumCmde, c.TCMD_DatCmde, d.TCMD_DETAIL_Qte - d.TCMD_DETAIL_QteLivr, "
                       "COALESCE(d.TCMD_DETAIL_DatConfirm, c.TCMD_DatLivrSouh) "
                       "FROM %1 d LEFT JOIN %2 c ON c.TCMD_NumCmde = d.TCMD_DETAIL_NumCmde "
                       "WHERE d.TCMD_DETAIL_CodArt = ? AND d.TCMD_DETAIL_Qte > d.TCMD_DETAIL_QteLivr "
                       "ORDER BY %3")
            .arg(achat.table(QStringLiteral("TCMD_DETAIL")), achat.table(QStringLiteral("TCMD")),
                 db::sql::rowId(QStringLiteral("d"))),
        {codArt});
    while (q.next())
        restes.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toDouble(), q.value(3).toDate()});
    return restes;
}

} // namespace purchase

