#include "stock/prises_lots.h"

#include "stock/quantites.h"

#include <algorithm>

namespace stock {

namespace {

// The sign of the code folded against an article's key (a code folded), without a copy
// while the code is ASCII, whose folding only lowers A to Z character by character.
int comparePlie(const QString &code, const QString &cle)
{
    const qsizetype n = std::min(code.size(), cle.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = code[i].unicode();
        if (c >= 0x80)
            return code.toCaseFolded().compare(cle);
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (const char16_t k = cle[i].unicode(); c != k)
            return c < k ? -1 : 1;
    }
    // What is left of the code folds into something, never into nothing.
    return code.size() > n ? 1 : cle.size() > n ? -1 : 0;
}

// Where `cle` is, or would go, in a table sorted by key.
template <typename Table, typename Cle>
auto position(Table &table, Cle cle)
{
    return std::lower_bound(table.begin(), table.end(), cle, [](const auto &e, Cle c) { return e.first < c; });
}

// The value of `cle` in a sorted table, 0 when absent.
template <typename Table, typename Cle>
double valeur(const Table &table, Cle cle)
{
    const auto v = position(table, cle);
    return v != table.end() && v->first == cle ? v->second : 0;
}

// `qte` added to the value of `cle`, made when missing: its value before (none: absent).
template <typename Table, typename Cle>
std::optional<double> ajouteA(Table &table, Cle cle, double qte)
{
    auto v = position(table, cle);
    std::optional<double> avant;
    if (v != table.end() && v->first == cle)
        avant = v->second;
    else
        v = table.insert(v, {cle, 0.0});
    v->second = Qte_Nette(v->second + qte);
    return avant;
}

// The value of `cle`, present, set back to `avant` (none: removed).
template <typename Table, typename Cle>
void remet(Table &table, Cle cle, std::optional<double> avant)
{
    const auto v = position(table, cle);
    if (avant)
        v->second = *avant;
    else
        table.erase(v);
}

} // namespace

const Prises_Lots::Article *Prises_Lots::trouve(const QString &codArt) const
{
    const auto a = std::lower_bound(m_articles.cbegin(), m_articles.cend(), codArt,
                                    [](const Article &a, const QString &code) { return comparePlie(code, a.cle) > 0; });
    return a != m_articles.cend() && comparePlie(codArt, a->cle) == 0 ? &*a : nullptr;
}

Prises_Lots::Article &Prises_Lots::ajoute(const QString &codArt, double qte)
{
    auto a = std::lower_bound(m_articles.begin(), m_articles.end(), codArt,
                              [](const Article &a, const QString &code) { return comparePlie(code, a.cle) > 0; });
    std::optional<double> avant;
    if (a != m_articles.end() && comparePlie(codArt, a->cle) == 0)
        avant = a->prise;
    else
        a = m_articles.insert(a, Article{codArt.toCaseFolded(), 0, {}});
    if (m_essai)
        m_avant.push_back({Avant::Prise_Article, a->cle, 0, avant});
    a->prise = Qte_Nette(a->prise + qte);
    return *a;
}

void Prises_Lots::ajouteLot(Article &a, qint16 lot, double qte)
{
    const std::optional<double> avant = ajouteA(a.lots, lot, qte);
    if (m_essai)
        m_avant.push_back({Avant::Lot, a.cle, lot, avant});
}

void Prises_Lots::ajoutePlace(qint64 place, double qte)
{
    const std::optional<double> avant = ajouteA(m_places, place, qte);
    if (m_essai)
        m_avant.push_back({Avant::Place, {}, place, avant});
}

void Prises_Lots::note(const QString &codArt, const Tab_Lots &lignes)
{
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i) {
        const double q = lignes.Lot_Qte[i];
        if (q == 0)
            continue;
        // The article first: an attempt forgotten takes its lots back before it.
        Article &a = ajoute(codArt, q);
        const Lecture_Ligne &lu = lignes.Lot_Lu[i];
        if (lu.place != 0)
            ajoutePlace(lu.place, q);
        if (lu.lot)
            ajouteLot(a, lignes.Lot_Etat[i], q);
    }
}

void Prises_Lots::entre(const QString &codArt, qint64 place, double qte)
{
    if (place != 0)
        ajoutePlace(place, -qte);
    ajoute(codArt, -qte);
}

void Prises_Lots::essai()
{
    m_avant.clear();
    m_essai = true;
}

void Prises_Lots::garde()
{
    m_avant.clear();
    m_essai = false;
}

void Prises_Lots::oublie()
{
    // Latest change first: each value is then present as its change left it.
    for (auto r = m_avant.crbegin(); r != m_avant.crend(); ++r) {
        if (r->quoi == Avant::Place) {
            remet(m_places, r->numero, r->valeur);
            continue;
        }
        const auto a = std::lower_bound(m_articles.begin(), m_articles.end(), r->article,
                                        [](const Article &a, const QString &cle) { return a.cle < cle; });
        if (r->quoi == Avant::Lot)
            remet(a->lots, qint16(r->numero), r->valeur);
        else if (r->valeur)
            a->prise = *r->valeur;
        else
            m_articles.erase(a);
    }
    m_avant.clear();
    m_essai = false;
}

void Prises_Lots::retire(const QString &codArt, Tab_Lots &lignes) const
{
    applique(codArt, lignes, -1, true);
}

void Prises_Lots::rend(const QString &codArt, Tab_Lots &lignes) const
{
    applique(codArt, lignes, 1, false);
}

double Prises_Lots::article(const QString &codArt) const
{
    const Article *a = trouve(codArt);
    return a ? a->prise : 0;
}

void Prises_Lots::applique(const QString &codArt, Tab_Lots &lignes, double sens, bool stocks) const
{
    // The article's entry, found once for all its lines.
    const Article *a = trouve(codArt);
    const double priseArticle = a ? a->prise : 0;
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i) {
        Lecture_Ligne &lu = lignes.Lot_Lu[i];
        // A line shows its place's stock when it has one, else its lot's, else the article's.
        double prise = priseArticle;
        if (lu.lot) {
            prise = a ? valeur(a->lots, lignes.Lot_Etat[i]) : 0;
            lu.lot = Qte_Nette(*lu.lot + sens * prise);
        }
        if (lu.place != 0) {
            prise = valeur(m_places, lu.place);
            lu.qtePlace = Qte_Nette(lu.qtePlace + sens * prise);
        }
        if (stocks)
            lignes.Lot_Qte[i] = Qte_Nette(lignes.Lot_Qte[i] + sens * prise);
    }
}

} // namespace stock
