#include <pthread.h>

#include "common/thread_identity.h"

uint64_t callingThreadIdentity() {
    // pthread_t is the address of the thread's control block on Linux.
    return (uint64_t)pthread_self();
}
