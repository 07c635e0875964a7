/*
 * Holds one replaceable print-preparation function, empty until set; testing it first keeps an
 * empty one from being called.
 */
#include "orders/impression_of.h"

namespace orders {

namespace {

Preparation_OF &preparation()
{
    static Preparation_OF p;
    return p;
}

} // namespace

void Definir_Preparation_OF(Preparation_OF p)
{
    preparation() = std::move(p);
}

bool Prepare_Impression_OF(const QString &numOF, qint32 numLig)
{
    return preparation() && preparation()(numOF, numLig);
}

} // namespace orders
