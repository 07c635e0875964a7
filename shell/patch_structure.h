#pragma once
// Keeps the template TMP_HTMPS of the planning data base at its latest structure: the
// four columns it gained later are added when missing, and the start then asks for a
// restart (the copy made at this start still lacks them).

namespace shell {

// Adds the missing columns (looked for without regard to letter case, as the data base
// names them) and returns true, after its message, when it added any.
bool Patch_Structure();

} // namespace shell
