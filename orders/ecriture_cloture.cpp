#include "orders/ecriture_cloture.h"

#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/entree.h"
#include "techdata/heures.h"

#include <algorithm>
#include <utility>

namespace orders {

namespace {

// The product's entries. The caller read the product's place with its cost; one cursor on
// the articles is placed on it once, unless the caller left it there (`produitLu`): every
// entry's record shares that position. Read inside the unit, the row is taken as it stands
// by the first entry, which writes it.
void Entre_Produits(const stock::Contexte &stock, const Ecritures_Cloture &e)
{
    if (e.entrees.isEmpty())
        return;
    const stock::Bloc_Stock modele(stock);
    db::TableCursor articles = modele.Rs_Articles;
    stock::Bloc_Stock lu = modele;
    lu.CodArt = e.codArt;
    lu.ArticleLu = e.produitLu;
    if (!stock::Article_Lu_Par_L_Appelant(lu))
        articles.seek(QStringLiteral("="), {e.codArt});
    if (articles.noMatch())
        throw db::Error(db::err::RecordChanged, shell::TRAD("Erreur interne : l'article ") + e.codArt
                                                    + shell::TRAD(" n'existe plus !"));
    bool premiere = true;
    for (const Entree_Produit &entree : e.entrees) {
        stock::Bloc_Stock p = modele;
        p.ArticleLu = std::exchange(premiere, false);
        p.CodArt = e.codArt;
        p.Site = stock.Parametres.Multi_Site ? e.ordre.site : QStringLiteral("");
        p.Allee = e.allee;
        p.Poste = e.poste;
        p.DateMvt = e.dateEntree;
        p.IMP1 = e.ordre.numOF;
        p.IMP2 = entree.imp2;
        p.Nature = QStringLiteral("");
        p.PU = num::Fixed4::fromDouble(e.pu);
        p.Qte = entree.qte;
        // Inside the unit a refusal throws with its messages; false is not expected here.
        // Any failure gives up the whole unit: the entry needs no save point of its own.
        if (!stock::ST_IN_Sans_Point(stock, p))
            throw stock::Echec_Stock(db::err::General, shell::TRAD("L'entrée en stock de ") + e.codArt
                                                           + shell::TRAD(" a été refusée."));
    }
}

// Nothing written: the notices of the bookings undone go with the rest.
Cloture_Ecrite Non_Ecrite(const Ecritures_Cloture &e, const QString &raison)
{
    stock::Avis_Unite();
    return {false, {}, {Cloture_Non_Faite(e.ordre.numOF, raison)}};
}

// Whether the stored lots read again are those read before (both in the order written).
bool Memes_Lots(const QList<Lot_Fini> &lus, const QList<Lot_Fini> &stockes)
{
    return std::equal(lus.cbegin(), lus.cend(), stockes.cbegin(), stockes.cend(),
                      [](const Lot_Fini &a, const Lot_Fini &b) {
                          return a.id == b.id && a.qte == b.qte && a.numLot.trimmed() == b.numLot.trimmed();
                      });
}

// The message of what another station changed among the lines and lots the closing was
// decided from, read again inside its unit; empty when nothing was.
QString Change_Depuis_Lecture(const db::Database &plan, const Ecritures_Cloture &e)
{
    // The lines and lots read before put in the order they were written, as they are read
    // here: the window's grid shows its lines in the order of its own query.
    const auto parId = [](const auto &a, const auto &b) { return a.id < b.id; };
    QList<Ligne_Matiere> stockees;
    for (const Ligne_Matiere &l : e.lignes)
        if (l.id != 0)
            stockees << l;
    std::sort(stockees.begin(), stockees.end(), parId);
    QList<Lot_Fini> lotsLus = e.lotsLus;
    std::sort(lotsLus.begin(), lotsLus.end(), parId);
    if (const QString codArt = Composant_Change(stockees, Lignes_Matiere_OF(plan, e.ordre.numOF)); !codArt.isEmpty())
        return Ligne_Changee(e.ordre.numOF, codArt);
    if (!Memes_Lots(lotsLus, Lots_Finis_OF(plan, e.ordre.numOF)))
        return Cloture_Non_Faite(e.ordre.numOF, shell::TRAD("Les lots fabriqués de l'OF ont été modifiés par un "
                                                            "autre poste depuis leur lecture."));
    return {};
}

} // namespace

QString Composant_Change(const QList<Ligne_Matiere> &choisies, const QList<Ligne_Matiere> &lues)
{
    // A line removed is named as read before, a line added as read now.
    const QList<Ligne_Matiere> &nommees = lues.size() < choisies.size() ? choisies : lues;
    for (qsizetype i = 0; i < nommees.size(); ++i)
        if (i >= choisies.size() || i >= lues.size() || choisies.at(i).id != lues.at(i).id
            || choisies.at(i).lu != lues.at(i).lu)
            return nommees.at(i).codArt;
    return {};
}

QString Ligne_Changee(const QString &numOF, const QString &codArt)
{
    return Cloture_Non_Faite(numOF, shell::TRAD("La ligne du composant ") + codArt
                                        + shell::TRAD(" a été modifiée par un autre poste depuis sa lecture."));
}

QString Cloture_Non_Faite(const QString &numOF, const QString &raison)
{
    return raison + QStringLiteral("\r\n") + shell::TRAD("La clôture de l'OF n° ") + numOF
           + shell::TRAD(" n'a pas été faite : rien n'a été enregistré.");
}

QString Choix_Lots_Abandonne(const QString &numOF, const QString &codArt)
{
    return Cloture_Non_Faite(numOF, shell::TRAD("Le choix des lots de l'article ") + codArt
                                        + shell::TRAD(" a été abandonné."));
}

Cloture_Ecrite Ecrit_Cloture(const Bases_OF &bases, const Ecritures_Cloture &e, const Choix_Lots_Lignes *choixDonnes,
                             techdata::Blancs_Lus *blancs)
{
    Cloture_Ecrite r;
    const db::Database &plan = bases.plan;
    try {
        Ordre_Affiche ordre = e.ordre;
        ordre.soldee = e.etat == u"T";
        const Choix_Lots_Lignes choix =
            choixDonnes ? *choixDonnes : Prepare_Lignes_Matiere(bases, ordre, e.lignes, nullptr, {}, true);
        if (const QString codArt = Choix_Annule(choix, e.lignes); !codArt.isEmpty()) {
            r.annulee = true;
            r.messages = {Choix_Lots_Abandonne(e.ordre.numOF, codArt)};
            return r;
        }
        QStringList messages;
        db::Transaction unite(plan);
        // Claimed first: a closing decided from an order another station has closed or
        // changed since would enter the product twice, or for a quantity no longer planned.
        Ecrit_Cloture_Ordre(plan, e.ordre.numOF, e.lu, e.qteReel, e.cloture, e.etat);
        if (e.relire)
            if (const QString change = Change_Depuis_Lecture(plan, e); !change.isEmpty()) {
                r.changee = true;
                r.messages = {change};
                return r;
            }
        Entre_Produits(bases.contexte, e);
        messages << stock::Avis_Unite();
        r.lignes = Booke_Lignes_Matiere(bases, ordre, e.lignes, choix, messages, e.lignesDansUnite);
        for (const Lot_Fini &lot : e.lots)
            Ecrit_Lot_Fini(plan, e.ordre.numOF, lot);
        if (e.clotureHeures)
            blancs ? techdata::Cloture_Heures(plan, e.ordre.numOF, *blancs) : techdata::Cloture_Heures(plan, e.ordre.numOF);
        unite.commit();
        r.faite = true;
        r.messages = messages + stock::Avis_Unite();
    } catch (const stock::Echec_Stock &err) {
        // A refusal of the stock says why in its own messages; an engine failure in French.
        r = Non_Ecrite(e, stock::Refus_Regle(err) ? err.description() : err.userMessage());
    } catch (const db::Error &err) {
        // A change by another station says in French what changed and where.
        r = Non_Ecrite(e, err.number() == db::err::RecordChanged ? err.description() : err.userMessage());
    }
    return r;
}

} // namespace orders
