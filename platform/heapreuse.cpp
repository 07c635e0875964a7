#include "platform/heapreuse.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt {

void keepFreedMemory()
{
#ifdef __GLIBC__
    // Blocks up to the largest size the library allows come from the heap, and its top
    // is trimmed only beyond what a large plan's run uses.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace rt
