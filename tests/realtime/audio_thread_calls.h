// Counts the heap and lock calls one thread makes while it renders, and
// tells whose they are. The library that implements this (a shared
// library the test program is linked with, ahead of the C library) defines
// malloc, calloc, realloc, free, the aligned allocators, operator new and
// delete, and the pthread mutex, read-write lock, spin lock, condition and
// semaphore waits, so every such call in the process passes through it.
//
// A call made on the counting thread is the plug-in's when the innermost
// frame of its stack that belongs to the plug-in binary or the program
// lies in the plug-in: the plug-in's own code (or a library it called, the
// C++ run-time's operator new for one) asked for it. A call made by the
// program, the host, is the host's, even from within a callback the
// plug-in made.
#pragma once

#include <cstdint>
#include <string>

#define AUDIO_THREAD_CALLS_API __attribute__((visibility("default")))

struct AudioThreadCalls {
    // The plug-in's.
    uint64_t allocations = 0;  // malloc, calloc, realloc, the aligned ones, new
    uint64_t releases = 0;     // free, delete
    uint64_t locks = 0;        // lock, try-lock and wait calls
    // The host's (or made where neither the plug-in nor the program is on
    // the stack).
    uint64_t hostCalls = 0;
};

// Where the binary at path (loaded already) lies in memory; false when it
// is not loaded. Its calls count as the plug-in's from now on.
AUDIO_THREAD_CALLS_API bool watchPluginBinary(const std::string& path);

// Counting on the calling thread from now until stopCounting(), from zero;
// the calls between a pause and the next resume are not counted.
AUDIO_THREAD_CALLS_API void startCounting();
AUDIO_THREAD_CALLS_API void pauseCounting();
AUDIO_THREAD_CALLS_API void resumeCounting();
AUDIO_THREAD_CALLS_API AudioThreadCalls stopCounting();

// The stacks of the first few calls counted as the plug-in's since the
// last startCounting(), one frame per line with its symbol; empty when
// there were none.
AUDIO_THREAD_CALLS_API std::string pluginCallStacks();

// Whether the interposed functions are the ones the process calls (false
// when another allocator was loaded ahead of them, a sanitizer's for
// one): counts an allocation of its own.
AUDIO_THREAD_CALLS_API bool interpositionWorks();
