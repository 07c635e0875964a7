#include "stock/sortie.h"

#include "platform/prompts.h"
#include "platform/runerror.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/article.h"
#include "stock/emplacement.h"
#include "stock/entree_emplacements.h"
#include "stock/mouvement.h"
#include "stock/mouvement_sortie.h"
#include "stock/quantites.h"
#include "stock/reservation.h"
#include "stock/sortie_lots.h"

#include <algorithm>
#include <limits>

namespace stock {

using num::Fixed4;
using shell::TRAD;

namespace {

// The fields the controls read, on the cursor's row or the narrow read.
db::Value stkneg(const db::TableCursor &art)
{
    return art.field(QStringLiteral("TARTI_stkneg"));
}
db::Value stkneg(const Article_Etroit &art)
{
    return art.stkneg;
}
double libre(const db::TableCursor &art)
{
    return Nombre_Exige(art, QStringLiteral("TARTI_QTEDISP"));
}
double libre(const Article_Etroit &art)
{
    return Nombre_Exige(art.libre);
}
double reserve(const db::TableCursor &art)
{
    return Nombre_Exige(art, QStringLiteral("TARTI_QTERES"));
}
double reserve(const Article_Etroit &art)
{
    return Nombre_Exige(art.reserve);
}
bool gereParLots(const db::TableCursor &art)
{
    return art.field(QStringLiteral("TARTI_GESTLOTS")).toBool();
}
bool gereParLots(const Article_Etroit &art)
{
    return art.gestLots;
}

// An empty flag allows negative stock.
template <typename Article>
bool negatifInterdit(const Article &art)
{
    const db::Value v = stkneg(art);
    return !v.isNull() && !v.toBool();
}

template <typename Article>
bool sortieParLignes(const Contexte &c, const Article &art)
{
    return c.Parametres.Multi_Empl || c.Parametres.Multi_Site || (c.Parametres.Par_GestLots && gereParLots(art));
}

QString messageSortie(const db::Error &e)
{
    return QStringLiteral("ST_OUTO, Err. ") + QString::number(e.number()) + u' ' + e.userMessage();
}

QString refusNegatif(const QString &codArt)
{
    return TRAD("Stock physique negatif non autorisé pour l'article ") + codArt;
}

// The physical stock left would be negative, to the stock's decimals.
template <typename Article>
bool negatifApres(const Contexte &c, const Article &art, double qte)
{
    return negatifInterdit(art) && Arrondi_Montant(reserve(art) + libre(art) - qte, c.Parametres.Par_NbrDec) < 0;
}

// PMP x (1 + CoefFRG / 100) to the ten-thousandth, halves away from zero; an empty rate is 0.
Fixed4 coutSortie(const db::TableCursor &art)
{
    const Fixed4 pmp = Fixed4::fromDouble(Nombre_Exige(art, QStringLiteral("TARTI_PMP")));
    const Fixed4 taux = Fixed4::fromDouble(art.field(QStringLiteral("TARTI_CoefFRG")).toDouble()) + Fixed4(100);
    // Both at four decimals: their product is exact at eight, divided once by 10^6.
    const __int128 produit = __int128(pmp.units()) * taux.units();
    constexpr qint64 diviseur = 1000000;
    __int128 unites = produit / diviseur;
    const __int128 reste = produit % diviseur;
    if (2 * (reste < 0 ? -reste : reste) >= diviseur)
        unites += produit < 0 ? -1 : 1;
    if (unites > std::numeric_limits<qint64>::max() || unites < std::numeric_limits<qint64>::min())
        rt::overflow();
    return Fixed4::fromUnits(qint64(unites));
}

template <typename Article>
std::optional<QString> controlesArticle(const Contexte &c, Bloc_Stock &p, const Article &art, QString &avertissement,
                                        const Tab_Lots *lignes = nullptr, std::optional<qint16> *lotLu = nullptr,
                                        Lectures_Stock *lectures = nullptr);

// The lot of the lines whose row their checks read first (Verifie_Lignes): the
// first line taking something from a lot row it was listed from.
std::optional<qint16> premierLotVerifie(const Tab_Lots &lignes)
{
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i)
        if (lignes.Lot_Qte[i] != 0 && lignes.Lot_Lu[i].lot)
            return lignes.Lot_Etat[i];
    return std::nullopt;
}

// The checks before anything is asked or written: the refusal's message ("" for an
// unknown article, which has none), or nothing when the exit may go on. The warning of a
// short stock, which refuses nothing, goes to `avertissement`. The article row is left
// current: the caller's, when it read it inside the transaction still open. With the
// issue's lines, the lots cursor is left on the row of the lot their checks read first,
// when it was found: `lotLu`.
std::optional<QString> controlesSortie(const Contexte &c, Bloc_Stock &p, QString &avertissement,
                                       const Tab_Lots *lignes = nullptr, std::optional<qint16> *lotLu = nullptr)
{
    db::TableCursor &art = p.Rs_Articles;
    if (!Article_Lu_Par_L_Appelant(p))
        art.seek(QStringLiteral("="), {p.CodArt});
    if (art.noMatch())
        return QString();
    return controlesArticle(c, p, art, avertissement, lignes, lotLu);
}

// Whether the article has a lot numbered from 0 up: the lot the lines are checked on first
// when it is found (the cursor left on its row), else the article's first such lot.
bool lotTrouve(Bloc_Stock &p, const Tab_Lots *lignes, std::optional<qint16> *lotLu)
{
    db::TableCursor &lots = p.Rs_Lots;
    if (const std::optional<qint16> lot = lignes && lotLu ? premierLotVerifie(*lignes) : std::nullopt; lot && *lot >= 0) {
        lots.seek(QStringLiteral("="), {p.CodArt, int(*lot)});
        if (!lots.noMatch()) {
            *lotLu = lot;
            return true;
        }
    }
    lots.seek(QStringLiteral(">="), {p.CodArt, 0});
    return !lots.noMatch() && !lots.eof()
        && db::Database::compareText(lots.field(QStringLiteral("TARTIS_CODART")).toString(), p.CodArt) == 0;
}

// lotTrouve before the unit, whose cursor's row nothing uses then: taken from `lectures`
// (when given, and usable) where read already.
bool lotTrouveLu(Bloc_Stock &p, Lectures_Stock *lectures)
{
    if (!lectures || !lectures->actives())
        return lotTrouve(p, nullptr, nullptr);
    const auto lu = lectures->lotsTrouves.constFind(p.CodArt);
    if (lu != lectures->lotsTrouves.cend())
        return *lu;
    return lectures->lotsTrouves[p.CodArt] = lotTrouve(p, nullptr, nullptr);
}

// The checks of controlesSortie after the article's read, on the cursor's row or the
// narrow read.
template <typename Article>
std::optional<QString> controlesArticle(const Contexte &c, Bloc_Stock &p, const Article &art, QString &avertissement,
                                        const Tab_Lots *lignes, std::optional<qint16> *lotLu, Lectures_Stock *lectures)
{
    if (p.Qte == 0)
        return std::nullopt;
    if (negatifInterdit(art) && Qte_Nette(libre(art) + reserve(art)) < p.Qte)
        avertissement = TRAD("Quantité insuffisante pour l'article ") + p.CodArt;
    if (c.Parametres.Par_GestLots) {
        if (!p.Rs_Lots.isOpen())
            return TRAD("La gestion par lots doit être initialisée !");
        if (gereParLots(art) && !(lectures ? lotTrouveLu(p, lectures) : lotTrouve(p, lignes, lotLu)))
            return TRAD("Aucun lot trouvé pour l'article ") + p.CodArt + QStringLiteral(" !, déstockage impossible");
    }
    if (c.Parametres.Multi_Site && p.Site.isEmpty())
        return TRAD("En multiSites, le site de sortie est obligatoire");
    // Refused before the user spreads an exit that could not be booked; checked again on
    // the row read inside the transaction.
    if (negatifApres(c, art, p.Qte))
        return refusNegatif(p.CodArt);
    return std::nullopt;
}

// The article cursor is still on the exit's article, as the controls left it.
bool surLArticle(const Bloc_Stock &p)
{
    const db::TableCursor &art = p.Rs_Articles;
    return !art.noMatch() && !art.eof() && !art.bof() && art.editMode() == db::TableCursor::EditMode::None
        && db::Database::compareText(art.field(QStringLiteral("TARTI_CODART")).toString(), p.CodArt) == 0;
}

// The exit's writes, inside its transaction, on the article read afresh; or on the row
// the controls left current when they read it inside the same transaction, which nobody
// else can have changed since. Inside a caller's unit (`dansAutre`) the call has no save
// point of its own: an exit of one movement takes it back when the article's write is
// refused, one that writes more takes a save point here. A reservation joined to the
// exit is set on the row after the exit's own fields, and written with them. `lotLu`: the
// lots cursor stands on the row of the lot the lines' checks read first, read by the
// controls with the article's row (taken only when that row is: `articleLu`).
void ecritSortie(const Contexte &c, Bloc_Stock &p, const Tab_Lots *lignes, bool articleLu, bool dansAutre,
                 Reservation_Jointe *reservation, std::optional<qint16> lotLu)
{
    db::TableCursor &art = p.Rs_Articles;
    if (reservation)
        reservation->faite = false;
    if (!articleLu) {
        art.seek(QStringLiteral("="), {p.CodArt});
        if (art.noMatch())
            throw Refus_Stock(QStringLiteral("ST_OUTO, ")
                              + TRAD("L'article vient d'être supprimé par un autre utilisateur"));
    }
    const bool parLignes = sortieParLignes(c, art);
    std::optional<db::Transaction> point;
    if (dansAutre && (parLignes || p.Inventaire))
        point.emplace(c.Base_Stock);
    // The lots chosen are claimed before any write: another station may have issued from
    // them since they were read, and the choice would then take what is no longer there.
    Lignes_Verifiees verifiees;
    if (p.Qte > 0 && lignes)
        verifiees = Verifie_Lignes(c, *lignes, p, articleLu ? lotLu : std::nullopt);
    art.edit();
    const Fixed4 cout = coutSortie(art);
    const double libre = Nombre_Exige(art, QStringLiteral("TARTI_QTEDISP"));
    p.PU = cout;
    p.QteDisp = libre;
    if (negatifApres(c, art, p.Qte)) {
        art.cancelUpdate();
        throw Refus_Stock(refusNegatif(p.CodArt));
    }
    const double nouveauLibre = Arrondi_Qte(libre - p.Qte, c.Parametres.Par_NbrDec);
    art.setField(QStringLiteral("TARTI_QTEDISP"), nouveauLibre);
    if (p.Qte > 0) {
        const double tampon = Arrondi_Montant(Nombre_Exige(art, QStringLiteral("TARTI_STKTAMP")) - p.Qte, c.Parametres.Par_NbrDec);
        art.setField(QStringLiteral("TARTI_STKTAMP"), std::max(tampon, 0.0));
    }
    Fixed4 prix = cout;
    if (p.Qte < 0)
        prix = Prix_Derniere_Sortie(c.Base_Stock, p.CodArt, p.IMP1, p.IMP2).value_or(cout);
    // Reserved on the free quantity the exit leaves, as ST_res0 would read it once written.
    bool reserve = false;
    const auto joinsReservation = [&] {
        if (!reservation)
            return;
        const db::Value reserveLu = art.field(QStringLiteral("TARTI_QTERES"));
        if (reserveLu.isNull())
            return;
        const Reservation_Calculee r = Calcule_Reservation(c, reservation->quantite, nouveauLibre, reserveLu.toDouble());
        art.setField(QStringLiteral("TARTI_QTEDISP"), r.libre);
        art.setField(QStringLiteral("TARTI_QTERES"), r.reserve);
        reserve = true;
    };

    if (parLignes) {
        // The place and lot rows the checks read are the ones written: nothing wrote them since.
        const Article_Sortie article{gereParLots(art),
                                     Qte_Nette(nouveauLibre + Nombre_Exige(art, QStringLiteral("TARTI_QTERES"))),
                                     art.field(QStringLiteral("TARTI_Site")).toString(),
                                     art.field(QStringLiteral("TARTI_Allee")).toString(),
                                     art.field(QStringLiteral("TARTI_Poste")).toString(),
                                     std::move(verifiees)};
        static const Tab_Lots aucune; // for an exit that lists no lines
        if (!ST_OUT0_MvtLots(c, prix, lignes ? *lignes : aucune, article, p)) {
            art.cancelUpdate();
            throw Refus_Stock(QString());
        }
        joinsReservation();
        art.update();
    } else {
        // Lot, second site and store stay at the table's defaults.
        Ecrit_Mouvement(p.Rs_Mvts, {p.CodArt, QStringLiteral("S"), p.Qte, prix, p.DateMvt, p.IMP1, p.IMP2, 0, p.Nature,
                                    p.Site, Code_Site_Mag(p.Allee, p.Poste), std::nullopt, std::nullopt});
        try {
            joinsReservation();
            art.update();
        } catch (const db::Error &e) {
            // A refusal by a rule lets the caller's unit go on without the exit; any other
            // error ends the unit, which takes the movement back with the rest.
            if (dansAutre && !point && e.number() <= db::err::General)
                Reprend_Mouvement(p.Rs_Mvts);
            throw;
        }
    }
    if (p.Inventaire) {
        art.seek(QStringLiteral("="), {p.CodArt});
        art.edit();
        art.setField(QStringLiteral("TARTI_DatDernInv"), p.DateMvt);
        art.update();
    }
    if (point)
        point->commit();
    p.PU = prix;
    p.QteDisp = nouveauLibre;
    if (reservation)
        reservation->faite = reserve;
}

// The lines Init_Liste_Lots would list for the exit on the article row of p, when it lists
// places: the article's place rows at the exit's site; nothing when it has none.
std::optional<qsizetype> lignesDePlaces(const Contexte &c, const Bloc_Stock &p)
{
    if (!c.Parametres.Multi_Site && !c.Parametres.Multi_Empl)
        return std::nullopt;
    const QList<Ligne_Emplacement> places = Emplacements_Article(c.Base_Stock, p.CodArt, true);
    if (places.isEmpty())
        return std::nullopt;
    return std::count_if(places.cbegin(), places.cend(), [&](const Ligne_Emplacement &l) {
        return p.Site.isEmpty() || db::Database::compareText(p.Site, l.Site) == 0;
    });
}

// All the lines it would list, without reading their origins.
qsizetype lignesListees(const Contexte &c, Bloc_Stock &p)
{
    if (const std::optional<qsizetype> n = lignesDePlaces(c, p))
        return *n;
    qsizetype n = 0;
    if (c.Parametres.Par_GestLots && gereParLots(p.Rs_Articles)) {
        db::TableCursor &lots = p.Rs_Lots;
        Exige_Curseur(lots);
        for (lots.seek(QStringLiteral(">="), {p.CodArt});
             !lots.noMatch() && !lots.eof()
             && db::Database::compareText(lots.field(QStringLiteral("TARTIS_CODART")).toString(), p.CodArt) == 0;
             lots.moveNext())
            ++n;
    }
    return std::max<qsizetype>(n, 1);
}

// The exit, its issue lines given (settled before the caller's unit) or listed here.
bool sortie(const Contexte &c, Bloc_Stock &p, const Tab_Lots *choisies, Reservation_Jointe *reservation = nullptr)
{
    // Inside a caller's unit of work no box may wait for the user: a refusal is thrown to
    // the caller with the warning, as a stock call's failure is there.
    const bool dansUnite = db::Transaction::heldOnSharedBase();
    // The controls' reading of the article then holds until the writes.
    const bool stockTenu = c.Base_Stock.inTransaction();
    QString avertissement;
    const auto refuse = [&](const QString &texte) {
        QStringList textes;
        for (const QString &t : {avertissement, texte})
            if (!t.isEmpty())
                textes << t;
        if (dansUnite && !texte.isEmpty())
            throw Echec_Stock(db::err::General, textes.join(QStringLiteral("\r\n")));
        if (!dansUnite)
            for (const QString &t : textes)
                ui::msg(t);
        return false;
    };
    if (const std::optional<QString> refus = Refus_Saisie(p))
        return refuse(*refus);
    // The lines the exit takes: the caller's, or listed here.
    const Tab_Lots *lignes = nullptr;
    std::optional<Tab_Lots> listees;
    std::optional<qint16> lotLu;
    try {
        std::optional<QString> refus;
        {
            // The controls read under one lock of the stock, not one per statement; it is
            // let go before anything is shown.
            const db::ReadTransaction lecture(c.Base_Stock);
            refus = controlesSortie(c, p, avertissement, p.Qte > 0 ? choisies : nullptr, &lotLu);
        }
        if (refus)
            return refuse(*refus);
        if (p.Qte == 0)
            return true;
        if (!dansUnite && !avertissement.isEmpty()) {
            ui::msg(avertissement); // before the lot choice, as the exit goes on
            avertissement.clear();
        }
        if (p.Qte > 0 && sortieParLignes(c, p.Rs_Articles)) {
            if (choisies)
                lignes = choisies;
            else if ((listees = Lignes_Sortie(c, p)))
                lignes = &*listees;
            if (!lignes) {
                // A lot list that failed has told why among the unit's notices.
                const QStringList avis = dansUnite ? Avis_Unite() : QStringList();
                if (!avis.isEmpty())
                    throw Echec_Stock(db::err::General, avis.join(QStringLiteral("\r\n")));
                return false;
            }
        }
    } catch (const Echec_Stock &) {
        throw;
    } catch (const db::Error &e) {
        return refuse(messageSortie(e));
    }
    return Appel_Stock(c, Essais_Sortie, messageSortie, [&] {
        if (!avertissement.isEmpty())
            Avis_Stock(avertissement);
        // Issue lines listed here ran other stock procedures on the stock's cursors, and a
        // try after a conflict starts afresh: the article is read again then. Lines given
        // by the caller ran nothing since the controls read it.
        ecritSortie(c, p, lignes, stockTenu && !listees && Essai_Stock() == 1 && surLArticle(p), Appel_Sans_Point(),
                    reservation, lotLu);
    }, Ecritures::Par_Le_Travail);
}

} // namespace

