#include "common/thread_identity.h"

#include <windows.h>

uint64_t callingThreadIdentity() {
    return GetCurrentThreadId();
}
