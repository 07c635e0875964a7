#include "stock/reservation.h"

#include "platform/runerror.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/ouvre_stock.h"
#include "stock/quantites.h"

namespace stock {

namespace {

constexpr int EssaisReservation = 2; // redone once after a conflict
constexpr int DecimalesIntermediaires = 6;

double quantiteReservation(const db::Value &v)
{
    if (v.isNull())
        rt::invalidUseOfNull();
    return v.toDouble();
}

} // namespace

bool ST_res0(db::TableCursor &articles, const QString &codArt, db::Value &quantite, double &libre, double &reserve)
{
    const auto message = [](const db::Error &e) {
        return Message_Err(QStringLiteral("ST_res0"), e, shell::TRAD(" lors de la mise à jour de l'article"));
    };
    double q = 0, nouveauLibre = 0, nouveauReserve = 0;
    const bool fait = Appel_Stock(EssaisReservation, message, [&] {
        Exige_Curseur(articles);
        articles.seek(QStringLiteral("="), {codArt});
        if (articles.noMatch()) {
            // Found on the first try, gone on the next: another station deleted it meanwhile.
            if (Essai_Stock() > 1)
                throw Refus_Stock(QStringLiteral("ST_res0, ") + shell::TRAD("L'article vient d'être supprimé par un autre utilisateur"));
            throw Refus_Stock(shell::TRAD("Article ") + codArt + shell::TRAD(" inconnu !"));
        }
        const db::Value champLibre = articles.field(QStringLiteral("TARTI_QTEDISP"));
        const db::Value champReserve = articles.field(QStringLiteral("TARTI_QTERES"));
        if (champLibre.isNull() || champReserve.isNull())
            rt::invalidUseOfNull();
        libre = champLibre.toDouble();
        reserve = champReserve.toDouble();
        articles.edit();
        q = quantiteReservation(quantite);
        nouveauReserve = Qte_Nette(reserve + q);
        if (nouveauReserve <= 0) {
            q = 0.0 - reserve;
            nouveauReserve = 0;
        }
        nouveauLibre = Qte_Nette(libre - q);
        nouveauReserve = Arrondi_Qte(nouveauReserve, Stock.Par_NbrDec);
        nouveauLibre = Arrondi_Qte(Arrondi_Qte(nouveauLibre, DecimalesIntermediaires), Stock.Par_NbrDec);
        articles.setField(QStringLiteral("TARTI_QTERES"), nouveauReserve);
        articles.setField(QStringLiteral("TARTI_QTEDISP"), nouveauLibre);
        articles.update();
    });
    if (fait) {
        quantite = db::Value(q);
        libre = nouveauLibre;
        reserve = nouveauReserve;
    }
    return fait;
}

} // namespace stock
