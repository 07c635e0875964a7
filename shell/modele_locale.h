#pragma once
// The model of the work data base: BDLOC.MDB as the start makes it before anything is
// written in it (the planning data base's TMP_ templates created and indexed), kept as a
// file in the current directory beside it. A start copies it instead of building the
// work base again. Its name holds a stamp of the templates' declarations, of the work
// indexes and of the engine: a template changed by a patch or by hand, or another
// program, gives another model. Templates that hold rows give none: the rows are copied
// at each start as they are then.
//
// The model is only ever read by the copy of the directory's own running program (it is
// touched under the lock of BDLOC.MDB) and never written after it has been built.

#include "platform/database.h"

#include <QString>
#include <QStringList>

namespace shell {

// The model for the templates of the planning data base as they are now, built first
// when there is none (the older ones removed). Empty when the templates hold rows or the
// model cannot be built: the start then builds the work base itself.
QString Modele_Base_Locale(const db::Database &plan, const QStringList &templates);

} // namespace shell
