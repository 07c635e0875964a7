#pragma once
// The command line of vestramo-demo: FOLDER [--scale N] [--sites] (stock on two sites)
// [--prix-de-revient] (closings enter the products at their cost price) [--plan] (a ready
// plan in TPLA).

#include <QStringList>
#include <QTextStream>

namespace demo {

// Writes the demo family into the folder named by the arguments (program name excluded) and
// prints a one-line summary. Returns the exit code: 0 done, 1 the folder already holds a
// family or the family could not be written, 2 wrong arguments.
int executerDemo(const QStringList &arguments, QTextStream &sortie, QTextStream &erreurs);

} // namespace demo
