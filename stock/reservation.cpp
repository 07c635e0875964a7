#include "stock/reservation.h"

#include "platform/database.h"
#include "platform/runerror.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/quantites.h"

#include <optional>
#include <utility>

namespace stock {

namespace {

constexpr int EssaisReservation = 2; // redone once after a conflict
constexpr int DecimalesIntermediaires = 6;

// The free and reserved quantities the context's article cursor holds for the article,
// when it is on its row (an exit just wrote it, most often): an estimate, which the write
// then checks. Nothing when it is elsewhere or either is Null.
std::optional<std::pair<double, double>> quantitesDuCurseur(const Contexte &c, const QString &codArt)
{
    if (!c.Curseurs)
        return std::nullopt;
    const db::TableCursor &art = c.Curseurs->Articles;
    if (!art.isOpen() || art.noMatch() || art.eof() || art.bof() || art.editMode() != db::TableCursor::EditMode::None
        || db::Database::compareText(art.field(QStringLiteral("TARTI_CODART")).toString(), codArt) != 0)
        return std::nullopt;
    const db::Value libre = art.field(QStringLiteral("TARTI_QTEDISP"));
    const db::Value reserve = art.field(QStringLiteral("TARTI_QTERES"));
    if (libre.isNull() || reserve.isNull())
        return std::nullopt;
    return std::pair{libre.toDouble(), reserve.toDouble()};
}

} // namespace

std::optional<std::pair<double, double>> Quantites_Reservees::de(const QString &codArt) const
{
    if (const auto q = m_quantites.constFind(codArt.toUpper()); q != m_quantites.cend())
        return *q;
    return std::nullopt;
}

void Quantites_Reservees::note(const QString &codArt, double libre, double reserve)
{
    m_quantites.insert(codArt.toUpper(), {libre, reserve});
}

Reservation_Calculee Calcule_Reservation(const Contexte &c, double quantite, double libre, double reserve)
{
    // Rounded once, to the stock's decimals: the caller writes this very figure on its
    // line, so that a release or an issue later takes back exactly what was reserved,
    // and free and reserved move by the same amount.
    double q = Arrondi_Qte(quantite, c.Parametres.Par_NbrDec);
    double nouveauReserve = Qte_Nette(reserve + q);
    if (nouveauReserve <= 0) {
        q = 0.0 - reserve;
        nouveauReserve = 0;
    }
    const double nouveauLibre = Qte_Nette(libre - q);
    return {q, Arrondi_Qte(Arrondi_Qte(nouveauLibre, DecimalesIntermediaires), c.Parametres.Par_NbrDec),
            Arrondi_Qte(nouveauReserve, c.Parametres.Par_NbrDec)};
}

bool ST_res0(const Contexte &c, const QString &codArt, db::Value &quantite, double &libre, double &reserve,
             Quantites_Reservees *ecrites)
{
    const auto message = [](const db::Error &e) {
        return Message_Err(QStringLiteral("ST_res0"), e, shell::TRAD(" lors de la mise à jour de l'article"));
    };
    double q = 0, nouveauLibre = 0, nouveauReserve = 0;
    // The reservation made from the article's free and reserved quantities.
    const auto calcule = [&](double libreLu, double reserveLu) {
        const Reservation_Calculee r = Calcule_Reservation(c, Nombre_Exige(quantite), libreLu, reserveLu);
        q = r.quantite;
        nouveauLibre = r.libre;
        nouveauReserve = r.reserve;
    };
    const bool fait = Appel_Stock(c, EssaisReservation, message, [&] {
        const db::Database &base = c.Base_Stock;
        // The quantities the article cursor holds, or those last written to the article,
        // spare the read when the article still holds them: the write checks it, and
        // nothing is written when it does not.
        std::optional<std::pair<double, double>> estime;
        if (!quantite.isNull()) {
            estime = quantitesDuCurseur(c, codArt);
            if (!estime && ecrites)
                estime = ecrites->de(codArt);
        }
        if (estime) {
            calcule(estime->first, estime->second);
            bool ecrit = false;
            try {
                ecrit = Ecrit_Quantites_Inchangees(base, codArt, nouveauLibre, nouveauReserve, estime->first, estime->second);
            } catch (const db::Error &) {
                // The quantities before the call stay for the caller, as after a read.
                try {
                    if (const std::optional<Quantites_Article> lu = Lit_Quantites_Article(base, codArt);
                        lu && !lu->libre.isNull() && !lu->reserve.isNull()) {
                        libre = lu->libre.toDouble();
                        reserve = lu->reserve.toDouble();
                    }
                } catch (const db::Error &) {
                }
                throw;
            }
            if (ecrit) {
                libre = estime->first;
                reserve = estime->second;
                return;
            }
        }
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
        calcule(libre, reserve);
        // Read inside this transaction, the row cannot change before it is written.
        Ecrit_Quantites_Article(base, codArt, nouveauLibre, nouveauReserve);
    }, Ecritures::Une_Derniere);
    if (fait) {
        quantite = db::Value(q);
        libre = nouveauLibre;
        reserve = nouveauReserve;
        if (ecrites)
            ecrites->note(codArt, nouveauLibre, nouveauReserve);
    }
    return fait;
}

} // namespace stock
