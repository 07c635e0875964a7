#include "platform/journalblocks.h"

#include <sqlite3.h>

#include <atomic>

namespace db::sqlite {

namespace {

constexpr int BlockRequest = 1024; // what the engine asks for each block of a journal in memory
constexpr int MaxKept = 4096;

// The engine's own allocator behind the keeping, and the blocks kept, for the whole
// process: the engine calls the allocator with no context of ours. Any connection's
// thread may allocate: the list is held for a few instructions at a time.
struct Keeping {
    sqlite3_mem_methods engine{};
    int blockSize = 0; // what the engine's allocator tells of a block it gave for BlockRequest
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    void *kept = nullptr; // each kept block holds the next one's address
    int keptCount = 0;
};
// Constant-initialised: ready before another file's initialiser installs the keeping.
constinit Keeping keeping;

class Held {
public:
    Held()
    {
        while (keeping.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Held() { keeping.busy.clear(std::memory_order_release); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
};

void *allocate(int n)
{
    if (n == BlockRequest) {
        const Held held;
        if (void *p = keeping.kept) {
            keeping.kept = *static_cast<void **>(p);
            --keeping.keptCount;
            return p;
        }
    }
    return keeping.engine.xMalloc(n);
}

// Any block of the engine's of that size serves a later block request as well.
void release(void *p)
{
    if (keeping.engine.xSize(p) == keeping.blockSize) {
        const Held held;
        if (keeping.keptCount < MaxKept) {
            *static_cast<void **>(p) = keeping.kept;
            keeping.kept = p;
            ++keeping.keptCount;
            return;
        }
    }
    keeping.engine.xFree(p);
}

void *resize(void *p, int n) { return keeping.engine.xRealloc(p, n); }
int size(void *p) { return keeping.engine.xSize(p); }
int roundUp(int n) { return keeping.engine.xRoundup(n); }
int start(void *data) { return keeping.engine.xInit(data); }
void stop(void *data) { keeping.engine.xShutdown(data); }

} // namespace

bool keepJournalBlocks()
{
    if (keeping.engine.xMalloc)
        return true;
    sqlite3_mem_methods own{};
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &own) != SQLITE_OK || !own.xMalloc)
        return false;
    void *block = own.xMalloc(BlockRequest);
    if (!block)
        return false;
    const int told = own.xSize(block);
    own.xFree(block);
    const sqlite3_mem_methods methods{allocate, release, resize, size, roundUp, start, stop, own.pAppData};
    keeping.engine = own;
    keeping.blockSize = told;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK)
        return true;
    keeping.engine = {};
    return false;
}

} // namespace db::sqlite
