#pragma once
// The article list panel of the printing and analysis windows: code and label of the
// articles a query gives, with the four filter buttons below.

#include "forms/listechoix.h"

namespace tools {

class ListeArticlesFiltree : public forms::ListeChoix {
public:
    // nom names the panel, nomFermer its close button. A list that cannot be read opens
    // empty: the window's own work tells what is wrong.
    ListeArticlesFiltree(const db::Database &stock, const QString &requete, const QString &nom,
                         const QString &nomFermer, QWidget *parent);
};

} // namespace tools
