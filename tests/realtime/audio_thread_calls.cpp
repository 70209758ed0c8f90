// The interposing library of audio_thread_calls.h. Each allocator hands
// the work to the C library's own entry (__libc_malloc and the rest), each
// lock function to the next definition after this library's; a call on the
// counting thread (made outside this library's own work) is counted and,
// by the frames of its stack, given to the plug-in or to the host.
//
// Nothing here allocates or locks while it counts: the counters are
// relaxed atomics, the stacks kept are fixed arrays, and the unwinder's
// own lock calls come back here marked as this library's own work.
#include "tests/realtime/audio_thread_calls.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <semaphore.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Stands between the process and the C library's allocators and lock functions, so that one marked
// thread's calls can be counted and blamed. An exported function first calls note(), which walks
// the stack on the counting thread and adds to the plug-in's or the host's counters, and then
// forwards the call. watchPluginBinary() has to fill the two address maps before startCounting(),
// since the walk compares return addresses with them. Counters and kept stacks are shared by the
// process, while the counting and busy flags belong to a thread, so start, pause, resume and stop
// must run on the thread under test.
#define INTERPOSED extern "C" __attribute__((visibility("default")))
// For operator new and delete, which C++ does not allow to have C linkage; they need the export
// alone.
#define INTERPOSED_CXX __attribute__((visibility("default")))

