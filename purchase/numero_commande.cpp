#include "purchase/numero_commande.h"

#include "purchase/commandes_achat.h"
#include "shell/traduction.h"

namespace purchase {

QString Numero_Sur_Quatre(qint64 compteur)
{
    return (QStringLiteral("0000") + QString::number(compteur)).right(4);
}

Numero_Commande Calcul_NumCmde(const db::Database &achat, const QDate &date)
{
    try {
        // Read and advanced in one transaction: no other station takes the same number
        // between the two.
        db::Transaction travail(achat);
        const std::optional<qint64> compteur = Lit_Compteur(achat, date.year());
        if (!compteur)
            return {{}, shell::TRAD(QStringLiteral("N° de séquence non défini pour l'année ")) + QString::number(date.year())};
        Ecrit_Compteur(achat, date.year(), *compteur + 1);
        travail.commit();
        return {Numero_Sur_Quatre(*compteur), {}};
    } catch (const db::Error &e) {
        return {{}, QStringLiteral("Proc. Calcul_NumCmde : ") + e.userMessage()};
    }
}

} // namespace purchase
