#pragma once
// The median of a few timed runs: one slow run (a disk flush, another process) does not
// move it.

#include <QList>

#include <algorithm>

namespace bench {

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace bench
