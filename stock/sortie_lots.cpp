#include "stock/sortie_lots.h"

#include "platform/runerror.h"
#include "platform/unitgroup.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/choix_lots.h"
#include "stock/emplacement.h"
#include "stock/liste_lots.h"
#include "stock/lots.h"
#include "stock/mouvement.h"
#include "stock/mouvement_sortie.h"
#include "stock/quantites.h"
#include "stock/sortie_places.h"

#include <algorithm>
#include <limits>

namespace stock {

using num::Fixed4;

namespace {

bool lotsDeLaSortie(const Contexte &c, const Article_Sortie &article)
{
    return c.Parametres.Par_GestLots && article.gestLots;
}

bool placesDeLaSortie(const Contexte &c)
{
    return c.Parametres.Multi_Site || c.Parametres.Multi_Empl;
}


// The article's highest lot, whatever its number; 0 when it has none.
qint16 plusHautLot(db::TableCursor &lots, const QString &codArt)
{
    qint16 plusHaut = 0;
    for (lots.seek(QStringLiteral(">="), {codArt});
         !lots.noMatch() && !lots.eof()
         && db::Database::compareText(lots.field(QStringLiteral("TARTIS_CODART")).toString(), codArt) == 0;
         lots.moveNext())
        plusHaut = std::max(plusHaut, Numero_Lot(lots.field(QStringLiteral("TARTIS_LOT"))));
    return plusHaut;
}

Mouvement mouvementSortie(const Bloc_Stock &p, double qte, Fixed4 pu, qint16 lot, const QString &site, const QString &allee,
                          const QString &poste)
{
    return {p.CodArt, QStringLiteral("S"), qte,      pu,       p.DateMvt, p.IMP1, p.IMP2, lot, p.Nature,
            site,     Code_Site_Mag(allee, poste), QString(), QString()};
}

// ---- issue

void sortieDesLignes(const Contexte &c, Fixed4 prix, const Tab_Lots &lignes, const Article_Sortie &article, Bloc_Stock &p)
{
    Places_Sortie places(c, p, article);
    // The lot row the checks left current is read already, until the lots cursor moves
    // (-1: none, as no line's lot is -1).
    qint16 courant = article.verifiees.lotCourant.value_or(-1);
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i) {
        const double q = lignes.Lot_Qte[i];
        if (q == 0)
            continue;
        qint16 lot = lignes.Lot_Etat[i];
        Ecrit_Mouvement(p.Rs_Mvts, mouvementSortie(p, q, prix, lot, lignes.Lot_Site[i], lignes.Lot_Allee[i], lignes.Lot_Poste[i]));
        if (lotsDeLaSortie(c, article)) {
            db::TableCursor &lots = p.Rs_Lots;
            const std::optional<double> stockLot =
                courant == lot ? Nombre_Exige(lots, QStringLiteral("TARTIS_QTE")) : Qte_Lot(lots, p.CodArt, lot);
            courant = -1;
            if (stockLot) {
                Ecrit_Qte_Lot(lots, Arrondi_Montant(*stockLot - q, c.Parametres.Par_NbrDec));
            } else {
                // A lot listed without lot row (a place's): a new one holds what was taken, and the places follow it.
                lot = Lot_Suivant(plusHautLot(lots, p.CodArt));
                Ajoute_Lot(lots, p.CodArt, lot, -q);
            }
        }
        if (placesDeLaSortie(c))
            places.sortie({lignes.Lot_Site[i], lignes.Lot_Allee[i], lignes.Lot_Poste[i]}, lot, q);
    }
    // Every empty lot of the article goes but its last one, whichever exit emptied it.
    if (c.Parametres.Par_GestLots)
        DELETE_LOT0(c, p.CodArt);
}

// ---- return

// The earlier exits of one lot, with the latest one's price and place.
struct Groupe_Retour {
    Sortie_Anterieure premiere;
    double somme = 0;
};

QList<Groupe_Retour> groupesRetour(const QList<Sortie_Anterieure> &sorties)
{
    QList<Groupe_Retour> groupes;
    for (const Sortie_Anterieure &s : sorties) {
        if (groupes.isEmpty() || groupes.last().premiere.lot != s.lot)
            groupes.append({s, 0});
        groupes.last().somme = Qte_Nette(groupes.last().somme + s.qte);
    }
    return groupes;
}

bool retourDesGroupes(const Contexte &c, const QList<Groupe_Retour> &groupes, double reste, const Article_Sortie &article, Bloc_Stock &p)
{
    // Every group the return reaches is checked before anything is written.
    QList<std::pair<const Groupe_Retour *, double>> parts;
    for (const Groupe_Retour &g : groupes) {
        if (reste == 0)
            break;
        if (g.somme < 0)
            return false;
        if (g.somme == 0)
            continue;
        const double t = std::min(g.somme, reste);
        reste = Qte_Nette(reste - t);
        parts.append({&g, t});
    }
    Places_Sortie places(c, p, article);
    for (const auto &[g, t] : parts) {
        const Sortie_Anterieure &s = g->premiere;
        Place place{s.site, {}, {}};
        Decode_Site_Mag(s.mag, place.allee, place.poste);
        Ecrit_Mouvement(p.Rs_Mvts, mouvementSortie(p, -t, s.pu, s.lot, place.site, place.allee, place.poste));
        if (c.Parametres.Par_GestLots) {
            db::TableCursor &lots = p.Rs_Lots;
            if (const std::optional<double> stockLot = Qte_Lot(lots, p.CodArt, s.lot))
                Ecrit_Qte_Lot(lots, Qte_Nette(*stockLot + t));
            else
                Ajoute_Lot(lots, p.CodArt, s.lot, t);
        }
        if (placesDeLaSortie(c))
            places.retour(t, s.lot, place);
    }
    return true;
}

void retourAuDela(const Contexte &c, double r, const Article_Sortie &article, Bloc_Stock &p)
{
    qint16 lot = 0;
    if (lotsDeLaSortie(c, article)) {
        const qint16 dernier = Dernier_Lot(p.CodArt, p.Rs_Lots);
        if (dernier == -1)
            throw Refus_Stock(QString()); // said by Dernier_Lot; a lot 0 would be made up
        lot = Lot_Suivant(dernier);
        Ajoute_Lot(p.Rs_Lots, p.CodArt, lot, r);
    }
    Place place{p.Site, {}, {}};
    if (placesDeLaSortie(c))
        place = Places_Sortie(c, p, article).retour(r, lot, std::nullopt);
    Ecrit_Mouvement(p.Rs_Mvts, mouvementSortie(p, -r, p.PU, lot, p.Site, place.allee, place.poste));
}

bool retour(const Contexte &c, const Article_Sortie &article, Bloc_Stock &p)
{
    const double r = Qte_Nette(-p.Qte);
    const QList<Sortie_Anterieure> sorties = Sorties_Reference(c.Base_Stock, p.CodArt, p.IMP1);
    double emis = 0;
    for (const Sortie_Anterieure &s : sorties)
        emis = Qte_Nette(emis + s.qte);
    if (emis >= r)
        return retourDesGroupes(c, groupesRetour(sorties), r, article, p);
    retourAuDela(c, r, article, p);
    return true;
}

// The line as the refusal names it: its lot, else its place.
QString Ligne_Nommee(const Tab_Lots &lignes, int i)
{
    if (lignes.Lot_Etat[i] != 0)
        return shell::TRAD("Le lot ") + QString::number(lignes.Lot_Etat[i]);
    return shell::TRAD("L'emplacement ")
         + QStringList{lignes.Lot_Site[i], lignes.Lot_Allee[i], lignes.Lot_Poste[i]}.join(u' ').simplified();
}

} // namespace

