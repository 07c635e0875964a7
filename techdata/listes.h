#pragma once
// The pick lists of the routing editor, each shown over the entry grid: the articles of
// type F (those that already have a routing in blue), the sections and the
// subcontractors.

#include "forms/listechoix.h"
#include "stock/liste_articles.h"

#include <QSet>

namespace techdata {

// FRM1_ListeArti on the stock articles of type F, those that already have a routing in
// blue; moved by dragging its frame.
class ListeArticles : public stock::ListeArticles {
    Q_OBJECT
public:
    ListeArticles(const db::Database &stock, const db::Database &plan, QWidget *parent);
    // Whether the row's article is shown in blue (it has a routing under any index).
    bool enBleu(int row) const;
    // Colours only the code cell of such an article instead of its whole row.
    void colorerCodeSeul();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    db::Database m_plan;
    QSet<QString> m_avecGamme; // read when the first row is filled, kept while the list lives
    bool m_gammesLues = false;
    bool m_codeSeul = false;
};

// FRM1_ListeSec on TSEC.
class ListeSections : public forms::ListeChoix {
    Q_OBJECT
public:
    ListeSections(const db::Database &plan, QWidget *parent);
};

// Frm_Fou on TFOU; empty when purchasing is not configured.
class ListeFournisseurs : public forms::ListeChoix {
    Q_OBJECT
public:
    ListeFournisseurs(const db::Database &achat, QWidget *parent);
};

} // namespace techdata
