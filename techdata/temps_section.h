#pragma once
// What the time history reads of the technical data: the routing time of an article on a
// section, to compare with the hours booked there, and the operators to choose from.

#include "platform/database.h"

#include <optional>

namespace techdata {

// The per-piece hours of the article's first routing step on the section, by routing
// index then operation number; nothing when its routing has no step there. Throws
// db::Error.
std::optional<double> Temps_Piece_Section(const db::Database &plan, const QString &article, const QString &section);

// The operator list of the time history: code first, then the names.
inline const QString Requete_Operateurs_Historique =
    QStringLiteral("SELECT TOPE_CodOpe, TOPE_NomOpe, TOPE_Prenom FROM TOPE ORDER BY TOPE_CodOpe");

} // namespace techdata
