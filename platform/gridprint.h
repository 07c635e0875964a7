#pragma once
// Print of a grid's rows (every row not hidden, read to the end of a bound list one at a
// time, so memory does not grow with the list) on as many pages as needed, with the
// sheet print settings of the grid. A long print shows its progress.

#include "platform/gridmodel.h"

class QPrinter;

namespace grid {

// colWidths: the shown width of each column in screen pixels, 0 for a hidden column.
// False when the printer cannot be opened or the user stopped the print (the job is
// then abandoned). Throws db::Error when the rows cannot be read.
bool printSheet(GridModel &model, const QList<int> &colWidths, const PrintSettings &settings, QPrinter *printer);

} // namespace grid
