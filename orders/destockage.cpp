/*
 * Works out what to issue on each component line, then books the quantities handed back. Both
 * halves pair quantities with lines by index, so the two lists must keep the same order. The
 * booking runs on a copy of the lines carrying their new totals, and what it reports as issued is
 * compared with what was asked: that comparison decides between marking the order and listing the
 * shortfalls.
 */
#include "orders/destockage.h"

#include "orders/ordre.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/appel_stock.h"
#include "stock/article.h"

#include <algorithm>

namespace orders {

namespace {

using shell::TRAD;

const QString Entete_Destocker = QStringLiteral("(Déstocker): ");

// The lines whose issue was not booked as asked, one per line of the message.
QStringList Lignes_Non_Destockees(const QList<Ligne_Enregistree> &lignes)
{
    QStringList textes;
    for (const Ligne_Enregistree &l : lignes) {
        // A line asked for 5 and issued 3 is listed as 3 out of 5. A line that was not saved is
        // listed too, with 0 issued, even when nothing was asked of it.
        if (l.etat == Etat_Ligne::Enregistree && l.sortieFaite == l.sortieDemandee)
            continue;
        const QString ligne = l.ligne.poste.isEmpty() ? l.ligne.codArt : l.ligne.codArt + TRAD(" (poste ") + l.ligne.poste + u')';
        textes << ligne + TRAD(" : déstocké ") + shell::Texte_Nombre(l.etat == Etat_Ligne::Enregistree ? l.sortieFaite : 0)
                      + TRAD(" sur ") + shell::Texte_Nombre(l.sortieDemandee);
    }
    return textes;
}

} // namespace

QList<Proposition_Destockage> Propose_Destockage(const db::Database &stock, const QList<Ligne_Matiere> &lignes)
{
    QList<Proposition_Destockage> propositions;
    for (const Ligne_Matiere &l : lignes) {
        const std::optional<stock::Stock_Article> article = stock::Cherche_Stock_Article(stock, l.codArt);
        if (!article)
            ui::msg(TRAD("Le composant ") + l.codArt + TRAD(" n'existe plus !"));
        // A missing article still gets its entry, since skipping it would shift the quantities of
        // the lines after it.
        if (!article || article->destockManu)
            propositions.append({0.0, true});
        else
            propositions.append({l.qte - l.qteOut, false});
    }
    return propositions;
}

Destockage Effectue_Destockage(const Bases_OF &bases, const Ordre_Affiche &ordre, const QList<Ligne_Matiere> &lignes,
                               const QList<double> &aDestocker)
{
    Destockage d;
    if (ui::prompts().message(TRAD("Confirmer la sortie des composants."), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return d;
    QList<Ligne_Matiere> nouvelles = lignes;
    for (int i = 0; i < nouvelles.size(); ++i) {
        Ligne_Matiere &l = nouvelles[i];
        // A list shorter than the lines gives 0 here, which leaves the line's consumed and issued
        // quantities alone.
        const double b = aDestocker.value(i);
        if (b != 0) {
            l.qteCons += b;
            l.qteOut += b;
        }
        // Recomputed even when nothing is issued now. Needed 10, issued 4 and 3 more leaves 3
        // reserved; 8 more makes 12 issued, and the reserve stops at 0.
        if (!bases.parametres.Par_ReservManu)
            l.qteRes = std::max(l.qte - l.qteOut, 0.0);
    }
    // Each line starts as failed, so the early return below and the catch report them that way;
    // the real outcomes replace them only after the commit.
    for (Ligne_Matiere &l : nouvelles) {
        l.numOF = ordre.numOF;
        d.lignes.append({l, Etat_Ligne::Echec});
    }
    if (!bases.Ouvre_Stock()) {
        d.issue = Issue_Destockage::Echec; // its message said why
        return d;
    }
    // The lines and the mark are one unit: a mark that fails leaves no line booked.
    QStringList messages;
    try {
        const Choix_Lots_Lignes choix = Prepare_Lignes_Matiere(bases, ordre, nouvelles);
        db::Transaction unite(bases.plan);
        const QList<Ligne_Enregistree> faites = Booke_Lignes_Matiere(bases, ordre, nouvelles, choix, messages);
        const QStringList manque = Lignes_Non_Destockees(faites);
        if (manque.isEmpty())
            Marque_Pre_Destockage(bases.plan, ordre.numOF);
        // Committed even with shortfalls: the saved lines stand and only the mark is withheld.
        unite.commit();
        d.lignes = faites;
        if (manque.isEmpty()) {
            d.issue = Issue_Destockage::Faite;
        } else {
            messages << TRAD("Composants non déstockés ou déstockés en partie, le pré déstockage n'est pas marqué "
                             "effectué :")
                            + QStringLiteral("\r\n") + manque.join(QStringLiteral("\r\n"));
            d.issue = Issue_Destockage::Incomplete;
        }
    } catch (const db::Error &err) {
        stock::Avis_Unite(); // notices of bookings undone with the rest
        // Replaces the messages gathered so far, which speak of bookings that no longer exist.
        messages = {Entete_Destocker + err.userMessage()};
        d.issue = Issue_Destockage::Echec;
    }
    for (const QString &texte : messages)
        ui::msg(texte);
    return d;
}

} // namespace orders
