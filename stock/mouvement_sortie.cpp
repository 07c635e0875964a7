#include "stock/mouvement_sortie.h"
#include "stock/quantites.h"

#include "platform/runerror.h"
#include "platform/sqlspelling.h"
#include "stock/lots.h"

namespace stock {

namespace {

// Kept off their indexes: the references' index is the one to read.
const QString Article_Hors_Index = db::sql::offIndex(QStringLiteral("TMVTS_CODART"));
const QString Mouvement_Hors_Index = db::sql::offIndex(QStringLiteral("TMVTS_CODMVT"));

} // namespace

std::optional<num::Fixed4> Prix_Derniere_Sortie(const db::Database &stock, const QString &codArt, const QString &imp1,
                                                const QString &imp2)
{
    // Through the references' index: an order line has few movements, an article many.
    static const QString texte = QStringLiteral("SELECT TMVTS_PU FROM TMVTS WHERE %1 = ? AND TMVTS_IMP1 = ? "
                                                "AND TMVTS_IMP2 = ? AND %2 = 'S' AND TMVTS_QTE > 0 "
                                                "ORDER BY TMVTS_DATE DESC, %3 DESC LIMIT 1")
                                     .arg(Article_Hors_Index, Mouvement_Hors_Index, db::sql::rowId());
    db::Query q = stock.query(texte, {codArt, imp1, imp2});
    if (!q.next())
        return std::nullopt;
    return num::Fixed4::fromDouble(Nombre_Exige(q.value(0)));
}

QList<Sortie_Anterieure> Sorties_Reference(const db::Database &stock, const QString &codArt, const QString &imp1)
{
    static const QString texte = QStringLiteral("SELECT TMVTS_LOT, TMVTS_QTE, TMVTS_PU, TMVTS_site1, TMVTS_MAG1 "
                                                "FROM TMVTS WHERE %1 = ? AND %2 = 'S' AND TMVTS_IMP1 = ? "
                                                "ORDER BY TMVTS_LOT DESC, TMVTS_DATE DESC, %3 DESC")
                                     .arg(Article_Hors_Index, Mouvement_Hors_Index, db::sql::rowId());
    db::Query q = stock.query(texte, {codArt, imp1});
    QList<Sortie_Anterieure> sorties;
    while (q.next())
        sorties.append({Numero_Lot(q.value(0)), Nombre_Exige(q.value(1)), num::Fixed4::fromDouble(Nombre_Exige(q.value(2))),
                        q.value(3).toString(), q.value(4).toString()});
    return sorties;
}

QList<Sortie_OF> Sorties_OF(const db::Database &stock, const QString &numOF)
{
    // One range of the references' index, from the number to the number followed by the
    // character after "-": in the data bases' text order it holds the number alone, the
    // number and "-" followed by anything, and the few references whose next character
    // comes before "-" (a blank ...), which the test on "-" leaves out. The groups are
    // made of texts as stored, which sorts far faster than the text order does; codes
    // that differ only in letter case come as groups of their own.
    db::Query q = stock.query(QStringLiteral("SELECT TMVTS_CODART, TMVTS_IMP1, COALESCE(SUM(TMVTS_QTE), 0) FROM TMVTS "
                                             "WHERE TMVTS_IMP1 >= ?1 AND TMVTS_IMP1 < ?2 "
                                             "AND (TMVTS_IMP1 = ?1 OR TMVTS_IMP1 >= ?3) AND %1 = 'S' "
                                             "GROUP BY %2, %3 ORDER BY %2, %3")
                                  .arg(Mouvement_Hors_Index, db::sql::exactText(QStringLiteral("TMVTS_CODART")),
                                       db::sql::exactText(QStringLiteral("TMVTS_IMP1"))),
                              {numOF, numOF + u'.', numOF + u'-'});
    QList<Sortie_OF> sorties;
    while (q.next())
        sorties.append({q.value(0).toString(), q.value(1).toString(), Qte_Nette(q.value(2).toDouble())});
    return sorties;
}

} // namespace stock
