#pragma once
// FRM1_ListeArti of the order window: every stock article with its type, available
// quantity, unit, supplier (for bought articles only), lead time and the two article
// user fields, whose columns show only under a caption; the four filter buttons below.

#include "forms/listechoix.h"

namespace tools {
class BoutonsFiltre;
}

namespace orders {

class ListeArticlesOF : public forms::ListeChoix {
    Q_OBJECT
public:
    // labArt1, labArt2: captions of the article user fields; an empty one hides its column.
    ListeArticlesOF(const db::Database &stock, const QString &labArt1, const QString &labArt2, QWidget *parent);
    tools::BoutonsFiltre *boutons() const { return m_boutons; }

private:
    tools::BoutonsFiltre *m_boutons;
};

} // namespace orders
