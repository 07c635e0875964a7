#pragma once
// FRM1_ListeArti of the planning window: the manufactured articles a plan can make, with
// their drawing number, available quantity and unit; the four filter buttons below. The
// article picked becomes the article of the plan grid's active row.

#include "forms/listechoix.h"

namespace tools {
class BoutonsFiltre;
}
namespace stock {
struct Article_Plan;
}

namespace workbench {

class ListeArticlesPlan : public forms::ListeChoix {
    Q_OBJECT

public:
    ListeArticlesPlan(const db::Database &stock, QWidget *parent);
    tools::BoutonsFiltre *boutons() const { return m_boutons; }
    // The article of the active row, as a new plan line takes it; nothing without one.
    std::optional<stock::Article_Plan> articleCourant() const;

private:
    void lierListe(const db::Database &stock);
    tools::BoutonsFiltre *m_boutons;
};

} // namespace workbench
