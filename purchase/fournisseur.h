#pragma once
// The suppliers of the purchasing data base (TFOU): whether a code is known, a
// supplier's terms, and the query of the supplier pick list.

#include "platform/database.h"

#include <QString>
#include <optional>

namespace purchase {

// Whether the supplier exists in TFOU. Throws db::Error.
bool Fournisseur_Connu(const db::Database &achat, const QString &code);

// The payment terms and method that an order to the supplier carries; nothing when the
// supplier is unknown. Throws db::Error.
struct Conditions_Fournisseur {
    QString condRegl;
    QString modRegl;
    bool operator==(const Conditions_Fournisseur &) const = default;
};
std::optional<Conditions_Fournisseur> Lit_Conditions_Fournisseur(const db::Database &achat, const QString &code);

// The suppliers in code order, for a pick list: code, company name, town, telephone and
// fax.
inline const QString Requete_Liste_Fournisseurs =
    QStringLiteral("SELECT TFOU_CodFourn, TFOU_RSFourn, TFOU_CmdeVille, TFOU_CorrTel1, TFOU_CorrFAX1 FROM TFOU "
                   "ORDER BY TFOU_CodFourn");

} // namespace purchase
