/*
 * Opens the stock's cursors at the first need, keeps them in the context and copies them into each
 * record built on it. The article cursor gets its index and its short field list once, here, so
 * that later seeks share that set-up. A caller that left this cursor on its article can have the
 * row taken as read, which the last function decides from the cursor's state.
 */
#include "stock/st_param.h"

#include <utility>

namespace stock {

const Curseurs_Stock &Curseurs_Contexte(const Contexte &contexte)
{
    // The set is built aside and stored last: a db::Error while opening leaves the context without
    // cursors, and the next call starts over.
    if (!contexte.Curseurs) {
        auto c = std::make_shared<Curseurs_Stock>();
        c->Articles = db::TableCursor(contexte.Base_Stock, QStringLiteral("TARTI"));
        c->Articles.setIndex(QStringLiteral("PrimaryKey"));
        // The fields the stock's calls read and write on the article: a seek reads only those
        // (a third of the row); another is read when asked for.
        c->Articles.setReadFields({QStringLiteral("TARTI_CODART"), QStringLiteral("TARTI_QTEDISP"),
                                   QStringLiteral("TARTI_QTERES"), QStringLiteral("TARTI_PMP"),
                                   QStringLiteral("TARTI_CoefFRG"), QStringLiteral("TARTI_stkneg"),
                                   QStringLiteral("TARTI_STKTAMP"), QStringLiteral("TARTI_DestockManu"),
                                   QStringLiteral("TARTI_GESTLOTS"), QStringLiteral("TARTI_Site"),
                                   QStringLiteral("TARTI_Allee"), QStringLiteral("TARTI_Poste"),
                                   QStringLiteral("TARTI_DatDernInv"), QStringLiteral("TARTI_COEFU1"),
                                   QStringLiteral("TARTI_COEFU2"), QStringLiteral("TARTI_PVU1"),
                                   QStringLiteral("TARTI_PVU2")});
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
    // The flag is spent before the row is looked at, so a refusal uses it up as well as an
    // acceptance.
    if (!std::exchange(p.ArticleLu, false))
        return false;
    const db::TableCursor &art = p.Rs_Articles;
    return art.isOpen() && !art.noMatch() && !art.eof() && !art.bof() && art.editMode() == db::TableCursor::EditMode::None
        && art.readInOpenWriteTransaction() && db::Database::compareText(art.field(QStringLiteral("TARTI_CODART")).toString(), p.CodArt) == 0;
}

} // namespace stock
