#pragma once
// Export of a grid's rows to a spreadsheet file (xlsx format, whatever the extension the
// caller gives): one sheet, the column headers on the first line when asked, then every
// row not hidden, numbers as numbers, dates as dates, check boxes as 1 or 0. Rows are
// read and written one at a time, so memory does not grow with the list; a long export
// shows its progress and may be stopped there.

#include "platform/gridmodel.h"

namespace grid {

// The file is written beside its final name and put in place only once complete, so a
// failed or stopped export never leaves a truncated file. logFileName, when given,
// receives one line telling the result. False when the file cannot be written or the
// user stopped the export.
bool exportToExcel(GridModel &model, const QList<bool> &hiddenCols, bool colHeaders, const QString &fileName,
                   const QString &sheetName, const QString &logFileName = {});

} // namespace grid
