#include "stock/prises_lots.h"

#include "stock/quantites.h"

namespace stock {

namespace {

QString cleArticle(const QString &codArt)
{
    return codArt.toCaseFolded();
}

// `article`: the article's key (cleArticle).
QString cleLot(const QString &article, qint16 lot)
{
    return article + u'\n' + QString::number(lot);
}

} // namespace

template <typename Cle>
double &Prises_Lots::valeur(Valeurs<Cle> &valeurs, QHash<Cle, std::optional<double>> Avant::*avant, const Cle &cle)
{
    if (m_avant && !((*m_avant).*avant).contains(cle)) {
        const auto v = valeurs.constFind(cle);
        ((*m_avant).*avant).insert(cle, v == valeurs.cend() ? std::nullopt : std::optional<double>(*v));
    }
    return valeurs[cle];
}

void Prises_Lots::note(const QString &codArt, const Tab_Lots &lignes)
{
    const QString cle = cleArticle(codArt);
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i) {
        const double q = lignes.Lot_Qte[i];
        if (q == 0)
            continue;
        const Lecture_Ligne &lu = lignes.Lot_Lu[i];
        if (lu.place != 0) {
            double &v = valeur(m_places, &Avant::places, lu.place);
            v = Qte_Nette(v + q);
        }
        if (lu.lot) {
            double &v = valeur(m_lots, &Avant::lots, cleLot(cle, lignes.Lot_Etat[i]));
            v = Qte_Nette(v + q);
        }
        double &v = valeur(m_articles, &Avant::articles, cle);
        v = Qte_Nette(v + q);
    }
}

void Prises_Lots::entre(const QString &codArt, qint64 place, double qte)
{
    if (place != 0) {
        double &v = valeur(m_places, &Avant::places, place);
        v = Qte_Nette(v - qte);
    }
    double &v = valeur(m_articles, &Avant::articles, cleArticle(codArt));
    v = Qte_Nette(v - qte);
}

void Prises_Lots::essai()
{
    m_avant.emplace();
}

void Prises_Lots::garde()
{
    m_avant.reset();
}

void Prises_Lots::oublie()
{
    if (!m_avant)
        return;
    const auto remet = [](auto &valeurs, const auto &avant) {
        for (auto a = avant.cbegin(); a != avant.cend(); ++a) {
            if (*a)
                valeurs[a.key()] = **a;
            else
                valeurs.remove(a.key());
        }
    };
    remet(m_lots, m_avant->lots);
    remet(m_places, m_avant->places);
    remet(m_articles, m_avant->articles);
    m_avant.reset();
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
    return m_articles.value(cleArticle(codArt));
}

void Prises_Lots::applique(const QString &codArt, Tab_Lots &lignes, double sens, bool stocks) const
{
    // The article's key and taking, made once for all its lines.
    const QString cle = cleArticle(codArt);
    const double priseArticle = m_articles.value(cle);
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i) {
        Lecture_Ligne &lu = lignes.Lot_Lu[i];
        // A line shows its place's stock when it has one, else its lot's, else the article's.
        double prise = priseArticle;
        if (lu.lot) {
            prise = m_lots.value(cleLot(cle, lignes.Lot_Etat[i]));
            lu.lot = Qte_Nette(*lu.lot + sens * prise);
        }
        if (lu.place != 0) {
            prise = m_places.value(lu.place);
            lu.qtePlace = Qte_Nette(lu.qtePlace + sens * prise);
        }
        if (stocks)
            lignes.Lot_Qte[i] = Qte_Nette(lignes.Lot_Qte[i] + sens * prise);
    }
}

} // namespace stock
