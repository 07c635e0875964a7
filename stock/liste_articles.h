#pragma once
// The article pick list of every window that picks an article: the stock articles a query
// of the article table gives, in the columns the window shows, with the four filter
// buttons below (select rows, search, sort, restore). The forms below are those of the
// windows: what differs between them is said here, once.

#include "forms/listechoix.h"

#include <functional>
#include <optional>

namespace tools {
class BoutonsFiltre;
}

namespace stock {

struct Article_Plan;

// How a window's list looks and what it lists.
struct Forme_Liste_Articles {
    QString nom = QStringLiteral("FRM1_ListeArti");
    QString legende = QStringLiteral("Liste des articles");
    QString nomFermer;    // the close button's name
    QString bulleFermer;  // its tool tip; empty: none
    QString requete;      // one of the article queries of stock/article.h
    QList<forms::ColonneListe> colonnes;
    bool boutons = true;            // the filter buttons are made with the list
    bool videSiIllisible = false;   // a list that cannot be read opens empty (the window tells why)
    std::function<void(forms::ListeChoix &, int row)> ligne; // touches each row as it is filled
};

// The manufactured articles a plan can make (the planning window): drawing number,
// available quantity, unit, and the economic quantity read but not shown; the quantities
// with the stock's decimals.
Forme_Liste_Articles Forme_Articles_Plan(short decimales);
// Every article (the order window): type, available quantity, unit, supplier (for bought
// articles only), lead time and the two user fields, shown only under a caption.
Forme_Liste_Articles Forme_Articles_OF(const QString &labArt1, const QString &labArt2, short decimales);
// The manufactured articles of the routing windows, with costs, quantity and type hidden.
Forme_Liste_Articles Forme_Articles_Gammes();
// Code and label of the articles a query gives (the printing and analysis windows).
Forme_Liste_Articles Forme_Articles_Code(const QString &requete, const QString &nom, const QString &nomFermer);

class ListeArticles : public forms::ListeChoix {
    Q_OBJECT

public:
    ListeArticles(const db::Database &stock, const Forme_Liste_Articles &forme, QWidget *parent);
    // The filter buttons, made at the first call when the form did not make them.
    tools::BoutonsFiltre *boutons();

protected:
    // Names the list and its close button; lister() reads it once the derived list is ready
    // for its rows.
    ListeArticles(const Forme_Liste_Articles &forme, QWidget *parent);
    void lister(const db::Database &stock, const Forme_Liste_Articles &forme);

private:
    tools::BoutonsFiltre *m_boutons = nullptr;
};

// The article of the active row of the planning window's list, as a new plan line takes
// it; nothing without one.
std::optional<Article_Plan> Article_Plan_Courant(const ListeArticles &liste);

} // namespace stock