bool ST_OUTO(const Contexte &c, Bloc_Stock &p)
{
    return sortie(c, p, nullptr);
}

bool ST_OUTO_Lignes(const Contexte &c, const Tab_Lots &lignes, Bloc_Stock &p)
{
    return sortie(c, p, &lignes);
}

bool ST_OUTO_Reserve(const Contexte &c, Bloc_Stock &p, const Tab_Lots *lignes, Reservation_Jointe &reservation)
{
    reservation.faite = false;
    return sortie(c, p, lignes, &reservation);
}

bool Sortie_Sans_Question(const Contexte &c, Bloc_Stock &p, bool apresEntrees)
{
    if (p.Qte <= 0 || Refus_Saisie(p))
        return true;
    QString avertissement;
    const std::optional<QString> refus = controlesSortie(c, p, avertissement);
    db::TableCursor &art = p.Rs_Articles;
    // A refusal asks nothing, but the entries may lift it (a stock that may not go negative).
    if (art.noMatch() || (refus && !apresEntrees) || !sortieParLignes(c, art))
        return true;
    if (!apresEntrees)
        return lignesListees(c, p) <= 1;
    // Only an exit that lists no place row at its site now lists the entries' row alone.
    const std::optional<qsizetype> n = lignesDePlaces(c, p);
    return n && *n == 0;
}

