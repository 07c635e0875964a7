#pragma once
// The tables of a template that the print did not locate: each names by its role the
// data base of the running family it lies in.

#include "shell/vue_etat.h"

namespace rpt {
class Template;
}

namespace tools {

// Every table left without a location takes the path of its role's data base: "work"
// the work data base, "planning", "stock" and "common" the family's. A table without a
// role, or whose data base is not configured, stays as it is (the engine then says which
// table has no location). The family is that of etat.
void Localise_Par_Role(rpt::Template &report, const shell::VueEtat &etat);

} // namespace tools
