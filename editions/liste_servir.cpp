/*
 * Turns a pick-list request into rows of the work table, then builds the title and report record
 * that print them. Prepare_Liste_Servir finds the orders concerned and reads their reserved
 * components, then the articles of all of them. Lignes_Retenues joins each component to its
 * article, filters and sorts; the resulting rows replace the content of TMP_IMPOF. Titre_Servir
 * words the same request as text, which Remplit_Edition_Servir passes to the report as a quoted
 * formula. Nothing is kept between calls, so the table must be prepared before the report reads
 * it.
 */
#include "editions/liste_servir.h"

#include "orders/ligne_matiere.h"
#include "stock/article.h"

#include <algorithm>

namespace editions {

namespace {

// An article's text starting with a filter's, letter case aside; a Null text starts with none.
bool Commence_Par(const db::Value &texte, const QString &debut)
{
    // The text is cut to the filter's length before comparing: "B12" against "b1" compares "B1"
    // and matches. A text shorter than the filter stays whole and so differs.
    return !texte.isNull() && db::Database::compareText(texte.toString().left(debut.size()), debut) == 0;
}

// Whether the line is listed: a purchased article or one with an aisle or location, not
// issued by hand, and as the filters ask.
bool Retenue(const stock::Article_Servir &a, const Filtres_Servir &f)
{
    // Type "A" passes even with no storage place. For other types the aisle and location are
    // joined, so either one is enough.
    if (db::Database::compareText(a.type, QStringLiteral("A")) != 0
        && (a.allee.toString() + a.poste.toString()).isEmpty())
        return false;
    if (a.destockManu)
        return false;
    const QString alleeSel = f.alleeSel.trimmed(), alleeExcl = f.alleeExcl.trimmed(), codart = f.codartSel.trimmed();
    if (!alleeSel.isEmpty() && !Commence_Par(a.allee, alleeSel))
        return false;
    // An exclusion also drops an article whose aisle is Null, whereas an empty, non-Null aisle
    // passes.
    if (!alleeExcl.isEmpty() && (a.allee.isNull() || Commence_Par(a.allee, alleeExcl)))
        return false;
    return codart.isEmpty() || Commence_Par(a.code, codart);
}

// Text order, letter case aside, Null first.
int Compare(const db::Value &a, const db::Value &b)
{
    // Two Nulls give 0 - 0 = 0, a Null on the left alone 0 - 1 = -1, and on the right alone 1 - 0
    // = 1.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    return db::Database::compareText(a.toString(), b.toString());
}

struct Composant_Servi {
    orders::Composant_Reserve composant;
    stock::Article_Servir article;
};

// The lines kept, in print order: by order first when asked, then by the line's station,
// the article's aisle and location, and the component.
QList<Composant_Servi> Lignes_Retenues(const QList<orders::Composant_Reserve> &composants,
                                    const QHash<QString, stock::Article_Servir> &articles, const Filtres_Servir &f,
                                    bool parOrdre)
{
    QList<Composant_Servi> lignes;
    for (const orders::Composant_Reserve &c : composants) {
        // The map is searched by case-folded code. A component whose article is not found there is
        // left out of the list.
        const auto a = articles.constFind(c.codArt.toCaseFolded());
        if (a != articles.cend() && Retenue(*a, f))
            lignes.append({c, *a});
    }
    std::stable_sort(lignes.begin(), lignes.end(), [parOrdre](const Composant_Servi &x, const Composant_Servi &y) {
        // Keys are compared in turn until one differs. When the order is not asked for, the first
        // pair is two Nulls, which compare equal and hand over to the station.
        const std::pair<db::Value, db::Value> cles[] = {
            {parOrdre ? db::Value(x.composant.numOF) : db::Value(), parOrdre ? db::Value(y.composant.numOF) : db::Value()},
            {x.composant.poste, y.composant.poste},
            {x.article.allee, y.article.allee},
            {x.article.poste, y.article.poste},
            {db::Value(x.composant.codArt), db::Value(y.composant.codArt)}};
        for (const auto &[u, v] : cles)
            if (const int c = Compare(u, v); c != 0)
                return c < 0;
        // Lines equal on every key must not rank before each other; the stable sort then leaves
        // them in the order read.
        return false;
    });
    return lignes;
}

// Quotes the text as a string literal, doubling inner apostrophes so that they do not end it:
// L'axe becomes 'L''axe'.
QString Litteral_Servir(const QString &texte)
{
    QString t = texte;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

} // namespace

QStringList Ordres_Produit_Fini(const QList<orders::Ordre_Ouvert> &parNumero, const QString &numOF, int niveau)
{
    qsizetype i = 0;
    while (i < parNumero.size() && parNumero.at(i).numOF != numOF)
        ++i;
    if (i == parNumero.size())
        return {};
    QStringList ordres{numOF};
    // The walk goes backwards and stops at the first order not deeper than niveau. With levels 0,
    // 2, 1, 0 for orders 101 to 104, choosing 104 at level 0 gives 104, 103, 102. The list must
    // therefore come in number order.
    for (qsizetype j = i - 1; j >= 0 && parNumero.at(j).niv > niveau; --j)
        ordres << parNumero.at(j).numOF;
    return ordres;
}

int Prepare_Liste_Servir(const Bases_Servir &bases, const Demande_Servir &d)
{
    // The component lines of each order asked, in turn; with the station option, those of
    // every open order at once.
    QList<QList<orders::Composant_Reserve>> parOrdre;
    if (d.choix == Choix_Servir::Poste) {
        parOrdre << orders::Composants_Reserves_Ouverts(bases.plan, d.poste, d.avant);
    } else {
        // With the choice Aucun this stays empty: no line is read, the table is still emptied and
        // the result is 0.
        QStringList ordres;
        if (d.choix == Choix_Servir::Produit_Fini)
            ordres = Ordres_Produit_Fini(orders::Ordres_Ouverts(bases.plan, false), d.numOF, d.niveau);
        else if (d.choix == Choix_Servir::OF)
            ordres = {d.numOF};
        for (const QString &numOF : std::as_const(ordres))
            parOrdre << orders::Composants_Reserves_OF(bases.plan, numOF);
    }
    QStringList codes;
    for (const QList<orders::Composant_Reserve> &composants : std::as_const(parOrdre))
        for (const orders::Composant_Reserve &c : composants)
            codes << c.codArt;
    codes.removeDuplicates();
    const QHash<QString, stock::Article_Servir> articles = stock::Articles_Servir(bases.plan, codes);

    QList<db::Values> lignes;
    // Each order's list is sorted on its own, which keeps the orders in the sequence built above.
    // The station option has one list mixing orders, so there the order number becomes the first
    // sort key.
    for (const QList<orders::Composant_Reserve> &composants : std::as_const(parOrdre))
        for (const Composant_Servi &l : Lignes_Retenues(composants, articles, d.filtres, d.choix == Choix_Servir::Poste)) {
            const orders::Composant_Reserve &c = l.composant;
            // The values must follow the order of the field names given to insertRows below.
            lignes.append({c.numOF, c.imput, c.debPrev, c.finPrev, c.codArtOF, c.codArt, c.qteRes, c.poste,
                           l.article.libelle, l.article.unite, l.article.allee, l.article.poste});
        }
    // All reading is finished here, so a read that fails leaves the table untouched and the
    // transaction covers just the delete and the insert.
    db::Transaction t(bases.locale);
    bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_IMPOF")));
    bases.locale.insertRows(QStringLiteral("TMP_IMPOF"),
                            {"NumOF", "IMPUT", "DebPrev", "FinPrev", "CodArt", "CodFils", "QteFils", "Poste", "LibartFils",
                             "UNSTFils", "AlleeFils", "PosteFils"},
                            lignes);
    t.commit();
    return int(lignes.size());
}

QString Titre_Servir(const Demande_Servir &d, const QString &articleChoisi, const QString &dateTexte)
{
    QString titre;
    switch (d.choix) {
    case Choix_Servir::Produit_Fini:
        if (!articleChoisi.isEmpty())
            titre = QStringLiteral("Article fabriqué : ") + articleChoisi;
        break;
    case Choix_Servir::OF:
        titre = QStringLiteral("OF n° : ") + d.numOF;
        break;
    case Choix_Servir::Poste:
        // Without a valid date the title gets no station text, and the filter pieces alone can
        // fill it.
        if (d.avant.isValid())
            titre = QStringLiteral("Fabrications prévues au poste ") + d.poste + QStringLiteral(" avant le : ")
                    + dateTexte;
        break;
    case Choix_Servir::Aucun:
        break;
    }
    if (!d.filtres.alleeSel.isEmpty())
        titre += QStringLiteral("       Allées commençant par ") + d.filtres.alleeSel;
    if (!d.filtres.alleeExcl.isEmpty())
        titre += QStringLiteral("      sauf allées commençant par ") + d.filtres.alleeExcl;
    if (!d.filtres.codartSel.isEmpty())
        titre += QStringLiteral("       Articles dont le code commence par ") + d.filtres.codartSel;
    return titre;
}

void Remplit_Edition_Servir(tools::Bloc_Edition &bloc, const QString &nomRpt, const QString &baseLocale,
                            const QString &titre, short mode)
{
    bloc.LocTable[1] = baseLocale;
    bloc.NomRpt = nomRpt;
    bloc.NomFormule[1] = QStringLiteral("{@SELECTION}");
    // The formula's value is an expression, hence the title goes in as a quoted literal.
    bloc.ValFormule[1] = Litteral_Servir(titre);
    bloc.ModeImpression = mode;
}

} // namespace editions
