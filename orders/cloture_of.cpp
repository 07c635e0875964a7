#include "orders/cloture_of.h"

#include "orders/ordre.h"
#include "orders/prix_revient_of.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/mouvement.h"
#include "stock/quantites.h"

#include <algorithm>
#include <cmath>

namespace orders {

using shell::TRAD;

namespace {

Resultat_Cloture Refuse_Cloture(const QString &message, Champ_Cloture champ = Champ_Cloture::Aucun)
{
    ui::msg(message);
    return {Issue_Cloture::Refusee, champ, {}, {}};
}

// The window's numbers are its fields' texts: the stored values to 15 significant digits.
bool Comme_Affiche(const Ordre_Lu &stocke, const Ordre_Lu &affiche)
{
    const auto egaux = [](double a, double b) {
        return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
    };
    return stocke.etat == affiche.etat && egaux(stocke.qte, affiche.qte) && egaux(stocke.qteReel, affiche.qteReel);
}

// The component lines as the closing leaves them: the noted quantity consumed and, unless
// issues are made by hand, issued; unless reservations are, the rest reserved (none on a
// total closing or for a component not to consume).
QList<Ligne_Matiere> Lignes_Closes(const Saisie_Cloture &s, bool totale, const shell::EtatParametres &par)
{
    QList<Ligne_Matiere> lignes = s.lignes;
    for (int i = 0; i < lignes.size(); ++i) {
        Ligne_Matiere &l = lignes[i];
        double e = s.releves.value(i);
        if (!par.Par_SortieManu) {
            // A take-back returns at most what the line issued.
            e = std::max(e, std::min({0.0, l.qte, l.qteOut}) - l.qteOut);
            l.qteOut += e;
        }
        l.qteCons += e;
        if (!par.Par_ReservManu)
            l.qteRes = totale || s.verrouillees.value(i) ? 0 : std::max(l.qte - l.qteOut, 0.0);
    }
    return lignes;
}

} // namespace

Ordre_Lu Ordre_Lu_Fiche(const FicheOF &fiche)
{
    const auto nombre = [&](const QString &champ) {
        try {
            return shell::Val_Num(fiche.texte(champ));
        } catch (const std::exception &) {
            return 0.0; // not a number the data base held: the closing will find it changed
        }
    };
    return {fiche.texte(QStringLiteral("TOFA_EtatCloture")), nombre(QStringLiteral("TOFA_Qte")),
            nombre(QStringLiteral("TOFA_QteReel"))};
}

double Materiaux_Cloture(const db::Database &stock, const Saisie_Cloture &s, double n, bool preDestocke,
                         QStringList &avis)
{
    double m = 0;
    if (preDestocke && n != 0)
        m += stock::Valeur_Sorties_OF(stock, s.numOF) * (s.q / n);
    for (int i = 0; i < s.lignes.size(); ++i) {
        const Ligne_Matiere &l = s.lignes.at(i);
        const std::optional<stock::Cout_Article> a = stock::Cherche_Cout_Article(stock, l.codArt);
        if (!a) {
            avis << Avis_Composant_Disparu(l.codArt);
            continue;
        }
        if (preDestocke && !a->destockManu)
            continue; // valued by its exits
        m += Valeur_Composant(*a, a->destockManu ? s.theoriques.value(i) : s.releves.value(i));
    }
    return m;
}

Resultat_Cloture CMD_OKCloture(const Bases_OF &bases, const Saisie_Cloture &s)
{
    if (ui::prompts().message(TRAD("Confirmez la clôture de cet OF !"), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return {};
    if (!bases.Ouvre_Stock())
        return {Issue_Cloture::Refusee, Champ_Cloture::Aucun, {}, {}}; // its message said why
    if (const std::optional<QString> refus = Refus_Qte_Cloture(s.q, bases.contexte.Parametres.Par_NbrDec))
        return Refuse_Cloture(*refus, Champ_Cloture::Quantite);
    try {
        const std::optional<Ordre_Cloture> o = Lit_Ordre_Cloture(bases.plan, s.numOF);
        if (!o)
            return Refuse_Cloture(QStringLiteral("L'OF n° ") + s.numOF + QStringLiteral(" n'existe plus !!!"));
        // Closed or changed by another station while the panel was open: Q was typed for
        // what the window showed. Nothing written; the window shows the order anew.
        if (!Comme_Affiche(o->lu(), s.lu)) {
            ui::msg(Cloture_Non_Faite(s.numOF, OF_Change_Depuis_Lecture(s.numOF)));
            return {Issue_Cloture::Echec, Champ_Cloture::Aucun, {}, {}};
        }
        // The quantity produced as the file keeps it: back to its decimals (0.1 + 0.2 is 0.3).
        const double total = stock::Qte_Nette(o->qteReel + s.q);
        if (total < 0)
            return Refuse_Cloture(TRAD("Quantité saisie incorrecte..."), Champ_Cloture::Quantite);
        if (s.dateVide) {
            ui::prompts().beep();
            return {Issue_Cloture::Refusee, Champ_Cloture::Date, {}, {}};
        }
        if (!s.date.isValid())
            return Refuse_Cloture(TRAD("Date incorrecte..."), Champ_Cloture::Date);
        if (o->qte == 0 && s.q != 0)
            return Refuse_Cloture(TRAD("La quantité prévue de l'OF est nulle : la quantité fabriquée ne peut être clôturée."));
        if (const std::optional<QString> refus = Controle_Lots_Cloture(s.lots, o->qteReel, s.q))
            return Refuse_Cloture(*refus);

        const bool totale = total != 0 && s.type == Type_Cloture::Totale;
        Ecritures_Cloture e;
        e.ordre = {s.numOF, total != 0 ? s.date : QDate(), o->imputation, s.site};
        e.lu = o->lu();
        e.codArt = o->codArt;
        e.dateEntree = s.date;
        e.qteReel = total;
        e.cloture = total != 0 ? s.date : QDate();
        e.etat = total == 0 ? QString() : totale ? QStringLiteral("T") : QStringLiteral("P");
        e.clotureHeures = totale;
        e.lignes = Lignes_Closes(s, totale, bases.parametres);
        // Everything was decided from the lines and lots the panel read: its unit checks them
        // again.
        e.relire = true;
        for (const Lot_Fini &l : s.lots)
            if (l.id != 0)
                e.lotsLus << l;
        QList<Lot_Fini> lots = s.lots;
        if (bases.parametres.Par_StkIn && s.q != 0) {
            if (lots.isEmpty() || lots.first().numLot.trimmed().isEmpty())
                e.entrees.append({o->imputation, s.q});
            else
                for (const Entree_Lot &entree : Entrees_Lots(lots, s.q))
                    e.entrees.append({lots.at(entree.rang).numLot, entree.qte});
            // The lots of earlier closings enter nothing again: without a lot of its own, what
            // this closing produced would silently stay out of stock; without a take-back,
            // what it takes back would silently stay in.
            if (s.q > 0 && e.entrees.isEmpty())
                return Refuse_Cloture(TRAD("Aucun lot n'est saisi pour cette clôture : la quantité fabriquée "
                                           "n'entrerait pas en stock."));
            if (s.q < 0 && e.entrees.isEmpty())
                return Refuse_Cloture(TRAD("Aucune quantité à ressortir des lots n'est saisie : la quantité "
                                           "reprise resterait en stock."));
            const std::optional<stock::Cout_Article> produit = stock::Cherche_Cout_Article(bases.stock, o->codArt);
            if (!produit)
                return Refuse_Cloture(TRAD("Erreur interne : l'article ") + o->codArt + TRAD(" n'existe plus !"));
            e.pu = produit->pmp;
            e.allee = produit->allee;
            e.poste = produit->poste;
            if (bases.parametres.Par_EntreeAuPDR) {
                QStringList avis;
                const double m = Materiaux_Cloture(bases.stock, s, o->qte, o->preDestocke, avis);
                const double l = Main_Oeuvre_OF(bases.plan, s.numOF, o->cloture, s.date);
                for (const QString &texte : std::as_const(avis))
                    ui::msg(texte);
                e.pu = Cout_Unitaire(m, l, s.q, produit->pmp);
            }
        }
        // New lots are added; a negative closing lowered the lots it took back from.
        for (int i = 0; i < lots.size(); ++i) {
            const Lot_Fini &l = lots.at(i);
            const bool nouveau = l.id == 0 && !l.numLot.trimmed().isEmpty();
            const bool baisse = l.id != 0 && l.qte != s.lots.at(i).qte;
            if (nouveau || baisse)
                e.lots.append(l);
        }

        const Cloture_Ecrite c = Ecrit_Cloture(bases, e);
        if (c.annulee)
            return {};
        for (const QString &texte : c.messages)
            ui::msg(texte);
        // Lines or lots changed meanwhile: the panel stays, for the user to read them again.
        if (c.changee)
            return {Issue_Cloture::Refusee, Champ_Cloture::Aucun, {}, {}};
        if (!c.faite)
            return {Issue_Cloture::Echec, Champ_Cloture::Aucun, {}, {}};
        return {Issue_Cloture::Faite, Champ_Cloture::Aucun, e.etat, c.lignes};
    } catch (const db::Error &err) {
        ui::msg(QStringLiteral("Cmd_OkCloture : ") + err.userMessage());
        return {Issue_Cloture::Echec, Champ_Cloture::Aucun, {}, {}};
    }
}

} // namespace orders