extern "C" {
// glibc's own names for its allocators. They link directly, so forwarding needs no dlsym lookup,
// which could itself allocate; calling plain malloc here would come straight back into this
// library.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

namespace {

// Half-open: end is the first address past the range, so adjoining ranges never both hold an
// address. The default 0 to 0 holds nothing.
struct AddressRange {
    uintptr_t begin = 0, end = 0;
    bool holds(uintptr_t address) const { return address >= begin && address < end; }
};

// The loaded segments of one binary (a few suffice for any ELF file).
struct Binary {
    std::array<AddressRange, 8> segments{};
    int count = 0;
    // Looks only at the first count entries; a binary not located yet has count 0 and holds no
    // address.
    bool holds(uintptr_t address) const {
        for (int i = 0; i < count; ++i)
            if (segments[(size_t)i].holds(address)) return true;
        return false;
    }
};

// Plain data without a lock. With this map still empty, every counted call would fall to the host.
Binary plugin;   // written before counting starts, read while counting
Binary program;  // the main program: the host

// What a call is counted as. Try-locks and waits count as lock, and realloc as allocation.
enum class Kind { allocation, release, lock };

constexpr int kKeptStacks = 4;
// The frames of this library come first and take some of these places.
constexpr int kStackDepth = 24;
struct KeptStack {
    std::array<uintptr_t, kStackDepth> frames{};
    int depth = 0;
};
std::array<KeptStack, kKeptStacks> keptStacks;
// Counts every plug-in call since the start, not just the stored ones, so it can pass kKeptStacks:
// readers must cap it.
std::atomic<int> keptCount{0};

std::atomic<uint64_t> pluginAllocations{0}, pluginReleases{0}, pluginLocks{0}, hostCalls{0};
// Kept apart from the counters above: it rises for allocations on any thread, counting or not, and
// startCounting() leaves it alone. interpositionWorks() relies on that.
std::atomic<uint64_t> allocationsSeen{0};

// initial-exec: the library is loaded with the program, and reading these
// must never allocate.
__thread bool counting __attribute__((tls_model("initial-exec"))) = false;
// Set while this thread does the library's own work. The unwinder and dlsym may lock or allocate,
// and those calls re-enter note(), which would recurse without this flag.
__thread bool busy __attribute__((tls_model("initial-exec"))) = false;

// The state visitFrame carries from frame to frame. decided is set at the first frame found in
// either binary; pluginFirst says that it was the plug-in's.
struct Walk {
    KeptStack stack;
    bool pluginFirst = false;
    bool decided = false;
};

// Called by the unwinder for each frame, innermost first. Frames in neither binary, such as this
// library's or the C++ run-time's, are recorded but settle nothing.
_Unwind_Reason_Code visitFrame(_Unwind_Context* context, void* argument) {
    auto& walk = *static_cast<Walk*>(argument);
    // The return address, one byte back into the calling instruction.
    const uintptr_t address = _Unwind_GetIP(context) - 1;
    // Frames past the limit are dropped, yet the walk goes on: if the first plug-in frame is the
    // 30th, the first 24 are kept and the call still counts as the plug-in's.
    if (walk.stack.depth < kStackDepth) walk.stack.frames[(size_t)walk.stack.depth++] = address;
    if (!walk.decided) {
        if (plugin.holds(address)) {
            walk.pluginFirst = true;
            walk.decided = true;
        } else if (program.holds(address)) {
            walk.decided = true;
        }
    }
    // Stops early only when the owner is known and the array is full. Otherwise the walk runs to
    // the outermost frame.
    return walk.decided && walk.stack.depth >= kStackDepth ? _URC_END_OF_STACK : _URC_NO_REASON;
}

// Counts one call where the calling thread counts (and the call is not
// this library's own work).
void note(Kind kind) {
    // Before the early return, so that the probe in interpositionWorks() shows up even when
    // nothing is being counted.
    if (kind == Kind::allocation) allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    if (!counting || busy) return;
    // Must come before the backtrace, whose own calls would otherwise start another one.
    busy = true;
    Walk walk;
    _Unwind_Backtrace(visitFrame, &walk);
    // Also taken when no frame was decided, so a call with neither binary on its stack goes to the
    // host.
    if (!walk.pluginFirst) {
        hostCalls.fetch_add(1, std::memory_order_relaxed);
    } else {
        switch (kind) {
            case Kind::allocation:
                pluginAllocations.fetch_add(1, std::memory_order_relaxed);
                break;
            case Kind::release:
                pluginReleases.fetch_add(1, std::memory_order_relaxed);
                break;
            case Kind::lock:
                pluginLocks.fetch_add(1, std::memory_order_relaxed);
                break;
        }
        // fetch_add hands each call its own slot. The fifth plug-in call gets slot 4, fails the
        // test below and is counted without its stack.
        const int slot = keptCount.fetch_add(1, std::memory_order_relaxed);
        if (slot < kKeptStacks) keptStacks[(size_t)slot] = walk.stack;
    }
    busy = false;
}

// The next definition of a lock function (the C library's), looked up
// once; dlsym may allocate, which passes through here uncounted.
template <typename Function>
Function next(const char* name, std::atomic<Function>& cached) {
    // Relaxed order is enough: threads racing on the first call may each look the name up, but
    // they store the same address.
    Function found = cached.load(std::memory_order_relaxed);
    if (!found) {
        // Saved and put back, not simply cleared, because a lock call made during the unwinder's
        // work arrives here with busy already set.
        const bool wasBusy = busy;
        busy = true;
        found = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        busy = wasBusy;
        cached.store(found, std::memory_order_relaxed);
    }
    return found;
}

struct SegmentSearch {
    const char* path;
    Binary* into;
    bool found;
};

// Replaces whatever the binary held before. Segments beyond the array's eight are left out.
void takeSegments(const dl_phdr_info& info, Binary& into) {
    into.count = 0;
    for (int i = 0; i < info.dlpi_phnum && into.count < (int)into.segments.size(); ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        // p_vaddr is relative to where the loader put the binary: loaded at 0x7f0000000000, a
        // segment at 0x1000 of size 0x2000 covers 0x7f0000001000 up to 0x7f0000003000. p_memsz
        // also takes in zero-filled data that is not in the file.
        const uintptr_t begin = info.dlpi_addr + header.p_vaddr;
        into.segments[(size_t)into.count++] = {begin, begin + header.p_memsz};
    }
}

int findBinary(dl_phdr_info* info, size_t, void* argument) {
    auto& search = *static_cast<SegmentSearch*>(argument);
    const bool isProgram = search.path == nullptr;
    // A null path asks for the main program, which the loader lists with an empty name. Returning
    // 0 moves on to the next binary, 1 ends the search.
    if (isProgram ? info->dlpi_name[0] != '\0' : std::strcmp(info->dlpi_name, search.path) != 0) {
        return 0;
    }
    takeSegments(*info, *search.into);
    search.found = true;
    return 1;
}

bool locate(const char* path, Binary& into) {
    SegmentSearch search{path, &into, false};
    dl_iterate_phdr(findBinary, &search);
    return search.found;
}

}  // namespace

bool watchPluginBinary(const std::string& path) {
    // The loader names each binary by the path it was opened with, or by
    // the folder's path where a bundle was found through a link: compare
    // real paths.
    char wanted[PATH_MAX];
    // Fails where the path does not exist. The result goes into the local buffer, so there is
    // nothing to free.
    if (!realpath(path.c_str(), wanted)) return false;
    struct Match {
        const char* wanted;
        Binary* into;
        bool found;
    } match{wanted, &plugin, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* argument) {
            auto& m = *static_cast<Match*>(argument);
            char real[PATH_MAX];
            // Skips the main program and entries without a file behind them, such as the kernel's
            // vdso.
            if (info->dlpi_name[0] == '\0' || !realpath(info->dlpi_name, real)) return 0;
            if (std::strcmp(real, m.wanted) != 0) return 0;
            takeSegments(*info, *m.into);
            m.found = true;
            return 1;
        },
        &match);
    // Both maps are needed: without the program's, a host call made inside a plug-in callback
    // would be taken for the plug-in's. If nothing matched, plugin keeps its earlier ranges.
    if (!locate(nullptr, program)) return false;
    return match.found;
}

