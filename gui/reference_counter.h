// Shared ownership by counting: whoever keeps a pointer calls remember, and
// forget when done; the object deletes itself when the last holder forgets it.
// A new object starts with one reference, owned by its creator.
#pragma once

#include <atomic>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;
    virtual ~CReferenceCounter() = default;

    void remember() { count.fetch_add(1, std::memory_order_relaxed); }
    void forget() {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    long getNbReference() const { return count.load(std::memory_order_relaxed); }

private:
    std::atomic<long> count{1};
};
