#pragma once
// The suppliers of the purchasing data base (TFOU): whether a code is known, and the
// query of the supplier pick list.

#include "platform/database.h"

#include <QString>

namespace purchase {

// Whether the supplier exists in TFOU. Throws db::Error.
bool Fournisseur_Connu(const db::Database &achat, const QString &code);

// The suppliers in code order, for a pick list: code, company name, town, telephone and
// fax.
inline const QString Requete_Liste_Fournisseurs =
    QStringLiteral("SELECT TFOU_CodFourn, TFOU_RSFourn, TFOU_CmdeVille, TFOU_CorrTel1, TFOU_CorrFAX1 FROM TFOU "
                   "ORDER BY TFOU_CodFourn");

} // namespace purchase
