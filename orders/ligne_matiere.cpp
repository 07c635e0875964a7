#include "orders/ligne_matiere.h"

namespace orders {

void Ajoute_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt, const QString &poste,
                          double qte, double qteRes)
{
    const QString filtrePoste = poste.isEmpty() ? QStringLiteral("(TOFA_MAT_POSTE IS NULL OR TOFA_MAT_POSTE = '')")
                                                : QStringLiteral("TOFA_MAT_POSTE = ?");
    db::Values valeurs{qte, qteRes, numOF, codArt};
    if (!poste.isEmpty())
        valeurs.append(poste);
    const int faits = plan.execute(
        QStringLiteral("UPDATE TOFA_MAT SET TOFA_MAT_QTE = COALESCE(TOFA_MAT_QTE, 0) + ?, "
                       "TOFA_MAT_QTERES = COALESCE(TOFA_MAT_QTERES, 0) + ? WHERE rowid = "
                       "(SELECT rowid FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ? AND TOFA_MAT_CODART = ? AND %1 "
                       "ORDER BY TOFA_MAT_POSTE, rowid LIMIT 1)")
            .arg(filtrePoste),
        valeurs);
    if (faits > 0)
        return;
    plan.execute(QStringLiteral("INSERT INTO TOFA_MAT (TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, "
                                "TOFA_MAT_QTERES, TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                 {numOF, codArt, poste.isEmpty() ? db::Value() : db::Value(poste), qte, qteRes});
}

} // namespace orders
