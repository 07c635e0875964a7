#pragma once
// The operators of the table TOPE: the source of the grid that keeps them and the rules
// of its rows.

#include <QString>

namespace techdata {

// The operator under which the launch writes its planned hours: never removed, its code
// never changed.
inline const QString Operateur_Protege = QStringLiteral("****");

// Active operators first, each group in code order.
inline const QString Requete_TOPE = QStringLiteral("SELECT * FROM TOPE ORDER BY TOPE_Actif DESC, TOPE_CodOpe");

// The column of the operators grid holding the button that opens the operator's
// documents.
inline constexpr int Colonne_Bouton_TOPE = 9;

// The first identifier passed to the document-links program for an operator.
inline const QString Liens_Operateur = QStringLiteral("ZORB-OPER");

} // namespace techdata
