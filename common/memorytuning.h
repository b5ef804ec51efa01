#ifndef MEMORYTUNING_H
#define MEMORYTUNING_H

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// How the C library hands out memory to the program's threads. Every file
// and every render runs on a thread of its own; left as they are, their
// buffers come from fresh, untouched pages, and on a virtual machine touching
// a page for the first time costs as much as the work on it.
class MemoryTuning
{
public:
    enum class Profile {
        // Buffers of a few megabytes (pictures of an ordinary file) stay in
        // the arenas; a large photo is mapped and given back when closed.
        Viewer,
        // File after file: the decoded photo of a large shot (48 MB for 12
        // megapixels) is reused by the next file instead of mapped, touched
        // and unmapped again, which took a third of a batch's time.
        CommandLine
    };

    MemoryTuning() = delete;

    // Once, at the start of the program, before any thread exists.
    static void apply(Profile profile)
    {
#if defined(__GLIBC__)
        constexpr int Arenas = 2;
        constexpr int Megabyte = 1024 * 1024;
        const bool viewer = profile == Profile::Viewer;
        mallopt(M_ARENA_MAX, Arenas);
        mallopt(M_MMAP_THRESHOLD, (viewer ? 8 : 128) * Megabyte);
        mallopt(M_TRIM_THRESHOLD, (viewer ? 64 : 256) * Megabyte);
#else
        (void)profile;
#endif
    }
};

#endif // MEMORYTUNING_H
