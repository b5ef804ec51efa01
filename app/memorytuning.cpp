#include "memorytuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryTuning::apply()
{
#if defined(__GLIBC__)
    // Threads share the arenas and reuse memory that is already mapped;
    // buffers of a few megabytes (pictures of an ordinary file) stay in them,
    // and freed memory is kept for the next file instead of given back at once.
    constexpr int Arenas = 2;
    constexpr int KeptInArena = 8 * 1024 * 1024;
    constexpr int KeptWhenFree = 64 * 1024 * 1024;
    mallopt(M_ARENA_MAX, Arenas);
    mallopt(M_MMAP_THRESHOLD, KeptInArena);
    mallopt(M_TRIM_THRESHOLD, KeptWhenFree);
#endif
}
