/*
 * Replaces the global new and delete operators so that requests made through them add to two
 * running totals. The forms of new lead to allocate, which counts and then takes memory from the C
 * heap, and the forms of delete lead to release, which leaves the totals alone. A caller therefore
 * compares two snapshots from allocationsSoFar; direct malloc calls do not show up.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace {

std::atomic<uint64_t> allocationTotal{0};
std::atomic<uint64_t> byteTotal{0};

void* allocate(std::size_t size, std::size_t alignment) {
    // Counted before the memory is sought, so a failed request counts too, and a zero-byte one
    // adds no bytes.
    allocationTotal.fetch_add(1, std::memory_order_relaxed);
    byteTotal.fetch_add(size, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
#if defined(_WIN32)
        p = _aligned_malloc(size, alignment);
#else
        // The result is the error code, so a failure is turned into the null that the callers test
        // for.
        if (posix_memalign(&p, alignment, size) != 0) p = nullptr;
#endif
    }
    return p;
}

void release(void* p, std::size_t alignment) {
#if defined(_WIN32)
    // Must split at the same alignment as allocate: _aligned_malloc memory may only go back
    // through _aligned_free.
    if (alignment > alignof(std::max_align_t)) return _aligned_free(p);
#else
    (void)alignment;
#endif
    std::free(p);
}

}  // namespace

AllocationCount allocationsSoFar() {
    return {allocationTotal.load(std::memory_order_relaxed),
            byteTotal.load(std::memory_order_relaxed)};
}

void* operator new(std::size_t size) {
    if (void* p = allocate(size, alignof(std::max_align_t))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards without counting, so an array request is counted once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocate(size, (std::size_t)alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}

void operator delete(void* p) noexcept {
    release(p, alignof(std::max_align_t));
}
void operator delete[](void* p) noexcept {
    release(p, alignof(std::max_align_t));
}
void operator delete(void* p, std::size_t) noexcept {
    release(p, alignof(std::max_align_t));
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p, alignof(std::max_align_t));
}
void operator delete(void* p, std::align_val_t alignment) noexcept {
    release(p, (std::size_t)alignment);
}
void operator delete[](void* p, std::align_val_t alignment) noexcept {
    release(p, (std::size_t)alignment);
}
void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
    release(p, (std::size_t)alignment);
}
void operator delete[](void* p, std::size_t, std::align_val_t alignment) noexcept {
    release(p, (std::size_t)alignment);
}
