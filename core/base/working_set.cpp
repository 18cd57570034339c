/*
 * Returns freed heap memory through glibc's malloc_trim; with other libraries it does nothing.
 */
#include "core/base/working_set.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace prv {

void trimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace prv
