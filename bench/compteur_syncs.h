#pragma once
// Counts the disk syncs that SQLite asks for, on every connection of the process: a VFS
// registered as the default one in front of the system's, whose files hand every call on
// and count each xSync (a file's fsync or fdatasync; the first sync of a new journal
// syncs its folder too, inside the same call). Register it before any data base opens.
// The syncs may be counted without being made: SQLite asks for the same ones, and the
// times measured are then the program's work, without the disk's wait nor the kernel's
// share of it, which a machine busy with other writes makes wobble.

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace bench {

namespace syncs_detail {

inline std::atomic<long long> compte{0};
inline bool faits = true;
inline sqlite3_vfs *systeme = nullptr;
inline sqlite3_vfs enveloppe{};

// Our file: the system's file follows it in the same allocation.
struct Fichier {
    sqlite3_file base;
    sqlite3_file *reel;
};

inline sqlite3_file *reel(sqlite3_file *f) { return reinterpret_cast<Fichier *>(f)->reel; }

inline int fermer(sqlite3_file *f) { return reel(f)->pMethods->xClose(reel(f)); }
inline int lire(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return reel(f)->pMethods->xRead(reel(f), p, n, o); }
inline int ecrire(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    return reel(f)->pMethods->xWrite(reel(f), p, n, o);
}
inline int tronquer(sqlite3_file *f, sqlite3_int64 n) { return reel(f)->pMethods->xTruncate(reel(f), n); }
inline int synchroniser(sqlite3_file *f, int flags)
{
    ++compte;
    return faits ? reel(f)->pMethods->xSync(reel(f), flags) : SQLITE_OK;
}
inline int taille(sqlite3_file *f, sqlite3_int64 *n) { return reel(f)->pMethods->xFileSize(reel(f), n); }
inline int verrouiller(sqlite3_file *f, int n) { return reel(f)->pMethods->xLock(reel(f), n); }
inline int deverrouiller(sqlite3_file *f, int n) { return reel(f)->pMethods->xUnlock(reel(f), n); }
inline int reserve(sqlite3_file *f, int *r) { return reel(f)->pMethods->xCheckReservedLock(reel(f), r); }
inline int controle(sqlite3_file *f, int op, void *arg) { return reel(f)->pMethods->xFileControl(reel(f), op, arg); }
inline int secteur(sqlite3_file *f) { return reel(f)->pMethods->xSectorSize(reel(f)); }
inline int caracteristiques(sqlite3_file *f) { return reel(f)->pMethods->xDeviceCharacteristics(reel(f)); }
inline int shmMap(sqlite3_file *f, int i, int n, int b, void volatile **p)
{
    return reel(f)->pMethods->xShmMap(reel(f), i, n, b, p);
}
inline int shmLock(sqlite3_file *f, int o, int n, int fl) { return reel(f)->pMethods->xShmLock(reel(f), o, n, fl); }
inline void shmBarrier(sqlite3_file *f) { reel(f)->pMethods->xShmBarrier(reel(f)); }
inline int shmUnmap(sqlite3_file *f, int d) { return reel(f)->pMethods->xShmUnmap(reel(f), d); }
inline int fetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return reel(f)->pMethods->xFetch(reel(f), o, n, p); }
inline int unfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return reel(f)->pMethods->xUnfetch(reel(f), o, p); }

inline const sqlite3_io_methods methodes{3,        fermer,   lire,     ecrire,           tronquer,  synchroniser,
                                         taille,   verrouiller, deverrouiller, reserve, controle, secteur,
                                         caracteristiques, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch};

inline int ouvrir(sqlite3_vfs *, const char *nom, sqlite3_file *f, int flags, int *sortie)
{
    auto *fichier = reinterpret_cast<Fichier *>(f);
    fichier->base.pMethods = nullptr;
    fichier->reel = reinterpret_cast<sqlite3_file *>(fichier + 1);
    const int rc = systeme->xOpen(systeme, nom, fichier->reel, flags, sortie);
    // A file the system could not open has no methods: SQLite closes nothing then.
    if (fichier->reel->pMethods)
        fichier->base.pMethods = &methodes;
    return rc;
}

} // namespace syncs_detail

// Puts the counting VFS in front of the system's default one; once per process. Without
// `disque`, the syncs are counted and not made.
inline void compteSyncs(bool disque)
{
    using namespace syncs_detail;
    faits = disque;
    if (systeme)
        return;
    systeme = sqlite3_vfs_find(nullptr);
    enveloppe = *systeme;
    enveloppe.zName = "compte-syncs";
    enveloppe.pNext = nullptr;
    enveloppe.szOsFile = int(sizeof(Fichier)) + systeme->szOsFile;
    enveloppe.xOpen = ouvrir;
    sqlite3_vfs_register(&enveloppe, 1);
}

// The syncs asked for since the process started.
inline long long syncsFaits() { return syncs_detail::compte.load(); }

} // namespace bench
