#pragma once
// Which file of a connection an error of the engine comes from. A statement or a
// transaction runs on one handle, but it reaches every file attached to the connection:
// a lock held by another station on one of them, or a disk full under one of them,
// comes back named after the handle's file. The user must be told the file concerned.

#include "platform/database.h"

namespace db {

// For a lock (RecordLocked) met while the connection holds no transaction: the first
// file of the connection that another connection holds for writing. For a full disk
// (DiskFull): a file grown to the size the engine allows it, else the file on the disk
// with the least room when the files lie on disks of different room. The error keeps
// its file when none is found (the lock let go meanwhile, every file on one disk).
void nameFileAtFault(const Database &base, Error &e);

} // namespace db
