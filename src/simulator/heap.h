// Settings of the C heap for a simulation.
#pragma once

#include <malloc.h>

// By default glibc gives J's large temporaries back to the kernel after every evaluation of the
// model, and takes a page fault for each of their pages in the next.
inline void keepFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}
