#pragma once
// Lookups of names in an index keyed by their upper-case spelling, as field names are
// matched ignoring case.

#include <QHash>
#include <QString>

namespace db {

// The entry of name in an index keyed by upper-case names (and perhaps also by the names as
// declared); -1 when none. Names in the code are mostly spelled as declared: those are
// found without the copy that upper-casing makes.
inline int indexOfUpper(const QHash<QString, int> &byUpperName, const QString &name)
{
    if (const auto it = byUpperName.constFind(name); it != byUpperName.cend())
        return *it;
    return byUpperName.value(name.toUpper(), -1);
}

} // namespace db
