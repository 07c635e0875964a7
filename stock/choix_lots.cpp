#include "stock/choix_lots.h"

#include "platform/fixed4.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/quantites.h"

namespace stock {

using num::Fixed4;

namespace {

std::shared_ptr<ChoixLots> &choixEnCours()
{
    static std::shared_ptr<ChoixLots> choix;
    return choix;
}

int lignesListees(const Tab_Lots &lots)
{
    int n = 0;
    while (n < Lots_Max_Lignes && lots.Lot_Etat[n + 1] != -1)
        ++n;
    return n;
}

void troisBips()
{
    for (int i = 0; i < 3; ++i)
        ui::prompts().beep();
}

} // namespace

void Choix_Lots(Tab_Lots &lots, const Sortie_A_Repartir &sortie)
{
    if (const auto &choix = choixEnCours())
        choix->choisir(lots, sortie);
    else
        SaisieLots(lots, sortie.Qte, 0).annuler();
}

void Installer_Choix_Lots(std::shared_ptr<ChoixLots> choix)
{
    choixEnCours() = std::move(choix);
}

SaisieLots::SaisieLots(Tab_Lots &lots, double total, short nbrDec)
    : m_lots(lots), m_lignes(lignesListees(lots)), m_total(total), m_nbrDec(nbrDec)
{
    for (int i = 1; i <= m_lignes; ++i)
        m_stocks << lots.Lot_Qte[i];
}

bool SaisieLots::accepte(int ligne, const QString &saisi) const
{
    bool refus = false;
    try {
        // Judged as the stock will book it, at its decimals: 3,0004 on a lot of 3 takes 3.
        const Fixed4 saisie = Fixed4::fromDouble(Arrondi_Qte(shell::Val_Num(saisi), m_nbrDec));
        const Fixed4 stockLigne = Fixed4::fromDouble(stock(ligne));
        refus = (stockLigne > Fixed4() && saisie > stockLigne) || saisie > Fixed4::fromDouble(m_total);
    } catch (const db::Error &) {
        refus = true; // no number
    }
    if (refus)
        troisBips();
    return !refus;
}

bool SaisieLots::terminer(const QStringList &saisis)
{
    Fixed4 somme;
    try {
        // Each line at the stock's decimals, as the grid shows it and as the stock keeps it:
        // a line taken with more would leave its lot, its places and its movement apart
        // from the article's quantity.
        for (int i = 1; i <= m_lignes; ++i) {
            const double q = Arrondi_Qte(shell::Val_Num(saisis.value(i - 1)), m_nbrDec);
            m_lots.Lot_Qte[i] = q;
            somme += Fixed4::fromDouble(q);
        }
    } catch (const db::Error &e) {
        // Some lines would keep their stocks, which the exit would take for quantities.
        annuler();
        ui::msg(shell::TRAD(QStringLiteral("Les quantités saisies n'ont pu être lues : aucune sortie n'est faite.")) +
                    u'\n' + e.userMessage(),
                ui::Icon::Warning);
        return true;
    }
    if ((somme - Fixed4::fromDouble(m_total)).rounded(m_nbrDec, num::Rounding::HalfUp) != Fixed4()) {
        ui::msg(shell::TRAD(QStringLiteral("La somme des qtés saisies ne correspond pas à la qté globale de la sortie.")));
        return false;
    }
    return true;
}

void SaisieLots::annuler()
{
    for (int i = 1; i <= m_lignes; ++i)
        m_lots.Lot_Qte[i] = 0;
}

} // namespace stock
