/*
 * Describes the operators grid column by column, each data column tied to its TOPE field by name.
 * The button comes ninth and Colonne_Bouton_TOPE is 9, so adding, removing or moving a column
 * before it means changing that constant as well.
 */
#include "techdata/operateurs.h"

namespace techdata {

QList<grid::Column> Colonnes_TOPE()
{
    using namespace grid;
    return {
        textColumn(QStringLiteral("Code"), QStringLiteral("TOPE_CodOpe"), 4, 6),
        textColumn(QStringLiteral("Nom"), QStringLiteral("TOPE_NomOpe"), 60, 16.62),
        textColumn(QStringLiteral("Prénom"), QStringLiteral("TOPE_Prenom"), 60, 12),
        textColumn(QStringLiteral("Tel."), QStringLiteral("TOPE_Tel"), 15, 14),
        textColumn(QStringLiteral("Notes"), QStringLiteral("TOPE_Notes"), 50, 26.62),
        checkColumn(QStringLiteral("Actif"), QStringLiteral("TOPE_Actif"), 4.75),
        floatColumn(QStringLiteral("Coût H revient"), QStringLiteral("TOPE_CoutHRevient"), 2, 7),
        floatColumn(QStringLiteral("Coût H vente"), QStringLiteral("TOPE_CoutHVente"), 2, 7.75),
        buttonColumn(QStringLiteral("Img"), QStringLiteral("..."), 2.5),
    };
}

} // namespace techdata
