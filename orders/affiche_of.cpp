/*
 * Turns the exits booked in the stock into issued quantities on an order's component lines, and
 * derives the window's captions, locks and colours from the order's state. Resync_Matiere_OF sums
 * the exits per line, chooses the rule for reservations and hands both to Resync_Lignes_Matiere in
 * one transaction. Both halves read the closing state through Etat_Cloture.
 */
#include "orders/affiche_of.h"

#include "platform/prompts.h"
#include "shell/traduction.h"
#include "stock/mouvement_sortie.h"
#include "stock/quantites.h"

#include <QHash>

namespace orders {

QList<Sortie_Ligne> Sorties_Lignes_OF(const db::Database &stock, const QString &numOF)
{
    const QList<stock::Sortie_OF> sorties = stock::Sorties_OF(stock, numOF);
    QList<Sortie_Ligne> lignes;
    QHash<QString, qsizetype> rangs;
    for (const stock::Sortie_OF &s : sorties) {
        // Skips the number and one separator: with "OF12", "OF12-3" gives "3", and "OF12" alone
        // gives an empty position.
        const QString poste = s.imp1.mid(numOF.size() + 1);
        // The line break keeps article "A" at "B1" apart from "AB" at "1"; folding merges
        // spellings, the first one met being kept.
        const QString cle = s.codArt.toCaseFolded() + u'\n' + poste.toCaseFolded();
        if (const auto rang = rangs.constFind(cle); rang != rangs.cend()) {
            lignes[*rang].qteOut = stock::Qte_Nette(lignes[*rang].qteOut + s.qte);
            continue;
        }
        // Taken before the append, the size is the index the new line is about to get.
        rangs.insert(cle, lignes.size());
        lignes.append({s.codArt, poste, s.qte});
    }
    return lignes;
}

Reserve_Resync Reserve_Apres_Sorties(const db::Value &etatCloture, bool reservManu)
{
    // Tested first, so a total closing clears even reservations kept by hand.
    if (Etat_Cloture(etatCloture) == Etat_OF::Totale)
        return Reserve_Resync::Zero;
    return reservManu ? Reserve_Resync::Inchangee : Reserve_Resync::Reste;
}

Etat_OF Etat_Cloture(const db::Value &etatCloture)
{
    const QString etat = etatCloture.isNull() ? QString() : etatCloture.toString().trimmed();
    if (etat.isEmpty())
        return Etat_OF::NonCloture;
    // Case counts: " P " is partial, but "p" falls to Autre.
    if (etat == u"P")
        return Etat_OF::Partielle;
    if (etat == u"T")
        return Etat_OF::Totale;
    return Etat_OF::Autre;
}

bool Resync_Matiere_OF(const Bases_OF &bases, const QString &numOF, const db::Value &etatCloture)
{
    try {
        // The exits are read inside the unit too, so that the lines agree with one state
        // of the stock.
        db::Transaction unite(bases.plan);
        Resync_Lignes_Matiere(bases.plan, numOF, Sorties_Lignes_OF(bases.stock, numOF),
                              Reserve_Apres_Sorties(etatCloture, bases.parametres.Par_ReservManu));
        unite.commit();
        return true;
    } catch (const db::Error &e) {
        ui::msg(shell::TRAD("Les quantités sorties et réservées des composants de l'OF ") + numOF
                + shell::TRAD(" n'ont pas été mises à jour d'après le stock ; elles restent telles qu'avant.")
                + QStringLiteral("\r\n") + e.userMessage());
        return false;
    }
}

Controles_OF Controles_Affiche_OF(bool ordrePresent, const db::Value &etatCloture, int niveauDroits)
{
    const bool complet = niveauDroits == 2;
    Controles_OF c;
    // Set before the test for an order, so these controls are enabled on an empty list too.
    if (complet)
        c.saisieImpressionActifs = true;
    if (!ordrePresent)
        return c;
    const Etat_OF etat = Etat_Cloture(etatCloture);
    // Given a value for every state, so a partly closed order turns deletion off explicitly.
    if (complet)
        c.supprimerActif = etat == Etat_OF::NonCloture;
    switch (etat) {
    case Etat_OF::NonCloture:
    case Etat_OF::Partielle:
        // A partly closed order is still made: its planned quantities stay open to
        // change, whatever order was shown before it.
        c.libelleEtat =
            etat == Etat_OF::NonCloture ? QStringLiteral("NON CLOTURE") : QStringLiteral("CLOTURE PARTIELLE");
        if (complet) {
            c.qteModifiable = true;
            c.fondQte = Fond_Modifiable;
            c.destockerAjoutActifs = true;
            c.colonnePrevueModifiable = true;
        }
        break;
    case Etat_OF::Totale:
        c.libelleEtat = QStringLiteral("CLOTURE TOTALE");
        if (complet) {
            // An explicit false is needed: left empty, the field would stay unlocked from the
            // order shown before.
            c.qteModifiable = false;
            c.fondQte = Fond_Verrouille;
            c.destockerAjoutActifs = false;
        }
        break;
    case Etat_OF::Autre:
        break;
    }
    return c;
}

} // namespace orders
