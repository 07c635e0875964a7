#pragma once
// Wall time and processor time of a durable call against its raw SQLite peer. A durable
// commit waits for the disk to sync its journal and its files, on both sides of a ratio,
// and the kernel charges the sync's own work to the process as processor time: both
// times then weigh mostly the disk. The durable benches therefore time each side twice:
// as the program runs (wall time, printed for the record), and again with the files'
// syncs switched off on both connections (processor time, held to the target), where
// what is left is our layers against SQLite's own work on the same rows.

#include "bench/median.h"
#include "platform/database.h"

#include <QElapsedTimer>
#include <QStringList>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <tuple>

namespace bench {

// The process's processor time, user and system, in nanoseconds.
inline double processeur()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct Duree {
    double mur = 0; // wall time, ns
    double cpu = 0; // processor time, ns

    Duree &operator+=(const Duree &o)
    {
        mur += o.mur;
        cpu += o.cpu;
        return *this;
    }
    Duree operator/(double n) const { return {mur / n, cpu / n}; }
};

class Chrono {
public:
    Chrono() { restart(); }
    void restart()
    {
        m_cpu = processeur();
        m_mur.start();
    }
    Duree ecoule() const { return {double(m_mur.nsecsElapsed()), processeur() - m_cpu}; }

private:
    QElapsedTimer m_mur;
    double m_cpu = 0;
};

// Each time apart: the median wall time and the median processor time of the runs.
inline Duree median(const QList<Duree> &runs)
{
    QList<double> mur, cpu;
    for (const Duree &d : runs) {
        mur.append(d.mur);
        cpu.append(d.cpu);
    }
    return {median(mur), median(cpu)};
}

// Each time apart: the best of the two.
inline Duree meilleure(const Duree &a, const Duree &b) { return {std::min(a.mur, b.mur), std::min(a.cpu, b.cpu)}; }

// Switches the syncs of every file on the connection (main and attached) off, or back to
// the family's full syncs.
inline void syncs(const db::Database &base, bool durables)
{
    QStringList schemas;
    db::Query q = base.query(QStringLiteral("PRAGMA database_list"));
    while (q.next())
        schemas << q.value(1).toString();
    for (const QString &schema : std::as_const(schemas))
        base.execute(QStringLiteral("PRAGMA \"%1\".synchronous=%2").arg(schema, durables ? "FULL" : "OFF"));
}

inline void syncs(sqlite3 *raw, bool durables)
{
    QStringList schemas;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA database_list", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        schemas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    for (const QString &schema : std::as_const(schemas))
        sqlite3_exec(raw,
                     QStringLiteral("PRAGMA \"%1\".synchronous=%2").arg(schema, durables ? "FULL" : "OFF").toUtf8().constData(),
                     nullptr, nullptr, nullptr);
}

// The wall-time ratio of the durable runs, for the record; the processor-time ratio of the
// runs without syncs, held to the target.
inline void ratios(const char *name, const Duree &durable, const Duree &durableReference, const Duree &sansSync,
                   const Duree &sansSyncReference, double cible)
{
    std::printf("# %s: durable, %.3f ms wall (processor %.3f) against %.3f ms (%.3f); without syncs, processor "
                "%.3f ms against %.3f ms\n",
                name, durable.mur / 1e6, durable.cpu / 1e6, durableReference.mur / 1e6, durableReference.cpu / 1e6,
                sansSync.cpu / 1e6, sansSyncReference.cpu / 1e6);
    std::printf("RATIO %s %.2f wall time, not held (the disk's syncs on both sides)\n", name,
                durable.mur / durableReference.mur);
    std::printf("RATIO %s_cpu %.2f target<=%g\n", name, sansSync.cpu / sansSyncReference.cpu, cible);
}

// The medians of both sides, as the program writes its files and without syncs.
struct Passes {
    Duree durable, durableReference, sansSync, sansSyncReference;
};

// Times the runs of both sides in turn, first as the program writes its files, then with
// the syncs off (syncsEn(false), and back on after). nous() and brut() each run one call
// and give its times.
template <typename Syncs, typename Nous, typename Brut>
Passes passes(int runs, Syncs &&syncsEn, Nous &&nous, Brut &&brut)
{
    const auto passe = [&] {
        QList<Duree> a, b;
        for (int i = 0; i < runs; ++i) {
            a.append(nous());
            b.append(brut());
        }
        return std::pair{median(a), median(b)};
    };
    Passes p;
    std::tie(p.durable, p.durableReference) = passe();
    syncsEn(false);
    std::tie(p.sansSync, p.sansSyncReference) = passe();
    syncsEn(true);
    return p;
}

// The passes above, and the ratios of their medians.
template <typename Syncs, typename Nous, typename Brut>
void compare(const char *name, int runs, Syncs &&syncsEn, Nous &&nous, Brut &&brut, double cible)
{
    const Passes p = passes(runs, syncsEn, nous, brut);
    ratios(name, p.durable, p.durableReference, p.sansSync, p.sansSyncReference, cible);
}

// A ratio that keeps its name: the processor-time ratio without syncs held in its RATIO
// line, the durable runs' times and wall-time ratio on a comment line, for the record.
inline void tient(const char *name, const Passes &p, double cible)
{
    std::printf("# %s: durable, %.3f ms wall (processor %.3f) against %.3f ms (%.3f), wall-time ratio %.2f, not "
                "held; without syncs, processor %.3f ms against %.3f ms\n",
                name, p.durable.mur / 1e6, p.durable.cpu / 1e6, p.durableReference.mur / 1e6,
                p.durableReference.cpu / 1e6, p.durable.mur / p.durableReference.mur, p.sansSync.cpu / 1e6,
                p.sansSyncReference.cpu / 1e6);
    std::printf("RATIO %s %.2f target<=%g\n", name, p.sansSync.cpu / p.sansSyncReference.cpu, cible);
}

// The same on ours against raw SQLite; without a raw connection, both sides are ours, on
// base (a growth ratio).
template <typename Nous, typename Brut>
void compare(const char *name, int runs, const db::Database &base, sqlite3 *raw, Nous &&nous, Brut &&brut, double cible)
{
    compare(
        name, runs,
        [&](bool durables) {
            syncs(base, durables);
            if (raw)
                syncs(raw, durables);
        },
        nous, brut, cible);
}

} // namespace bench
