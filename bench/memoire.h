#pragma once
// The peak resident memory of the process (VmHWM), for the benchmarks that hold it.

#include <QFile>

namespace bench {

// The process's peak resident memory so far, or since the last repartCrete(), in MB.
inline double creteMo()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &ligne : status.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The peak starts again from the memory held now.
inline void repartCrete()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench
