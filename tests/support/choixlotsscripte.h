#pragma once
// The lot choice of the tests: each choice asked takes the next scripted answer, the
// quantities a user types line by line or a cancel, and goes through the same entry rules
// as the window (a refused entry goes back to 0; a sum that does not make up the total
// shows its message, after which the user cancels). With no answer left, it cancels.

#include "stock/choix_lots.h"
#include "stock/ouvre_stock.h"

#include <QList>
#include <QQueue>
#include <functional>
#include <optional>
#include <utility>

namespace fixture {

class ChoixLotsScripte : public stock::ChoixLots {
public:
    struct Ligne {
        qint16 lot = 0;
        double stock = 0;
        QString site, allee, poste;
        QString origine; // the lot's entry shown: its references and date
    };

    ChoixLotsScripte &tape(const QStringList &quantites)
    {
        m_reponses.enqueue(quantites);
        return *this;
    }
    ChoixLotsScripte &annule()
    {
        m_reponses.enqueue(std::nullopt);
        return *this;
    }
    // What another station does once the user has chosen, before the exit is booked.
    ChoixLotsScripte &puis(std::function<void()> ailleurs)
    {
        m_ailleurs = std::move(ailleurs);
        return *this;
    }

    void choisir(stock::Tab_Lots &lots, const stock::Sortie_A_Repartir &sortie) override
    {
        m_sorties << sortie;
        stock::SaisieLots saisie(lots, sortie.Qte, sortie.Parametres.Par_NbrDec);
        QList<Ligne> vues;
        for (int i = 1; i <= saisie.lignes(); ++i)
            vues << Ligne{lots.Lot_Etat[i], lots.Lot_Qte[i], lots.Lot_Site[i], lots.Lot_Allee[i], lots.Lot_Poste[i],
                          lots.Lot_IMP1[i] + u' ' + lots.Lot_IMP2[i] + u' ' + lots.Lot_Date[i].toString()};
        m_lignes << vues;
        const std::optional<QStringList> reponse = m_reponses.isEmpty() ? std::nullopt : m_reponses.dequeue();
        if (!reponse) {
            saisie.annuler();
            return;
        }
        QStringList saisies;
        for (int i = 1; i <= saisie.lignes(); ++i) {
            const QString texte = reponse->value(i - 1);
            saisies << (saisie.accepte(i, texte) ? texte : QStringLiteral("0"));
        }
        if (!saisie.terminer(saisies))
            saisie.annuler();
        if (m_ailleurs)
            std::exchange(m_ailleurs, {})();
    }

    int demandes() const { return int(m_sorties.size()); }
    const QList<stock::Sortie_A_Repartir> &sorties() const { return m_sorties; }
    // The lines shown to each choice, with their stocks.
    const QList<QList<Ligne>> &lignes() const { return m_lignes; }

private:
    QQueue<std::optional<QStringList>> m_reponses;
    QList<stock::Sortie_A_Repartir> m_sorties;
    QList<QList<Ligne>> m_lignes;
    std::function<void()> m_ailleurs;
};

} // namespace fixture
