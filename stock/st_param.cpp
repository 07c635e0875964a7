#include "stock/st_param.h"

#include <utility>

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

bool Article_Lu_Par_L_Appelant(Bloc_Stock &p)
{
    if (!std::exchange(p.ArticleLu, false))
        return false;
    const db::TableCursor &art = p.Rs_Articles;
    return art.isOpen() && !art.noMatch() && !art.eof() && !art.bof() && art.editMode() == db::TableCursor::EditMode::None
        && art.readInOpenWriteTransaction() && db::Database::compareText(art.field(QStringLiteral("TARTI_CODART")).toString(), p.CodArt) == 0;
}

} // namespace stock
