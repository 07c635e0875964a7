#include "techdata/section.h"

namespace techdata {

QList<grid::Column> Colonnes_TSEC()
{
    using namespace grid;
    return {
        textColumn(QStringLiteral("Code"), QStringLiteral("TSEC_CodSec"), 3, 5.62),
        textColumn(QStringLiteral("Libellé"), QStringLiteral("TSEC_LibSec"), 20, 27.25),
        numberColumn(QStringLiteral("Cout h. revient"), QStringLiteral("TSEC_CoutHRevient"), 2, 11.12, true),
        numberColumn(QStringLiteral("Cout h. vente"), QStringLiteral("TSEC_CoutHVente"), 2, 10.37, true),
        numberColumn(QStringLiteral("Capacité en H/Jour"), QStringLiteral("TSEC_capa"), 2, 9.5, true),
        integerColumn(QStringLiteral("% max. par OF"), QStringLiteral("TSEC_pcmax"), 7.12),
        textColumn(QStringLiteral("Observations"), QStringLiteral("TSEC_Note"), 50, 23.25),
    };
}

} // namespace techdata
