#include "platform/desktop/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vn::desktop {

void returnFreedBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Setting the threshold also stops glibc from moving it.
    constexpr int kOwnMappingFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

}  // namespace vn::desktop
