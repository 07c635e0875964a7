/*
 * Reads and writes an article's rows in TARTI_LOC. Emplacements_Article loads them with their row
 * ids, and Ecrit_Emplacement and Supprime_Emplacement find a row again by that id alone; a new row
 * gets its id from Ajoute_Emplacement, which must therefore run before either of them.
 * Curseur_Emplacements gives a cursor over the same rows instead of a list.
 */
#include "stock/emplacement.h"
#include "stock/quantites.h"

#include "platform/sqlspelling.h"
#include "stock/lots.h"

#include <algorithm>
#include <numeric>

namespace stock {

namespace {


} // namespace

QList<Ligne_Emplacement> Emplacements_Article(const db::Database &stock, const QString &codArt, bool parSite)
{
    // Read on every exit and entry by places, in the order of addition, which the article's
    // index gives; by site they are ordered here, as the engine would order them (a Null
    // site first, then the texts' collation), rather than through a sort of its own at
    // every read.
    static const QString texte = QStringLiteral("SELECT %1, TARTI_LOC_Codart, TARTI_LOC_Site, TARTI_LOC_Allee, "
                                                "TARTI_LOC_Poste, TARTI_LOC_lot, TARTI_LOC_QTE, TARTI_LOC_DatDernInv "
                                                "FROM TARTI_LOC WHERE TARTI_LOC_CODART = ? ORDER BY %1")
                                     .arg(db::sql::rowId());
    // Values are taken by position below, 0 for the row id to 7 for the inventory date: a column
    // moved in the SELECT must move there too.
    db::Query q = stock.query(texte, {codArt});
    QList<Ligne_Emplacement> lignes;
    QList<bool> sansSite;
    while (q.next()) {
        const db::Value site = q.value(2);
        lignes.append({q.value(0).toLong(), q.value(1).toString(), site.toString(), q.value(3).toString(),
                       q.value(4).toString(), Numero_Lot(q.value(5)), q.value(6).toDouble(), q.value(7)});
        // Site holds "" for a Null as well as for an empty text, so the difference the sort needs
        // is kept here, at the same index as the row.
        sansSite.append(site.isNull());
    }
    if (!parSite || lignes.size() < 2)
        return lignes;
    // Indices are sorted rather than rows, so that both lists stay aligned: sites B, Null, A turn
    // 0, 1, 2 into 1, 2, 0. The stable sort keeps rows of one site in their order of addition.
    QList<qsizetype> rangs(lignes.size());
    std::iota(rangs.begin(), rangs.end(), 0);
    std::stable_sort(rangs.begin(), rangs.end(), [&](qsizetype a, qsizetype b) {
        if (sansSite.at(a) != sansSite.at(b))
            return sansSite.at(a);
        return db::Database::compareText(lignes.at(a).Site, lignes.at(b).Site) < 0;
    });
    QList<Ligne_Emplacement> parSites;
    parSites.reserve(lignes.size());
    for (const qsizetype i : rangs)
        parSites.append(std::move(lignes[i]));
    return parSites;
}

db::Dynaset Curseur_Emplacements(const db::Database &stock, const QString &codArt)
{
    return db::Dynaset(stock, QStringLiteral("SELECT * FROM TARTI_LOC WHERE TARTI_LOC_CODART = ? ORDER BY TARTI_LOC_Site"),
                       {codArt});
}

void Ajoute_Emplacement(const db::Database &stock, Ligne_Emplacement &ligne)
{
    stock.execute(QStringLiteral("INSERT INTO TARTI_LOC (TARTI_LOC_Codart, TARTI_LOC_Site, TARTI_LOC_Allee, "
                                 "TARTI_LOC_Poste, TARTI_LOC_lot, TARTI_LOC_QTE, TARTI_LOC_DatDernInv) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {ligne.CodArt, Texte_Ecrit(ligne.Site), Texte_Ecrit(ligne.Allee),
                   Texte_Ecrit(ligne.Poste), int(ligne.Lot), ligne.Qte, ligne.DatDernInv});
    // Read straight after the insert, before another one on this connection can replace the value.
    ligne.id = db::sql::lastInsertedRow(stock);
}

void Ecrit_Emplacement(const db::Database &stock, const Ligne_Emplacement &ligne)
{
    // Article, site and lot are not in the SET list, so a change to them in the record is not
    // stored.
    static const QString texte = QStringLiteral("UPDATE TARTI_LOC SET TARTI_LOC_Allee = ?, TARTI_LOC_Poste = ?, "
                                                "TARTI_LOC_QTE = ?, TARTI_LOC_DatDernInv = ? WHERE %1 = ?")
                                     .arg(db::sql::rowId());
    stock.execute(texte, {Texte_Ecrit(ligne.Allee), Texte_Ecrit(ligne.Poste), ligne.Qte, ligne.DatDernInv, ligne.id});
}

void Supprime_Emplacement(const db::Database &stock, qint64 id)
{
    static const QString texte = QStringLiteral("DELETE FROM TARTI_LOC WHERE %1 = ?").arg(db::sql::rowId());
    stock.execute(texte, {id});
}

bool Meme_Place(const Ligne_Emplacement &ligne, const QString &site, const QString &allee, const QString &poste)
{
    // The lot is not compared: rows of different lots at one place all match.
    return db::Database::compareText(ligne.Site, site) == 0 && db::Database::compareText(ligne.Allee, allee) == 0
        && db::Database::compareText(ligne.Poste, poste) == 0;
}

} // namespace stock
