#include "stock/st_param.h"

namespace stock {

Bloc_Stock::Bloc_Stock(const Contexte &contexte)
    : Rs_Articles(contexte.Base_Stock, QStringLiteral("TARTI")),
      Rs_Mvts(contexte.Base_Stock, QStringLiteral("TMVTS"))
{
    Rs_Articles.setIndex(QStringLiteral("PrimaryKey"));
    if (contexte.Parametres.Par_GestLots) {
        Rs_Lots = db::TableCursor(contexte.Base_Stock, QStringLiteral("TARTIS"));
        Rs_Lots.setIndex(QStringLiteral("PrimaryKey"));
    }
}

} // namespace stock
