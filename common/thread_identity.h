// A number that tells the calling thread apart from every other thread
// running in the process; never 0, so 0 can stand for "no thread".
//
// On Windows it is the system's thread id, read without the threads
// library: std::this_thread::get_id() asks winpthreads there, and the copy
// of winpthreads inside a plug-in DLL takes a thread-local slot of the
// process the first time it is asked and never returns it when the DLL is
// unloaded. The process has about a thousand such slots, so a host that
// loaded and unloaded the DLL that often would run out of them.
#pragma once

#include <cstdint>

uint64_t callingThreadIdentity();
