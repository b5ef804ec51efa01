#ifndef MEMORYTUNING_H
#define MEMORYTUNING_H

// How the C library hands out memory to the viewer's threads. Every file and
// every render runs on a thread of its own; left as they are, their buffers
// come from fresh, untouched pages, and on a virtual machine touching a page
// for the first time costs as much as the work on it.
class MemoryTuning
{
public:
    MemoryTuning() = delete;
    // Once, at the start of the program, before any thread exists.
    static void apply();
};

#endif // MEMORYTUNING_H
