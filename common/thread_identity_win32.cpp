/*
 * Identifies the calling thread on Windows with one Win32 call.
 */
#include <windows.h>

#include "common/thread_identity.h"

uint64_t callingThreadIdentity() {
    // The unsigned 32-bit DWORD widens to 64 bits with its value unchanged.
    return GetCurrentThreadId();
}
