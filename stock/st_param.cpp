#include "stock/st_param.h"

namespace stock {

const Curseurs_Stock &Curseurs_Contexte(const Contexte &contexte)
{
    if (!contexte.Curseurs) {
        auto c = std::make_shared<Curseurs_Stock>();
        c->Articles = db::TableCursor(contexte.Base_Stock, QStringLiteral("TARTI"));
        c->Articles.setIndex(QStringLiteral("PrimaryKey"));
        c->Mvts = db::TableCursor(contexte.Base_Stock, QStringLiteral("TMVTS"));
        if (contexte.Parametres.Par_GestLots) {
            c->Lots = db::TableCursor(contexte.Base_Stock, QStringLiteral("TARTIS"));
            c->Lots.setIndex(QStringLiteral("PrimaryKey"));
        }
        contexte.Curseurs = std::move(c);
    }
    return *contexte.Curseurs;
}

Bloc_Stock::Bloc_Stock(const Contexte &contexte)
{
    const Curseurs_Stock &c = Curseurs_Contexte(contexte);
    Rs_Articles = c.Articles;
    Rs_Mvts = c.Mvts;
    Rs_Lots = c.Lots;
}

} // namespace stock