std::optional<qint64> Ligne_Entree(const Contexte &c, Bloc_Stock &p, Lectures_Stock *lectures)
{
    // A narrow read: the article's whole row is not needed, nor is its cursor moved.
    std::optional<Place_Article> article;
    if (!lectures || !lectures->actives())
        article = Cherche_Place_Article(c.Base_Stock, p.CodArt);
    else if (const auto lu = lectures->placesArticles.constFind(p.CodArt); lu != lectures->placesArticles.cend())
        article = *lu;
    else
        article = lectures->placesArticles[p.CodArt] = Cherche_Place_Article(c.Base_Stock, p.CodArt);
    if (!article)
        return std::nullopt;
    const bool parLots = c.Parametres.Par_GestLots && article->gestLots;
    if (!c.Parametres.Multi_Empl && !c.Parametres.Multi_Site && !parLots)
        return 0;
    if (parLots)
        return std::nullopt; // a lot of its own
    return Ligne_Entree_Simple(c, p, {0, article->site, article->allee, article->poste});
}

std::optional<Article_Etroit> Lit_Article_Etroit(const db::Database &stock, const QString &codArt,
                                                 Lectures_Stock *lectures)
{
    if (lectures && lectures->actives()) {
        const auto lu = lectures->articles.constFind(codArt);
        if (lu != lectures->articles.cend())
            return *lu;
        return lectures->articles[codArt] = Lit_Article_Etroit(stock, codArt);
    }
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_QTEDISP, TARTI_QTERES, TARTI_stkneg, TARTI_GESTLOTS, "
                                             "TARTI_DestockManu, TARTI_Allee, TARTI_Poste FROM TARTI WHERE TARTI_CODART = ?"),
                              {codArt});
    if (!q.next())
        return std::nullopt;
    return Article_Etroit{q.value(0), q.value(1), q.value(2), q.value(3).toBool(), q.value(4).toBool(),
                          q.value(5).toString(), q.value(6).toString()};
}

