#include "platform/Memory.h"

#include <cstdlib> // any header of the C library tells whether it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qor {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

} // namespace qor