void startCounting() {
    pluginAllocations.store(0, std::memory_order_relaxed);
    pluginReleases.store(0, std::memory_order_relaxed);
    pluginLocks.store(0, std::memory_order_relaxed);
    hostCalls.store(0, std::memory_order_relaxed);
    // Enough to forget the old stacks: a slot is overwritten whole before it is read again.
    keptCount.store(0, std::memory_order_relaxed);
    // Last, so that counting begins with every total at zero.
    counting = true;
}

// Leaves the totals and kept stacks as they are, so that resumeCounting() carries on from them.
void pauseCounting() {
    counting = false;
}

void resumeCounting() {
    counting = true;
}

AudioThreadCalls stopCounting() {
    // First, so that nothing the caller does afterwards is added. The kept stacks stay readable
    // until the next start.
    counting = false;
    AudioThreadCalls calls;
    calls.allocations = pluginAllocations.load(std::memory_order_relaxed);
    calls.releases = pluginReleases.load(std::memory_order_relaxed);
    calls.locks = pluginLocks.load(std::memory_order_relaxed);
    calls.hostCalls = hostCalls.load(std::memory_order_relaxed);
    return calls;
}

// Builds strings and so allocates: call it after stopCounting(), or its own allocations are
// counted too.
std::string pluginCallStacks() {
    std::string text;
    const int kept = std::min(keptCount.load(std::memory_order_relaxed), kKeptStacks);
    for (int s = 0; s < kept; ++s) {
        text += "call " + std::to_string(s + 1) + ":\n";
        const KeptStack& stack = keptStacks[(size_t)s];
        for (int f = 0; f < stack.depth; ++f) {
            const uintptr_t address = stack.frames[(size_t)f];
            Dl_info info{};
            std::string where = "?";
            // Returns 0 for an address in no loaded binary; info then stays zeroed and both name
            // and file print as "?".
            if (dladdr(reinterpret_cast<void*>(address), &info)) {
                if (info.dli_sname) {
                    int status = 0;
                    // Returns a malloc'd buffer, freed below, or null with a non-zero status for a
                    // name that is not a mangled C++ one; the plain symbol is then shown.
                    char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
                    where = status == 0 && readable ? readable : info.dli_sname;
                    std::free(readable);
                } else {
                    // A hidden symbol: its offset in the file, for addr2line.
                    char offset[32];
                    // Loaded at 0x7f0000000000, the address 0x7f0000001234 prints as +0x1234.
                    std::snprintf(offset, sizeof offset, "+0x%zx",
                                  (size_t)(address - (uintptr_t)info.dli_fbase));
                    where = offset;
                }
            }
            const char* file = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
            text += "  " + where + (plugin.holds(address) ? "  [plug-in]" : "") + "  (" +
                    (file ? file + 1 : "?") + ")\n";
        }
    }
    return text;
}

bool interpositionWorks() {
    const uint64_t before = allocationsSeen.load(std::memory_order_relaxed);
    // volatile keeps the compiler from removing the unused malloc and free pair, which would make
    // the check fail.
    void* volatile probe = std::malloc(16);
    std::free(probe);
    return allocationsSeen.load(std::memory_order_relaxed) > before;
}

// --- the allocators

INTERPOSED void* malloc(size_t size) {
    // Counted before the work is done, so a failed allocation counts as well.
    note(Kind::allocation);
    return __libc_malloc(size);
}
INTERPOSED void* calloc(size_t count, size_t size) {
    note(Kind::allocation);
    return __libc_calloc(count, size);
}
INTERPOSED void* realloc(void* pointer, size_t size) {
    // One allocation whatever happens inside: a move to a new block adds no release.
    note(Kind::allocation);
    return __libc_realloc(pointer, size);
}
INTERPOSED void free(void* pointer) {
    // Freeing null does nothing and is not counted.
    if (pointer) note(Kind::release);
    __libc_free(pointer);
}
INTERPOSED void* memalign(size_t alignment, size_t size) {
    note(Kind::allocation);
    return __libc_memalign(alignment, size);
}
INTERPOSED void* aligned_alloc(size_t alignment, size_t size) {
    note(Kind::allocation);
    return __libc_memalign(alignment, size);
}
INTERPOSED int posix_memalign(void** result, size_t alignment, size_t size) {
    note(Kind::allocation);
    // At least a pointer's size and a power of two: 32 & 31 is 0 and passes, 24 & 23 is 16 and is
    // refused. The refused call has already been counted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    // Errors come back as the return value, with *result untouched. A null for size 0 is a
    // success.
    if (!pointer && size) return ENOMEM;
    *result = pointer;
    return 0;
}
INTERPOSED void* valloc(size_t size) {
    note(Kind::allocation);
    return __libc_valloc(size);
}
INTERPOSED void* pvalloc(size_t size) {
    note(Kind::allocation);
    return __libc_pvalloc(size);
}

