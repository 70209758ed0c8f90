#include "dsp/vector_paths.h"

bool avx2PathAvailable() {
#if defined(__x86_64__) && !defined(_WIN32)
    // Also called while the library's statics are built, before the
    // run-time's own processor query may have run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
