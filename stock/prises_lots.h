#pragma once
// What the issues of one batch take from each lot and place when their lines are all
// chosen before any of them is written (a multiple closing settles every lot choice
// before its group of units opens). A later issue of the batch is listed less what the
// earlier ones took, and expects its lines to read so (Lot_Lu) when it is booked after
// them.

#include "stock/tab_lots.h"

#include <QHash>
#include <QString>

#include <optional>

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
    bool vide() const { return m_lots.isEmpty() && m_places.isEmpty() && m_articles.isEmpty(); }

    // The takings and entries noted from here on are an attempt (an order of the batch
    // prepared line by line): kept by `garde`, or taken back whole by `oublie`. Only what
    // the attempt changes is kept aside, rather than a copy of the whole ledger.
    void essai();
    void garde();
    void oublie();

private:
    template <typename Cle>
    using Valeurs = QHash<Cle, double>;
    // The values an attempt changed, as they stood before it (none: absent).
    struct Avant {
        QHash<QString, std::optional<double>> lots;
        QHash<qint64, std::optional<double>> places;
        QHash<QString, std::optional<double>> articles;
    };
    // The entry of `cle` in `valeurs`, its value before the attempt kept aside first.
    template <typename Cle>
    double &valeur(Valeurs<Cle> &valeurs, QHash<Cle, std::optional<double>> Avant::*avant, const Cle &cle);

    // sens -1 takes the takings off, 1 gives them back; `stocks` tells whether the lines'
    // quantities (their stocks) follow the readings.
    void applique(const QString &codArt, Tab_Lots &lignes, double sens, bool stocks) const;

    QHash<QString, double> m_lots; // by article and lot number
    QHash<qint64, double> m_places; // by place row
    QHash<QString, double> m_articles;
    std::optional<Avant> m_avant; // during an attempt
};

} // namespace stock
