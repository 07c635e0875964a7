/*
 * Reads an order for a closing, writes the closing's outcome over its row and lists the orders
 * that can still be closed. Each function runs one statement on the planning data base it is given
 * and keeps nothing between calls.
 */
#include "orders/ordre_cloture.h"

#include "shell/traduction.h"

namespace orders {

std::optional<Ordre_Cloture> Lit_Ordre_Cloture(const db::Database &plan, const QString &numOF)
{
    db::Query q = plan.query(QStringLiteral("SELECT TOFA_NumOF, TOFA_CodArt, TOFA_IMPUT, TOFA_Qte, TOFA_QteReel, "
                                            "TOFA_Cloture, TOFA_EtatCloture, TOFA_PREDSTK FROM TOFA WHERE TOFA_NumOF = ?"),
                             {numOF});
    if (!q.next())
        return std::nullopt;
    // Values are taken by position: the column order of the SELECT must stay that of the fields of
    // Ordre_Cloture.
    return Ordre_Cloture{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                         q.value(4).toDouble(), q.value(5).toDate(),   q.value(6).toString(), q.value(7).toBool()};
}

void Ecrit_Cloture_Ordre(const db::Database &plan, const QString &numOF, double qteReel, const QDate &cloture,
                         const QString &etat)
{
    // The count of rows changed is the test of existence: 0 means no row has this number, hence
    // RecordChanged.
    if (plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_QteReel = ?, TOFA_Cloture = ?, TOFA_EtatCloture = ? "
                                    "WHERE TOFA_NumOF = ?"),
                     {qteReel, db::Value(cloture), etat, numOF})
        == 0)
        throw db::Error(db::err::RecordChanged,
                        shell::TRAD("L'OF n° ") + numOF + shell::TRAD(" a été supprimé par un autre poste."));
}

QStringList OF_Non_Clotures(const db::Database &plan)
{
    QStringList numeros;
    db::Query q = plan.query(Requete_OF_Non_Clotures);
    while (q.next())
        numeros << q.value(QStringLiteral("TOFA_NumOF")).toString();
    return numeros;
}

} // namespace orders
