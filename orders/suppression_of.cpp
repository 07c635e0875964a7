#include "orders/suppression_of.h"

#include "orders/ligne_matiere.h"
#include "orders/lots_finis.h"
#include "orders/ordre.h"
#include "purchase/demande_achat.h"
#include "shell/traduction.h"
#include "stock/appel_stock.h"
#include "stock/reservation.h"
#include "stock/sortie.h"
#include "techdata/heures.h"

#include <algorithm>

namespace orders {

namespace {

using shell::TRAD;

// The order's lines in the order of the index on (order, article, position).
QList<Ligne_Matiere> Lignes_Ordonnees(const db::Database &plan, const QString &numOF)
{
    QList<Ligne_Matiere> lignes = Lignes_Matiere_OF(plan, numOF);
    std::stable_sort(lignes.begin(), lignes.end(), [](const Ligne_Matiere &a, const Ligne_Matiere &b) {
        if (const int c = db::Database::compareText(a.codArt, b.codArt); c != 0)
            return c < 0;
        return db::Database::compareText(a.poste, b.poste) < 0;
    });
    return lignes;
}

// How many lines have a request of the job in the purchasing data base; 0 when it is not
// configured. Read before the unit opens: the purchasing file is not part of it.
int Lignes_Avec_Demande(const db::Database *base, const QList<Ligne_Matiere> &lignes, const QString &imputation)
{
    if (!base)
        return 0;
    const db::Database &achat = *base;
    return int(std::count_if(lignes.cbegin(), lignes.cend(), [&](const Ligne_Matiere &l) {
        return purchase::Demande_Achat_Existe(achat, l.codArt, purchase::Origine_Planning, imputation);
    }));
}

// One stock call inside the unit: its notices join `avis`. A refusal by the stock's rules
// gives its messages (at least the line's own); an engine failure ends the whole unit.
std::optional<QStringList> Refus_Appel(QStringList &avis, const QString &messageLigne,
                                       const std::function<bool()> &appel)
{
    try {
        if (appel()) {
            avis << stock::Avis_Unite();
            return std::nullopt;
        }
        QStringList refus = stock::Avis_Unite();
        return refus << messageLigne;
    } catch (const stock::Echec_Stock &e) {
        if (!stock::Refus_Regle(e))
            throw;
        QStringList refus = stock::Avis_Unite();
        if (!e.description().isEmpty())
            refus << e.description();
        return refus << messageLigne;
    }
}

std::optional<QStringList> Leve_Reservation(const stock::Contexte &stock, QStringList &avis, const Ligne_Matiere &l)
{
    return Refus_Appel(avis, TRAD("La réservation de l'article ") + l.codArt + TRAD("n'a pu être levée !"), [&] {
        db::Value q(-l.qteRes);
        double libre = 0, reserve = 0;
        return stock::ST_res0(stock, l.codArt, q, libre, reserve);
    });
}

std::optional<QStringList> Reintegre(const stock::Contexte &stock, QStringList &avis, const Ordre_Affiche &o,
                                     const Ligne_Matiere &l)
{
    stock::Bloc_Stock p = stock::ST_Param(stock);
    p.CodArt = l.codArt;
    p.Site = stock.Parametres.Multi_Site ? o.site : QStringLiteral("");
    p.Allee = QStringLiteral("");
    p.Poste = QStringLiteral("");
    p.DateMvt = QDate::currentDate();
    p.IMP1 = l.poste.isEmpty() ? o.numOF : o.numOF + u'-' + l.poste;
    p.IMP2 = o.imputation;
    p.Nature = QStringLiteral("");
    p.Qte = -l.qteOut;
    const QString message =
        TRAD("La réintégration en stock de l'article ") + l.codArt + TRAD(" n'a pu être effectuée !");
    return Refus_Appel(avis, message, [&] { return stock::ST_OUTO(stock, p); });
}

// Why a closed order is not deleted; nothing when it is not closed.
std::optional<QString> Refus_OF_Cloture(const db::Database &plan, const QString &numOF)
{
    const std::optional<Ordre_Cloture> ordre = Lit_Ordre_Cloture(plan, numOF);
    if (!ordre || ordre->etat.trimmed().isEmpty())
        return std::nullopt;
    const QString etat = ordre->etat.trimmed().toUpper();
    const QString comment = etat == QLatin1String("T")   ? TRAD(" est clôturé en totalité")
                            : etat == QLatin1String("P") ? TRAD(" est clôturé en partie")
                                                         : TRAD(" est clôturé");
    return TRAD("L'OF n° ") + numOF + comment + TRAD(" : un OF déjà clôturé ne peut pas être supprimé.");
}

} // namespace

Suppression_OF Supprime_OF(const Bases_OF &bases, const Ordre_Affiche &o, bool luOuvert)
{
    Suppression_OF r;
    const QString nonSupprime = TRAD("L'OF n° ") + o.numOF + TRAD(" n'a pas été supprimé.");
    if (!bases.Ouvre_Stock()) {
        r.messages << nonSupprime; // the opening said why
        return r;
    }
    const db::Database &plan = bases.plan;
    try {
        // Closed before the caller read it: its closing is no other station's news.
        if (!luOuvert)
            if (const std::optional<QString> refus = Refus_OF_Cloture(plan, o.numOF)) {
                r.messages = {*refus, nonSupprime};
                return r;
            }
        const int demandes = Lignes_Avec_Demande(bases.achat, Lignes_Ordonnees(plan, o.numOF), o.imputation);
        QStringList avis;
        db::Transaction unite(plan);
        // The claim first: the order still there and still never closed, or nothing is done.
        Supprime_Ordre(plan, o.numOF);
        // Read again inside the unit: what another station issued or reserved on the lines
        // meanwhile is undone as well, and nothing it undid is undone twice.
        for (const Ligne_Matiere &l : Lignes_Ordonnees(plan, o.numOF)) {
            // A line with nothing reserved has nothing to release.
            std::optional<QStringList> refus;
            if (l.qte != 0 && l.qteRes != 0)
                refus = Leve_Reservation(bases.contexte, avis, l);
            if (!refus && l.qteOut != 0)
                refus = Reintegre(bases.contexte, avis, o, l);
            if (refus) {
                r.messages = *refus << nonSupprime;
                return r; // the unit rolls back
            }
        }
        Supprime_Lignes_Matiere(plan, o.numOF);
        Supprime_Lots_Finis(plan, o.numOF);
        techdata::Supprime_Heures(plan, o.numOF);
        unite.commit();
        r.supprime = true;
        r.messages = avis;
        if (demandes > 0)
            r.messages << TRAD("Attention, ") + QString::number(demandes)
                              + TRAD(" demandes d'achat existent pour cette affaire") + QStringLiteral("\r\n")
                              + TRAD("et peuvent concerner cet OF. Si oui, vous devrez les supprimer");
    } catch (const db::Error &e) {
        stock::Avis_Unite(); // notices of bookings undone with the rest
        r.messages = {QStringLiteral("Cmd_Delete : ") + e.userMessage() + QStringLiteral("\r\n") + nonSupprime};
    }
    return r;
}

} // namespace orders
