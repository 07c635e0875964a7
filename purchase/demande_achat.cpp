/*
 * Looks up purchase requests in TDEM and appends new ones in a batch. Both lookups select a
 * constant 1 with LIMIT 1 and read the answer from whether the scalar is null, so no column of the
 * row matters. The rows written carry the same planning origin that the second lookup filters on.
 */
#include "purchase/demande_achat.h"

namespace purchase {

bool Demande_Achat_Existe(const db::Database &achat, const QString &codArt, const QString &origine,
                          const QString &imputation)
{
    // The index on (article, origin, use) narrows the rows to the article's requests of
    // that origin; the imputation is checked on those.
    return !achat
                .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE TDEM_Codart = ? AND TDEM_Ori = ? AND TDEM_Imput = ? "
                                       "LIMIT 1")
                            .arg(achat.table(QStringLiteral("TDEM"))),
                        {codArt, origine, imputation})
                .isNull();
}

bool Demande_Planning_Existe(const db::Database &achat, const QString &codArt, const QString &emploi,
                             const std::optional<QDate> &datLivrSouh)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE TDEM_Codart = ? AND TDEM_Ori = ? AND TDEM_Emploi = ?")
                      .arg(achat.table(QStringLiteral("TDEM")));
    // The values must stand in the order of the question marks, so the optional date extends the
    // SQL text and this list together: three marks and three values without a date, four of each
    // with one.
    db::Values valeurs{codArt, Origine_Planning, emploi};
    if (datLivrSouh) {
        sql += QStringLiteral(" AND TDEM_DatLivrSouh = ?");
        valeurs.append(*datLivrSouh);
    }
    return !achat.scalar(sql + QStringLiteral(" LIMIT 1"), valeurs).isNull();
}

void Ecrit_Demandes_Achat(const db::Database &achat, const QList<Demande_Achat> &demandes)
{
    QList<db::Values> lignes;
    lignes.reserve(demandes.size());
    // Each row is positional and must follow the column list given to insertRows below: the
    // literal 0 lands in TDEM_PCRem and the planning origin in TDEM_Ori, neither being taken from
    // the request. A column added or moved there must be added or moved here too.
    for (const Demande_Achat &d : demandes)
        lignes.append({d.codArt, d.qte, d.datLivrSouh, d.codFour, d.initOper, d.ref, d.pun, 0, d.imput, d.site,
                       d.emploi, Origine_Planning, d.datDem, d.datCmde});
    achat.insertRows(QStringLiteral("TDEM"),
                     {QStringLiteral("TDEM_Codart"), QStringLiteral("TDEM_Qte"), QStringLiteral("TDEM_DatLivrSouh"),
                      QStringLiteral("TDEM_CodFour"), QStringLiteral("TDEM_InitOper"), QStringLiteral("TDEM_Ref"),
                      QStringLiteral("TDEM_Pun"), QStringLiteral("TDEM_PCRem"), QStringLiteral("TDEM_Imput"),
                      QStringLiteral("TDEM_Site"), QStringLiteral("TDEM_Emploi"), QStringLiteral("TDEM_Ori"),
                      QStringLiteral("TDEM_DatDem"), QStringLiteral("TDEM_DatCmde")},
                     lignes);
}

} // namespace purchase
