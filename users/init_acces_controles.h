#pragma once
// Applies the current profile's rights to a window while it loads.

#include "platform/database.h"
#include "shell/vue_etat.h"

#include <QString>
#include <optional>

class QWidget;

namespace users {

// Gives the window its level (1 read-only, 2 full) from its menu entry's mark (rights key,
// compared in capitals), appends " (Lecture seule)" to its caption at level 1, and applies
// the profile's field rights (TZCH) to its controls: tagged controls at level 0 are hidden
// (a text box with the label captioned like its tag), controls at level 1 are made
// read-only by their kind; at level 1 every grid of the window is made read-only, tagged or
// not (grid::GridModel::setReadOnly). The profile is the session's (etat) unless given; "*"
// has every right. The window keeps the level and refuses to write below 2
// (users/droits.h). A field right holds through whatever the window later does with the
// control (its own enabling, showing or unlocking). Throws db::Error when the field rights cannot be read.
short Init_Acces_Controles(const shell::VueEtat &etat, const db::Database &base, QWidget *fenetre,
                           const QString &cle, const std::optional<QString> &profil = std::nullopt);

} // namespace users
