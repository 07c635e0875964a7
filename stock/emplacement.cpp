#include "stock/emplacement.h"
#include "stock/quantites.h"

#include "platform/sqlspelling.h"
#include "stock/lots.h"

namespace stock {

namespace {


} // namespace

QList<Ligne_Emplacement> Emplacements_Article(const db::Database &stock, const QString &codArt, bool parSite)
{
    // Read on every exit and entry by places: the texts are made once.
    static const auto texte = [](bool site) {
        const QString id = db::sql::rowId();
        return QStringLiteral("SELECT %1, TARTI_LOC_Codart, TARTI_LOC_Site, TARTI_LOC_Allee, TARTI_LOC_Poste, "
                              "TARTI_LOC_lot, TARTI_LOC_QTE, TARTI_LOC_DatDernInv FROM TARTI_LOC "
                              "WHERE TARTI_LOC_CODART = ? ORDER BY ")
                   .arg(id)
            + (site ? QStringLiteral("TARTI_LOC_Site, ") + id : id);
    };
    static const QString parRang = texte(false), parSiteRang = texte(true);
    db::Query q = stock.query(parSite ? parSiteRang : parRang, {codArt});
    QList<Ligne_Emplacement> lignes;
    while (q.next())
        lignes.append({q.value(0).toLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString(), Numero_Lot(q.value(5)), q.value(6).toDouble(), q.value(7)});
    return lignes;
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
    ligne.id = db::sql::lastInsertedRow(stock);
}

void Ecrit_Emplacement(const db::Database &stock, const Ligne_Emplacement &ligne)
{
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
    return db::Database::compareText(ligne.Site, site) == 0 && db::Database::compareText(ligne.Allee, allee) == 0
        && db::Database::compareText(ligne.Poste, poste) == 0;
}

} // namespace stock