Lignes_Verifiees Verifie_Lignes(const Contexte &c, const Tab_Lots &lignes, Bloc_Stock &p, std::optional<qint16> lotLu)
{
    Lignes_Verifiees lues;
    std::optional<QList<Ligne_Emplacement>> &places = lues.places;
    // The lot the cursor stands on, until it moves (-1: none, as no line's lot is -1).
    qint16 courant = lotLu.value_or(-1);
    for (int i = 1; i <= Lots_Max_Lignes && lignes.Lot_Etat[i] != -1; ++i) {
        const Lecture_Ligne &lu = lignes.Lot_Lu[i];
        if (lignes.Lot_Qte[i] == 0)
            continue; // nothing is taken from it
        bool intacte = true;
        if (lu.lot) {
            const std::optional<double> stockLot = courant == lignes.Lot_Etat[i]
                                                       ? Nombre_Exige(p.Rs_Lots, QStringLiteral("TARTIS_QTE"))
                                                       : Qte_Lot(p.Rs_Lots, p.CodArt, lignes.Lot_Etat[i]);
            courant = -1; // the cursor moves from here on
            intacte = stockLot && Qte_Nette(*stockLot) == Qte_Nette(*lu.lot);
            lues.lotCourant = lignes.Lot_Etat[i];
        }
        if (intacte && lu.place != 0) {
            if (!places)
                places = Emplacements_Article(c.Base_Stock, p.CodArt, false);
            const auto place = std::find_if(places->cbegin(), places->cend(),
                                            [&](const Ligne_Emplacement &e) { return e.id == lu.place; });
            intacte = place != places->cend() && Qte_Nette(place->Qte) == Qte_Nette(lu.qtePlace);
        }
        if (!intacte)
            throw Refus_Stock(Ligne_Nommee(lignes, i) + shell::TRAD(" de l'article ") + p.CodArt
                                  + shell::TRAD(" a été modifié par un autre poste depuis le choix des lots : la sortie "
                                                "n'a pas été faite, rien n'a été enregistré."),
                              db::err::RecordChanged);
    }
    return lues;
}

