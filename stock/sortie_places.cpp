/*
 * Books the lines of an issue, and quantities given back, on the article's TARTI_LOC rows. Both
 * ways work on one list in memory, loaded at the first call and changed beside each write. An
 * article that has rows sees a matching one rewritten or a new one added; an article without rows
 * gets them only when the exit is at a site other than its own.
 */
#include "stock/sortie_places.h"

#include "stock/quantites.h"

namespace stock {

namespace {

bool memeSite(const QString &a, const QString &b)
{
    return db::Database::compareText(a, b) == 0;
}

// The criterion of a row of a place and lot; an absent aisle or post reads as empty.
auto dePlace(const Place &place, qint16 lot)
{
    return [place, lot](const Ligne_Emplacement &l) {
        return l.Lot == lot && Meme_Place(l, place.site, place.allee, place.poste);
    };
}

} // namespace

QList<Ligne_Emplacement> &Places_Sortie::lignes()
{
    if (!m_lignes)
        m_lignes = m_article.verifiees.places ? *m_article.verifiees.places : Emplacements_Article(m_c.Base_Stock, m_p.CodArt, false);
    return *m_lignes;
}

Ligne_Emplacement *Places_Sortie::premiere(const std::function<bool(const Ligne_Emplacement &)> &critere)
{
    for (Ligne_Emplacement &l : lignes())
        if (critere(l))
            return &l;
    return nullptr;
}

// The list must be loaded before this is called: read for the first time after the write, it could
// already hold the new row and would then get it twice. sortie and retour both test the list
// first.
void Places_Sortie::ajoute(const Place &place, qint16 lot, double qte, bool datee)
{
    Ligne_Emplacement ligne{0, m_p.CodArt, place.site, place.allee, place.poste, lot, qte, {}};
    if (datee && m_p.Inventaire)
        ligne.DatDernInv = m_p.DateMvt;
    Ajoute_Emplacement(m_c.Base_Stock, ligne);
    lignes().append(ligne);
}

void Places_Sortie::ecrit(Ligne_Emplacement &ligne, double q, bool datee)
{
    ligne.Qte = Qte_Nette(ligne.Qte + q);
    if (datee && m_p.Inventaire)
        ligne.DatDernInv = m_p.DateMvt;
    Ecrit_Emplacement(m_c.Base_Stock, ligne);
}

void Places_Sortie::sortie(const Place &ligne, qint16 lot, double q)
{
    if (!lignes().isEmpty()) {
        Ligne_Emplacement *l = premiere(dePlace(ligne, lot));
        if (!l)
            l = premiere(dePlace({ligne.site, {}, {}}, lot));
        if (l)
            ecrit(*l, -q, true);
        else
            ajoute({ligne.site, {}, {}}, lot, -q, true);
        return;
    }
    if (memeSite(m_article.site, m_p.Site))
        return; // the stock stays at the article's own place
    // physique already has the exit taken off, so q is added back: with 7 left after an issue of a
    // single line of 3, 10 goes to the article's own place and -3 to the line's site, 7 in sum.
    const double avant = Qte_Nette(m_article.physique + q);
    if (avant != 0)
        ajoute({m_article.site, m_article.allee, m_article.poste}, 0, avant, false);
    ajoute({ligne.site, {}, {}}, lot, -q, true);
}

Place Places_Sortie::retour(double q, qint16 lot, const std::optional<Place> &groupe)
{
    if (!lignes().isEmpty()) {
        Ligne_Emplacement *l = nullptr;
        // A group's row must match in place and lot. Beyond the earlier issues, Multi_Empl still
        // asks for the lot, at the site without aisle or post; otherwise the first row of the site
        // serves, whatever its lot.
        if (groupe)
            l = premiere(dePlace(*groupe, lot));
        else if (m_c.Parametres.Multi_Empl)
            l = premiere(dePlace({m_p.Site, {}, {}}, lot));
        else
            l = premiere([&](const Ligne_Emplacement &e) { return memeSite(e.Site, m_p.Site); });
        if (l) {
            ecrit(*l, q, false);
            return {l->Site, l->Allee, l->Poste};
        }
        l = premiere(dePlace({}, 0));
        if (!l) {
            ajoute({m_p.Site, {}, {}}, lot, q, true);
            return {m_p.Site, {}, {}};
        }
        ecrit(*l, q, true);
        return {l->Site, l->Allee, l->Poste};
    }
    if (!memeSite(m_article.site, m_p.Site)) {
        // The returning site gets q; the article's own place keeps the rest of its stock.
        const double reste = Qte_Nette(m_article.physique - q);
        if (reste != 0)
            ajoute({m_article.site, m_article.allee, m_article.poste}, 0, reste, false);
        ajoute({m_p.Site, {}, {}}, lot, q, true);
    }
    return {m_p.Site, {}, {}};
}

} // namespace stock
