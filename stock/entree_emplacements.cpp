#include "stock/entree_emplacements.h"

#include "stock/emplacement.h"
#include "stock/lots.h"
#include "stock/quantites.h"

#include "platform/sqlspelling.h"

#include <utility>

namespace stock {

namespace {

// The articles cursor stands on the entry's article, read or written inside the write
// transaction still open, nothing pending: its row is the article as it stands.
bool articleEnPlace(const Bloc_Stock &p)
{
    const db::TableCursor &art = p.Rs_Articles;
    return !art.noMatch() && !art.eof() && !art.bof() && art.editMode() == db::TableCursor::EditMode::None
        && art.readInOpenWriteTransaction()
        && db::Database::compareText(art.field(QStringLiteral("TARTI_CODART")).toString(), p.CodArt) == 0;
}

} // namespace

void Emplacements_Entree_Lots(const Contexte &c, Bloc_Stock &p, qint16 lotEntree)
{
    const db::Database &base = c.Base_Stock;
    const db::Value dateInventaire = p.Inventaire ? db::Value(p.DateMvt) : db::Value();
    const auto ajoute = [&](qint16 lot, double qte, const QString &site, const QString &allee, const QString &poste,
                            const db::Value &date) {
        Ligne_Emplacement ligne{0, p.CodArt, site, allee, poste, lot, qte, date};
        Ajoute_Emplacement(base, ligne);
    };
    const QList<Ligne_Emplacement> lignes = Emplacements_Article(base, p.CodArt, false);
    if (!lignes.isEmpty()) {
        if (p.Qte > 0) {
            // Always a row of its own, even beside a row of the same place and lot.
            ajoute(lotEntree, p.Qte, p.Site, p.Allee, p.Poste, dateInventaire);
            return;
        }
        for (Ligne_Emplacement ligne : lignes)
            if (ligne.Lot == lotEntree && Meme_Place(ligne, p.Site, p.Allee, p.Poste)) {
                ligne.Qte = Qte_Nette(ligne.Qte + p.Qte);
                if (ligne.Qte == 0)
                    Supprime_Emplacement(base, ligne.id);
                else
                    Ecrit_Emplacement(base, ligne);
                return;
            }
        ajoute(lotEntree, p.Qte, p.Site, p.Allee, p.Poste, dateInventaire);
        return;
    }
    // No place yet: every lot of the article gets one, the entry's at the entry's place,
    // the others at the article's usual place.
    db::TableCursor &art = p.Rs_Articles;
    if (!articleEnPlace(p))
        art.seek(QStringLiteral("="), {p.CodArt});
    if (Qte_Nette(art.field(QStringLiteral("TARTI_QTEDISP")).toDouble() + art.field(QStringLiteral("TARTI_QTERES")).toDouble())
        == 0)
        return;
    const QString site = art.field(QStringLiteral("TARTI_Site")).toString();
    const QString allee = art.field(QStringLiteral("TARTI_Allee")).toString();
    const QString poste = art.field(QStringLiteral("TARTI_Poste")).toString();
    // The article's lots in the order of the lots cursor, by one plain read rather than a
    // step of the cursor for each; all read before the first row is written.
    static const QString parLot = QStringLiteral("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = ? "
                                                 "ORDER BY TARTIS_CODART, TARTIS_LOT, %1")
                                      .arg(db::sql::rowId());
    QList<std::pair<qint16, double>> lots;
    for (db::Query q = base.query(parLot, {p.CodArt}); q.next();)
        lots.append({Numero_Lot(q.value(0)), q.value(1).toDouble()});
    for (const auto &[lot, qte] : std::as_const(lots)) {
        if (lot == lotEntree)
            ajoute(lot, qte, p.Site, p.Allee, p.Poste, dateInventaire);
        else
            ajoute(lot, qte, site, allee, poste, {});
    }
}

namespace {

// The row of the site's rows that an entry without lots at this place goes into; none: it
// gets a row of its own.
const Ligne_Emplacement *ligneReceveuse(const Contexte &c, const QList<Ligne_Emplacement> &duSite,
                                        const QString &site, const QString &allee, const QString &poste)
{
    if (duSite.isEmpty())
        return nullptr;
    if (!c.Parametres.Multi_Empl)
        return &duSite.first();
    const Ligne_Emplacement &premiere = duSite.first();
    if (duSite.size() == 1 && premiere.Allee.isEmpty() && premiere.Poste.isEmpty() && premiere.Qte == 0)
        return &premiere;
    // The last row of the site at the entry's aisle and post, the first row included.
    for (qsizetype i = duSite.size() - 1; i >= 0; --i)
        if (Meme_Place(duSite[i], site, allee, poste))
            return &duSite[i];
    return nullptr;
}

QList<Ligne_Emplacement> lignesDuSite(const QList<Ligne_Emplacement> &lignes, const QString &site)
{
    QList<Ligne_Emplacement> duSite;
    for (const Ligne_Emplacement &ligne : lignes)
        if (db::Database::compareText(ligne.Site, site) == 0)
            duSite.append(ligne);
    return duSite;
}

} // namespace

void Emplacements_Entree_Simple(const Contexte &c, const Bloc_Stock &p, const Place_Avant_Entree &avant)
{
    const db::Database &base = c.Base_Stock;
    const auto nouvelle = [&](double qte, const QString &site, const QString &allee, const QString &poste,
                              const db::Value &date) {
        Ligne_Emplacement ligne{0, p.CodArt, site, allee, poste, 0, qte, date};
        Ajoute_Emplacement(base, ligne);
    };
    const db::Value dateInventaire = p.Inventaire ? db::Value(p.DateMvt) : db::Value();
    const QList<Ligne_Emplacement> lignes = Emplacements_Article(base, p.CodArt, true);
    if (lignes.isEmpty()) {
        if (Meme_Place({0, {}, avant.site, avant.allee, avant.poste, 0, 0, {}}, p.Site, p.Allee, p.Poste))
            return;
        if (avant.physique != 0)
            nouvelle(avant.physique, avant.site, avant.allee, avant.poste, {});
        nouvelle(p.Qte, p.Site, p.Allee, p.Poste, dateInventaire);
        return;
    }
    const QList<Ligne_Emplacement> duSite = lignesDuSite(lignes, p.Site);
    const Ligne_Emplacement *receveuse = ligneReceveuse(c, duSite, p.Site, p.Allee, p.Poste);
    if (!receveuse)
        return nouvelle(p.Qte, p.Site, p.Allee, p.Poste, dateInventaire);
    Ligne_Emplacement ligne = *receveuse;
    ligne.Qte = Qte_Nette(ligne.Qte + p.Qte);
    if (ligne.Allee.isEmpty() && ligne.Poste.isEmpty()) {
        ligne.Allee = p.Allee;
        ligne.Poste = p.Poste;
    }
    if (p.Inventaire)
        ligne.DatDernInv = p.DateMvt;
    Ecrit_Emplacement(base, ligne);
}

std::optional<qint64> Ligne_Entree_Simple(const Contexte &c, const Bloc_Stock &p, const Place_Avant_Entree &avant)
{
    const QList<Ligne_Emplacement> lignes = Emplacements_Article(c.Base_Stock, p.CodArt, true);
    if (lignes.isEmpty()) {
        if (Meme_Place({0, {}, avant.site, avant.allee, avant.poste, 0, 0, {}}, p.Site, p.Allee, p.Poste))
            return 0;
        return std::nullopt;
    }
    // Held here: the row found points into it.
    const QList<Ligne_Emplacement> duSite = lignesDuSite(lignes, p.Site);
    const Ligne_Emplacement *l = ligneReceveuse(c, duSite, p.Site, p.Allee, p.Poste);
    // A row without aisle nor post takes the entry's: the exits would find it elsewhere.
    if (!l || (l->Allee.isEmpty() && l->Poste.isEmpty() && !(p.Allee.isEmpty() && p.Poste.isEmpty())))
        return std::nullopt;
    return l->id;
}

} // namespace stock
