/*
 * Works out what a closing proposes: its kind, the consumption of each component and the finished
 * lots. Composants_Cloture first looks up how each component's article is issued; Init_Cloture
 * then combines those lines with the planned, produced and entered quantities, and
 * Repropose_Releves recomputes the component lines alone. Around them stand the reading of typed
 * entries and the wording of refusals.
 */
#include "orders/proposition_cloture.h"
#include "forms/date_saisie.h"

#include "orders/ordre.h"
#include "platform/prompts.h"
#include "platform/runerror.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/quantites.h"

#include <algorithm>

namespace orders {

using shell::Arrondi;
using shell::TRAD;

namespace {

// Column "Qté relevée" of a component: what this closing should consume of it.
Proposition_Ligne Releve(double n, double r, double q, const Composant_Cloture &c, short d)
{
    // The theoretical quantity covers q alone; the noted one aims at the need for q + r less what
    // was issued, so it makes up earlier differences. With n 10, r 4, q 3 and a line of 20 with 9
    // issued: 20 / 10 * 3 = 6 theoretical, 20 / 10 * 7 - 9 = 5 noted.
    Proposition_Ligne p;
    p.theorique = q != 0 && n != 0 ? Arrondi(c.qte / n * q, d) : 0;
    // Without a planned quantity there is no ratio to apply, and the division below must not be
    // reached.
    if (n == 0) {
        p.releveGarde = q == 0;
        p.verrouillee = c.manuel;
        return p;
    }
    if (c.manuel) {
        p.verrouillee = true;
    } else if (q < 0) {
        // A take-back returns at most what the line issued.
        p.releve = Arrondi(c.qte / n * q, d);
        // For a line of 10 with n 5 and q -2 the share is -4; if only 3 were issued, -3 is kept. A
        // negative line mirrors this.
        if (c.qte >= 0)
            p.releve = std::max(p.releve, -std::max(c.qteOut, 0.0));
        else
            p.releve = std::min(p.releve, -std::min(c.qteOut, 0.0));
    } else if (c.qte >= 0) {
        // Noted plus issued never falls below 0, also where the rounding would cross it.
        p.releve = Arrondi(std::max(c.qte / n * (q + r) - c.qteOut, 0.0), d);
        if (p.releve + c.qteOut < 0)
            p.releve = -c.qteOut;
    } else {
        // Same rule with the signs reversed: noted plus issued never rises above 0.
        p.releve = Arrondi(std::min(c.qte / n * (q + r) - c.qteOut, 0.0), d);
        if (p.releve + c.qteOut > 0)
            p.releve = -c.qteOut;
    }
    return p;
}

QList<Proposition_Ligne> Releves(double n, double r, double q, const QList<Composant_Cloture> &composants, short d)
{
    QList<Proposition_Ligne> lignes;
    for (const Composant_Cloture &c : composants) {
        // An empty code ends the list, so the result may be shorter than the components, but
        // positions still match.
        if (c.codArt.isEmpty())
            break;
        lignes.append(Releve(n, r, q, c, d));
    }
    return lignes;
}

} // namespace

bool Ouverture_Cloture(const QString &etat)
{
    // The question is put only for state "T"; any other state opens without a prompt.
    return etat != u"T"
        || ui::prompts().message(TRAD("Cet OF est clôturé en totalité !"), ui::Buttons::OkCancel) == ui::Answer::Ok;
}

std::optional<QDate> Date_Cloture(const QString &texte, const QDate &aujourdhui)
{
    if (texte.trimmed().isEmpty())
        return aujourdhui;
    if (const std::optional<QDate> d = forms::Date_Saisie(texte))
        return d;
    ui::msg(TRAD("Date incorrecte..."));
    return std::nullopt;
}

std::optional<double> Qte_Cloture(const QString &texte)
{
    try {
        // Only the conversion is checked here; size and decimals are the matter of
        // Refus_Qte_Cloture.
        return shell::Val_Num(texte);
    } catch (const rt::Error &) {
        ui::msg(TRAD("Valeur saisie incorrecte."));
        return std::nullopt;
    }
}

std::optional<QString> Refus_Qte_Cloture(double q, short nbrDec)
{
    if (!stock::Qte_Admise(q))
        return TRAD("La quantité fabriquée est trop grande : elle doit rester inférieure à un milliard en valeur "
                    "absolue.");
    // Rounding to the stock's decimals must change nothing: with 2 decimals, 1.234 becomes 1.23
    // and is refused.
    if (stock::Arrondi_Qte(q, nbrDec) != stock::Qte_Nette(q))
        return TRAD("La quantité fabriquée a trop de décimales : le stock n'en garde ")
               + (nbrDec > 0 ? TRAD("que ") + QString::number(nbrDec) : TRAD("aucune")) + QStringLiteral(".");
    return std::nullopt;
}

QString Refus_Saisie_Cloture(short nbrDec)
{
    if (nbrDec <= 0)
        return TRAD("Quantité saisie incorrecte : un nombre entier est attendu.");
    return TRAD("Quantité saisie incorrecte : un nombre avec ") + QString::number(nbrDec)
           + TRAD(nbrDec == 1 ? " décimale au plus est attendu." : " décimales au plus est attendu.");
}

QString Refus_Limites_Cloture(Qte_Saisie_Cloture quantite, short nbrDec)
{
    QString nom;
    // There is no default case: a new enumerator needs its own, or the message would start without
    // a name.
    switch (quantite) {
    case Qte_Saisie_Cloture::Relevee:
        nom = TRAD("Quantité relevée incorrecte");
        break;
    case Qte_Saisie_Cloture::A_Destocker:
        nom = TRAD("Quantité à déstocker incorrecte");
        break;
    case Qte_Saisie_Cloture::Lot:
        nom = TRAD("Quantité du lot incorrecte");
        break;
    case Qte_Saisie_Cloture::A_Ressortir:
        nom = TRAD("Quantité à ressortir incorrecte");
        break;
    }
    return nom + TRAD(" : de -99999999,99 à 99999999,99, ")
           + (nbrDec <= 0 ? TRAD("sans décimale.")
                          : QString::number(nbrDec) + TRAD(nbrDec == 1 ? " décimale au plus." : " décimales au plus."));
}

double Reste_A_Produire(double n, double r)
{
    // Producing more than planned leaves 0, not a negative rest: 10 planned, 12 made.
    return std::max(n - r, 0.0);
}

QList<Composant_Cloture> Composants_Cloture(const db::Database &stock, const QList<Ligne_Matiere> &lignes)
{
    QList<Composant_Cloture> composants;
    for (const Ligne_Matiere &l : lignes) {
        Composant_Cloture c{l.codArt, l.qte, l.qteOut, false};
        if (!l.codArt.isEmpty()) {
            const std::optional<stock::Stock_Article> a = stock::Cherche_Stock_Article(stock, l.codArt);
            if (!a)
                ui::msg(TRAD("Le composant ") + l.codArt + TRAD(" n'existe plus !"));
            // A component gone from the stock is treated as issued by hand, so no quantity is
            // worked out for it.
            c.manuel = !a || a->destockManu;
        }
        composants.append(c);
    }
    return composants;
}

Proposition_Cloture Init_Cloture(double n, double r, double q, const QList<Composant_Cloture> &composants,
                                 const QList<Lot_Fini> &lotsStockes, short nbrDec)
{
    Proposition_Cloture p;
    // A take-back may not exceed what was produced: with r 5, q -5 passes and -6 is refused. The
    // lines then carry zeros and their lock, and no lots are prepared.
    if (q + r < 0) {
        p.refusee = true;
        p.message = TRAD("Quantité saisie incorrecte...");
        for (const Composant_Cloture &c : composants) {
            if (c.codArt.isEmpty())
                break;
            p.lignes.append({0, 0, false, c.manuel});
        }
        return p;
    }
    // Reaching the planned quantity makes the closing full: n 10, r 6 and q 4 give Totale, q 3
    // Partielle.
    p.type = q + r >= n ? Type_Cloture::Totale : Type_Cloture::Partielle;
    p.lignes = Releves(n, r, q, composants, nbrDec);
    if (n == 0 && q != 0) {
        p.message = TRAD("La quantité prévue de l'OF est nulle : aucune consommation ne peut être proposée.");
        for (Proposition_Ligne &l : p.lignes)
            l.releveGarde = false;
    }
    p.lots = Prepare_Lots_Cloture(lotsStockes, q);
    return p;
}

QList<Proposition_Ligne> Repropose_Releves(double n, double r, double q, const QList<Composant_Cloture> &composants,
                                           short nbrDec)
{
    // Same calculation as Init_Cloture, but without its refusal test, closing kind or lots.
    return Releves(n, r, q, composants, nbrDec);
}

} // namespace orders
