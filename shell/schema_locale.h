#pragma once
// The local work data base BDLOC.MDB holds copies of the planning data base's TMP_
// templates, made without indexes; start-up then gives these copies their indexes.

#include "platform/dbschema.h"

namespace schema {

struct IndexTravail {
    QString table;
    db::IndexDef index;
};

QList<IndexTravail> workTableIndexes();

} // namespace schema
