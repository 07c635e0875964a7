#include "stock/reservation.h"

#include "platform/runerror.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/quantites.h"

namespace stock {

namespace {

constexpr int EssaisReservation = 2; // redone once after a conflict
constexpr int DecimalesIntermediaires = 6;


} // namespace

bool ST_res0(const Contexte &c, const QString &codArt, db::Value &quantite, double &libre, double &reserve)
{
    const auto message = [](const db::Error &e) {
        return Message_Err(QStringLiteral("ST_res0"), e, shell::TRAD(" lors de la mise à jour de l'article"));
    };
    double q = 0, nouveauLibre = 0, nouveauReserve = 0;
    const bool fait = Appel_Stock(c, EssaisReservation, message, [&] {
        const db::Database &base = c.Base_Stock;
        const std::optional<Quantites_Article> article = Lit_Quantites_Article(base, codArt);
        if (!article) {
            // Found on the first try, gone on the next: another station deleted it meanwhile.
            if (Essai_Stock() > 1)
                throw Refus_Stock(QStringLiteral("ST_res0, ") + shell::TRAD("L'article vient d'être supprimé par un autre utilisateur"));
            throw Refus_Stock(shell::TRAD("Article ") + codArt + shell::TRAD(" inconnu !"));
        }
        if (article->libre.isNull() || article->reserve.isNull())
            rt::invalidUseOfNull();
        libre = article->libre.toDouble();
        reserve = article->reserve.toDouble();
        // Rounded once, to the stock's decimals: the caller writes this very figure on its
        // line, so that a release or an issue later takes back exactly what was reserved,
        // and free and reserved move by the same amount.
        q = Arrondi_Qte(Nombre_Exige(quantite), c.Parametres.Par_NbrDec);
        nouveauReserve = Qte_Nette(reserve + q);
        if (nouveauReserve <= 0) {
            q = 0.0 - reserve;
            nouveauReserve = 0;
        }
        nouveauLibre = Qte_Nette(libre - q);
        nouveauReserve = Arrondi_Qte(nouveauReserve, c.Parametres.Par_NbrDec);
        nouveauLibre = Arrondi_Qte(Arrondi_Qte(nouveauLibre, DecimalesIntermediaires), c.Parametres.Par_NbrDec);
        // Read inside this transaction, the row cannot change before it is written.
        Ecrit_Quantites_Article(base, codArt, nouveauLibre, nouveauReserve);
    }, Ecritures::Une_Derniere);
    if (fait) {
        quantite = db::Value(q);
        libre = nouveauLibre;
        reserve = nouveauReserve;
    }
    return fait;
}

} // namespace stock
