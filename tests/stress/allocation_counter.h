// Counts the program's heap allocations: this test program replaces the
// global operator new and delete, so a test can prove that a stretch of
// work allocated nothing.
#pragma once

#include <cstdint>

struct AllocationCount {
    uint64_t allocations;
    uint64_t bytes;
};

AllocationCount allocationsSoFar();
