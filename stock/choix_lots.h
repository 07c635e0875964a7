#pragma once
// The lot choice of an exit spread over two lines or more: the user says how much to take
// out of each listed line. The exit asks it through ChoixLots, which the program answers
// with the window FCHXLOTS and the tests with scripted quantities; the rules of the
// entry (SaisieLots) hold no widget, so both roads check the same way.

#include "stock/contexte.h"
#include "stock/tab_lots.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace stock {

// The exit whose quantity is to be spread: its article, quantity and site, its first
// reference (IMP1), which tells the user what the exit serves (an order's number), and
// the stock's parameters (decimals, captions of the references).
struct Sortie_A_Repartir {
    QString CodArt;
    double Qte = 0;
    QString Site;
    QString IMP1;
    ParametresStock Parametres;
};

// Given the listed lines (Lot_Qte holding each line's stock), leaves in Lot_Qte the
// quantity to take out of every listed line, or 0 on each of them when the user cancels.
// It runs before any transaction opens (a group of units open between two of its units is
// committed first): the user may take as long as he likes.
class ChoixLots {
public:
    virtual ~ChoixLots() = default;
    virtual void choisir(Tab_Lots &lots, const Sortie_A_Repartir &sortie) = 0;
};

// The choice in use; without one, every choice is a cancel.
void Choix_Lots(Tab_Lots &lots, const Sortie_A_Repartir &sortie);
void Installer_Choix_Lots(std::shared_ptr<ChoixLots> choix);

// The entry rules of one choice over the listed lines of the lists, which keep their
// stocks as read when the choice began.
class SaisieLots {
public:
    // nbrDec: the stock's decimals (Par_NbrDec), by which the sum is compared.
    SaisieLots(Tab_Lots &lots, double total, short nbrDec);

    int lignes() const { return m_lignes; }
    double stock(int ligne) const { return m_stocks.value(ligne - 1); }
    double total() const { return m_total; }

    // The check of a quantity typed on a line, taken at the stock's decimals as the
    // confirmation books it: refused, with three beeps, when it is above the line's
    // positive stock or above the total, or is no number. A refused entry goes back to 0.
    bool accepte(int ligne, const QString &saisi) const;

    // The confirmation with the quantities typed per listed line (missing or empty: 0):
    // they go into Lot_Qte at the stock's decimals, and true when their sum is the total;
    // otherwise the message and false, and the user goes on typing. A quantity that
    // cannot be read cancels the whole choice with a message, and true: nothing half-read
    // is ever booked.
    bool terminer(const QStringList &saisis);

    // Every listed line's quantity becomes 0.
    void annuler();

private:
    Tab_Lots &m_lots;
    int m_lignes = 0;
    QList<double> m_stocks;
    double m_total = 0;
    short m_nbrDec = 3;
};

} // namespace stock