// operator new and delete, each counted once (not again in malloc).
namespace {

// The shared body of every operator new here. Callers without an alignment pass 0, which takes the
// malloc branch. Zero bytes are raised to one because new must give a non-null pointer even then.
// Returns null on failure: the throwing forms turn that into bad_alloc, the nothrow forms pass it
// on.
void* newObject(size_t size, size_t alignment) {
    note(Kind::allocation);
    const bool wasBusy = busy;
    busy = true;
    void* pointer = alignment <= alignof(std::max_align_t)
                        ? __libc_malloc(size ? size : 1)
                        : __libc_memalign(alignment, size ? size : 1);
    busy = wasBusy;
    return pointer;
}

// Blocks from both branches of newObject go back through the same __libc_free, so the forms of
// delete below can ignore size and alignment.
void deleteObject(void* pointer) {
    if (!pointer) return;
    note(Kind::release);
    __libc_free(pointer);
}

}  // namespace

INTERPOSED_CXX void* operator new(size_t size) {
    if (void* pointer = newObject(size, 0)) return pointer;
    throw std::bad_alloc();
}
INTERPOSED_CXX void* operator new[](size_t size) {
    if (void* pointer = newObject(size, 0)) return pointer;
    throw std::bad_alloc();
}
INTERPOSED_CXX void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return newObject(size, 0);
}
INTERPOSED_CXX void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return newObject(size, 0);
}
INTERPOSED_CXX void* operator new(size_t size, std::align_val_t alignment) {
    if (void* pointer = newObject(size, (size_t)alignment)) return pointer;
    throw std::bad_alloc();
}
INTERPOSED_CXX void* operator new[](size_t size, std::align_val_t alignment) {
    if (void* pointer = newObject(size, (size_t)alignment)) return pointer;
    throw std::bad_alloc();
}
INTERPOSED_CXX void* operator new(size_t size, std::align_val_t alignment,
                                  const std::nothrow_t&) noexcept {
    return newObject(size, (size_t)alignment);
}
INTERPOSED_CXX void* operator new[](size_t size, std::align_val_t alignment,
                                    const std::nothrow_t&) noexcept {
    return newObject(size, (size_t)alignment);
}
INTERPOSED_CXX void operator delete(void* pointer) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete[](void* pointer) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete(void* pointer, size_t) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete[](void* pointer, size_t) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete(void* pointer, std::align_val_t) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete[](void* pointer, std::align_val_t) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    deleteObject(pointer);
}
INTERPOSED_CXX void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    deleteObject(pointer);
}

// --- the locks and waits

#define FORWARD_LOCK(name, signature, arguments)              \
    INTERPOSED int name signature {                           \
        static std::atomic<int(*) signature> cached{nullptr}; \
        note(Kind::lock);                                     \
        return next(#name, cached) arguments;                 \
    }

// Each line makes one exported function with its own cached pointer. The call is counted before it
// is forwarded, so time spent blocked does not delay the count, and a try-lock that fails counts
// too.
FORWARD_LOCK(pthread_mutex_lock, (pthread_mutex_t * mutex), (mutex))
FORWARD_LOCK(pthread_mutex_trylock, (pthread_mutex_t * mutex), (mutex))
FORWARD_LOCK(pthread_mutex_timedlock, (pthread_mutex_t * mutex, const timespec* until),
             (mutex, until))
FORWARD_LOCK(pthread_rwlock_rdlock, (pthread_rwlock_t * lock), (lock))
FORWARD_LOCK(pthread_rwlock_wrlock, (pthread_rwlock_t * lock), (lock))
FORWARD_LOCK(pthread_rwlock_tryrdlock, (pthread_rwlock_t * lock), (lock))
FORWARD_LOCK(pthread_rwlock_trywrlock, (pthread_rwlock_t * lock), (lock))
FORWARD_LOCK(pthread_spin_lock, (pthread_spinlock_t * lock), (lock))
FORWARD_LOCK(pthread_cond_wait, (pthread_cond_t * condition, pthread_mutex_t* mutex),
             (condition, mutex))
FORWARD_LOCK(pthread_cond_timedwait,
             (pthread_cond_t * condition, pthread_mutex_t* mutex, const timespec* until),
             (condition, mutex, until))
FORWARD_LOCK(sem_wait, (sem_t * semaphore), (semaphore))
FORWARD_LOCK(sem_timedwait, (sem_t * semaphore, const timespec* until), (semaphore, until))
