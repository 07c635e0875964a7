#include "editions/editions.h"

#include "editions/prepa_tmp.h"
#include "orders/impression_of.h"

namespace editions {

void Enregistrer_Editions()
{
    orders::Definir_Preparation_OF(
        [](const QString &numOF, qint32 numLig) { return Prepa_TMP_Seul(Bases_Courantes(), numOF, numLig); });
}

} // namespace editions
