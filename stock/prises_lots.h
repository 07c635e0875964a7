#pragma once
// What the issues of one batch take from each lot and place when their lines are all
// chosen before any of them is written (a multiple closing settles every lot choice
// before its group of units opens). A later issue of the batch is listed less what the
// earlier ones took, and expects its lines to read so (Lot_Lu) when it is booked after
// them.

#include "stock/tab_lots.h"

#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <utility>
#include <vector>

namespace stock {

class Prises_Lots {
public:
    // The lines of an issue of the article, each with the quantity it takes.
    void note(const QString &codArt, const Tab_Lots &lignes);
    // An entry of the article into a place row (0: none, the article's stock), which the
    // issues after it find there: a taking the other way.
    void entre(const QString &codArt, qint64 place, double qte);
    // The article's lines as listed (each with its stock and its reading): less the takings.
    void retire(const QString &codArt, Tab_Lots &lignes) const;
    // Lines chosen less these takings, which will not be written after all: their reading
    // gets them back, as the stock will read when they are booked.
    void rend(const QString &codArt, Tab_Lots &lignes) const;
    // All the batch takes of the article.
    double article(const QString &codArt) const;
    // Nothing taken nor entered.
    bool vide() const { return m_articles.empty() && m_places.empty(); }

    // The takings and entries noted from here on are an attempt (an order of the batch
    // prepared line by line): kept by `garde`, or taken back whole by `oublie`. Each value
    // the attempt changes is logged as it stood before, rather than a copy of the whole
    // ledger kept.
    void essai();
    void garde();
    void oublie();

private:
    // A batch touches a few articles, each in a few lots, and a few places per issue: sorted
    // vectors, searched by halves, cost far less than hash tables made for each ledger.
    using Lots = QVarLengthArray<std::pair<qint16, double>, 4>; // by lot number
    struct Article {
        QString cle; // the code folded
        double prise = 0;
        Lots lots;
    };
    // A value as it stood before the attempt changed it (none: absent).
    struct Avant {
        enum Quoi : quint8 { Prise_Article, Lot, Place } quoi;
        QString article; // the article's key (Prise_Article, Lot)
        qint64 numero;   // the lot number, or the place row
        std::optional<double> valeur;
    };

    // The article's entry, or none.
    const Article *trouve(const QString &codArt) const;
    // `qte` added to the article's taking, the entry made when missing: the entry.
    Article &ajoute(const QString &codArt, double qte);
    void ajouteLot(Article &a, qint16 lot, double qte);
    void ajoutePlace(qint64 place, double qte);

    // sens -1 takes the takings off, 1 gives them back; `stocks` tells whether the lines'
    // quantities (their stocks) follow the readings.
    void applique(const QString &codArt, Tab_Lots &lignes, double sens, bool stocks) const;

    std::vector<Article> m_articles; // by key
    std::vector<std::pair<qint64, double>> m_places; // by place row
    bool m_essai = false;
    std::vector<Avant> m_avant; // during an attempt, in the order of the changes
};

} // namespace stock
