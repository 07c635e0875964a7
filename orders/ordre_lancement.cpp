// The orders written by the launch of a plan.

#include "orders/ordre.h"

#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/quantites.h"

namespace orders {

QString Ajoute_OF_Lance(const db::Database &plan, const OF_Lance &of, Dernier_OF_Lu &dernier,
                        const std::function<void(const QString &numero)> &annonce)
{
    if (!Qte_OF_Admise(of.qte))
        throw db::Error(db::err::General, shell::TRAD(QStringLiteral("Quantité incorrecte pour un OF : "))
                                              + shell::Texte_Nombre(of.qte)
                                              + shell::TRAD(QStringLiteral(" (0 ou plus, moins d'un milliard, "
                                                                           "quatre décimales au plus).")));
    // A table cursor per order was a quarter of a launch: read once per transaction, and
    // only once for the transactions between which nobody else committed.
    if (const quint64 transaction = plan.writeTransaction(); transaction == 0 || dernier.transaction != transaction) {
        const qint64 version = transaction == 0 ? 0 : plan.commitsByOthers();
        if (transaction != 0 && dernier.transaction != 0 && version == dernier.version)
            dernier.transaction = transaction;
        else {
            const QString lu = Dernier_Numero_OF(plan);
            dernier = {transaction, lu, version, lu};
        }
    }
    std::optional<QString> numero = Numero_Apres(dernier.numero);
    // Orders numbered out of order (typed by hand, or not numbers) may hold the next one;
    // none holds a number after the last one in key order.
    while (numero && db::Database::compareText(*numero, dernier.fin) <= 0 && Lit_Ordre_Cloture(plan, *numero))
        numero = Numero_Apres(*numero);
    if (!numero)
        throw db::Error(db::err::DuplicateKey,
                        shell::TRAD(QStringLiteral("Plus aucun numéro d'OF n'est libre : le numéro "))
                            + QString::number(Numero_OF_Max) + shell::TRAD(QStringLiteral(" est atteint.")));
    if (annonce)
        annonce(*numero);
    plan.execute(QStringLiteral("INSERT INTO TOFA (TOFA_NumOF, TOFA_Date, TOFA_DatDispoMat, TOFA_CodArt, TOFA_IMPUT, "
                                "TOFA_Varnom, TOFA_VarGam, TOFA_Qte, TOFA_DebPrev, TOFA_FinPrev, TOFA_Sec_Destin, "
                                "TOFA_AFFNUMLIG, TOFA_IDPROD, TOFA_NIV, TOFA_Site) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {*numero, of.date, of.datDispoMat, of.codArt, of.imput, of.varnom, of.varGam, stock::Qte_Nette(of.qte),
                  of.debPrev, of.finPrev, db::textOrNull(of.secDestin), of.affNumlig, of.idProd, of.niv, of.site});
    dernier.numero = *numero;
    if (db::Database::compareText(*numero, dernier.fin) > 0)
        dernier.fin = *numero;
    return *numero;
}

} // namespace orders
