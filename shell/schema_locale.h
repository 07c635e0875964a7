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
// Those that the start makes, in the order it makes them (TMP_TRAD's comes with the
// translations).
QList<IndexTravail> workTableIndexesAtStart();

} // namespace schema
