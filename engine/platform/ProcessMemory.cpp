#include "engine/platform/ProcessMemory.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // 128 KB, glibc's own starting value, made fixed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace engine