std::optional<Tab_Lots> Lignes_Sortie(const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises, bool *annulee)
{
    std::optional<Tab_Lots> liste(std::in_place);
    Lignes_Sortie_Dans(liste, c, p, prises, annulee);
    return liste;
}

void Lignes_Sortie_Dans(std::optional<Tab_Lots> &liste, const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises,
                        bool *annulee, const Article_Liste *article, Lectures_Stock *lectures)
{
    // The places are read again inside the transaction: no cursor is kept from here. The
    // lots' origins are read only for the choice, the one place they are shown.
    Tab_Lots &l = liste ? *liste : liste.emplace();
    const std::optional<int> n = Liste_Sans_Origines(c, l, p, article, lectures);
    // Another station may write while a message or the choice waits for the user: the rows
    // read before are kept only when it did not.
    const auto apresQuestion = [&] {
        if (lectures)
            lectures->Apres_Question(c.Base_Stock);
    };
    if (!n) {
        apresQuestion();
        liste.reset();
        return;
    }
    if (prises)
        prises->retire(p.CodArt, l);
    if (*n == 0) {
        l.Lot_Etat[1] = 0;
        l.Lot_Qte[1] = p.Qte;
        l.Lot_Site[1] = p.Site;
        l.Lot_Allee[1].clear();
        l.Lot_Poste[1].clear();
        l.Lot_IMP1[1] = p.IMP1;
        l.Lot_IMP2[1] = p.IMP2;
        l.Lot_Date[1] = p.DateMvt;
        l.Lot_Lu[1] = {};
        l.Lot_Etat[2] = -1;
    } else if (*n == 1) {
        l.Lot_Qte[1] = p.Qte;
        l.Lot_Etat[2] = -1;
    } else {
        const auto litOrigines = [&] {
            const bool gestLots =
                article ? article->gestLots : p.Rs_Articles.field(QStringLiteral("TARTI_GESTLOTS")).toBool();
            return Origines_Lots(c, l, p, gestLots, lectures);
        };
        // The lots' origins are read under the listing's lock, before the choice lets it go,
        // not under a lock of their own after it; under a write transaction, only once the
        // choice may be asked (a unit refuses it, a group between units commits first).
        std::optional<bool> origines;
        if (!db::Transaction::heldOnSharedBase())
            origines = litOrigines();
        // No window may wait while a caller's unit of work holds the stock for writing; a
        // group of units between two of them commits first.
        db::UnitGroup::beforeQuestion();
        if (db::Transaction::heldOnSharedBase())
            throw Echec_Stock(db::err::General, shell::TRAD("Le choix des lots de l'article ") + p.CodArt
                                                    + shell::TRAD(" ne peut se faire pendant un enregistrement : la sortie n'est pas faite."));
        if (!(origines ? *origines : litOrigines())) {
            apresQuestion();
            liste.reset();
            return;
        }
        Choix_Lots(l, {p.CodArt, p.Qte, p.Site, p.IMP1, c.Parametres});
        apresQuestion();
    }
    Fixed4 total;
    for (int i = 1; i <= Lots_Max_Lignes && l.Lot_Etat[i] != -1; ++i)
        total += Fixed4::fromDouble(l.Lot_Qte[i]);
    if (total == Fixed4()) {
        // A confirmed choice adds up to the issue, never to 0: the user cancelled it.
        if (annulee && *n > 1)
            *annulee = true;
        liste.reset();
    }
}

bool ST_OUT0_MvtLots(const Contexte &c, Fixed4 prix, const Tab_Lots &lignes, const Article_Sortie &article, Bloc_Stock &p)
{
    try {
        if (p.Qte > 0) {
            sortieDesLignes(c, prix, lignes, article, p);
            return true;
        }
        return retour(c, article, p);
    } catch (const db::Error &e) {
        if (e.isConflict())
            throw; // the whole exit runs again
        throw Refus_Stock(QStringLiteral("Procedure ST_OUT0_MvtLots : err. ") + QString::number(e.number())
                              + QStringLiteral("     ") + e.userMessage(),
                          e.number());
    }
}

} // namespace stock