Lignes_Choisies Choisit_Lignes_Sortie(const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises)
{
    Lignes_Choisies r;
    Choisit_Lignes_Sortie_Dans(r, c, p, prises, nullptr);
    return r;
}

void Choisit_Lignes_Sortie_Dans(Lignes_Choisies &r, const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises,
                                const std::optional<Article_Etroit> *lu, Lectures_Stock *lectures)
{
    try {
        if (p.Qte <= 0 || Refus_Saisie(p))
            return;
        // Read before the unit, which checks again: the fields needed, not the whole row.
        const std::optional<Article_Etroit> art = lu ? *lu : Lit_Article_Etroit(c.Base_Stock, p.CodArt, lectures);
        QString avertissement;
        if (!art || controlesArticle(c, p, *art, avertissement, nullptr, nullptr, lectures) || !sortieParLignes(c, *art))
            return;
        r.requises = true;
        const Article_Liste article{art->gestLots, art->allee, art->poste, art->libre, art->reserve};
        Lignes_Sortie_Dans(r.lignes, c, p, prises, &r.annulee, &article, lectures);
    } catch (const db::Error &e) {
        ui::msg(messageSortie(e));
        if (lectures) // another station may write while the message waits
            lectures->Apres_Question(c.Base_Stock);
        r.requises = true;
        r.lignes.reset();
        r.annulee = false;
    }
}


} // namespace stock
