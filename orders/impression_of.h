#pragma once
// The preparation of an order sheet's print tables. The order editions build it and sit
// above the orders, which reach it only through this hook: the editions set it once at
// start-up (editions::Enregistrer_Editions), before any window opens, as each subsystem
// registers its windows for the menu.

#include <QString>
#include <functional>

namespace orders {

// Fills the print tables with the order, its header row numbered numLig. False when the
// print must stop (the preparation has said why).
using Preparation_OF = std::function<bool(const QString &numOF, qint32 numLig)>;
void Definir_Preparation_OF(Preparation_OF preparation);

// The preparation set; false, with nothing done, while none is.
bool Prepare_Impression_OF(const QString &numOF, qint32 numLig);

} // namespace orders
