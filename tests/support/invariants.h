#pragma once
// What must hold in a family whatever two stations did to it at once, each a named check
// over its files: the stock of every article and lot equals the sum of its movements, the
// reserved quantities equal what the open material lines reserve, an order closed in
// full reserves nothing, a plan line became at most one order, every order of an article
// with a bill holds material lines, the scheduled load is that of lines still in the
// plan, and no stock is below zero where its article does not allow it.

#include "demo/familybuilder.h"

#include <QStringList>

namespace fixture {

// One line per check that fails: its name, then the offending rows ("field=value ...").
// Empty when every check holds. Throws db::Error when the files cannot be read.
QStringList Invariants_Famille(const demo::Family &famille);

} // namespace fixture
