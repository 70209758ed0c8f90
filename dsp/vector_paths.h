// Which vector width the data-parallel loops use, chosen once when the
// library loads: AVX2 where the processor has it, else SSE2, which every
// x86-64 machine has. Both paths give the same bits (they run the same
// single-precision and integer operations lane by lane), so the choice
// never changes the sound; it only changes the speed.
//
// The AVX2 code is compiled with function-level target attributes in files
// of its own (the rest of the library stays SSE2). The Windows build keeps
// SSE2 only: mingw-w64's gcc does not align the stack for 32-byte spills of
// AVX registers, so AVX2 code built by it can fault.
#pragma once

// Whether the AVX2 paths are compiled in and the processor runs them.
bool avx2PathAvailable();
