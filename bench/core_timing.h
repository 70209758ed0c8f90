// What one core of this machine does per cycle, measured rather than looked
// up, so the kernels' floors are in cycles of the core they run on:
//
//   clock      cycles per nanosecond, from a chain of dependent integer
//              additions (one cycle each on every x86-64 core)
//   latency    cycles from a single-precision add, multiply or divide to a
//              dependent one (addss, mulss, divss chains); a recursion's
//              own critical path is timed as a chain of its operations in
//              their order (chainCycles), which includes the forwarding
//              delays between the adder and the multiplier
//   issue      independent vector adds and multiplies, half each, retired
//              per cycle (eight independent chains of addps and mulps)
//
// The chains are written in inline assembly so the compiler can neither fold
// nor reorder them. x86-64 only, like the benchmarks.
#pragma once

#include <chrono>

struct CoreTiming {
    double cyclesPerNs;
    double addLatency, mulLatency, divLatency;  // cycles
    double vectorOpsPerCycle;                   // adds and multiplies together
};

namespace core_timing_detail {

template <class Body>
double nanosecondsOf(Body body) {
    double best = 1e300;
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto t0 = std::chrono::steady_clock::now();
        body();
        auto t1 = std::chrono::steady_clock::now();
        double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        if (ns < best) best = ns;
    }
    return best;
}

constexpr int kRounds = 1 << 18;

inline double cyclesPerNs() {
    double ns = nanosecondsOf([] {
        unsigned long x = 1;
        for (int i = 0; i < kRounds; ++i)
            asm volatile(
                "add %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\t"
                "add %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\t"
                "add %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\t"
                "add %0, %0\n\tadd %0, %0\n\tadd %0, %0\n\tadd %0, %0"
                : "+r"(x));
    });
    return 16.0 * kRounds / ns;
}

// Nanoseconds of kRounds · 8 dependent steps of one scalar instruction.
#define VORNAK_CHAIN8(op) op "\n\t" op "\n\t" op "\n\t" op "\n\t" op "\n\t" op "\n\t" op "\n\t" op
inline double addChainNs() {
    return nanosecondsOf([] {
        float x = 1.0f, zero = 0.0f;
        for (int i = 0; i < kRounds; ++i)
            asm volatile(VORNAK_CHAIN8("addss %1, %0") : "+x"(x) : "x"(zero));
    });
}
inline double mulChainNs() {
    return nanosecondsOf([] {
        float x = 1.0f, one = 1.0f;
        for (int i = 0; i < kRounds; ++i)
            asm volatile(VORNAK_CHAIN8("mulss %1, %0") : "+x"(x) : "x"(one));
    });
}
inline double divChainNs() {
    return nanosecondsOf([] {
        float x = 1.0f, one = 1.0f;
        for (int i = 0; i < kRounds; ++i)
            asm volatile(VORNAK_CHAIN8("divss %1, %0") : "+x"(x) : "x"(one));
    });
}
#undef VORNAK_CHAIN8

// Eight independent chains, four of adds and four of multiplies.
inline double issueNs() {
    return nanosecondsOf([] {
        typedef float V __attribute__((vector_size(16)));
        V a = {1, 1, 1, 1}, b = a, c = a, d = a, e = a, f = a, g = a, h = a;
        V zero = {0, 0, 0, 0}, one = a;
        for (int i = 0; i < kRounds; ++i)
            asm volatile(
                "addps %8, %0\n\tmulps %9, %1\n\taddps %8, %2\n\tmulps %9, %3\n\t"
                "addps %8, %4\n\tmulps %9, %5\n\taddps %8, %6\n\tmulps %9, %7\n\t"
                "addps %8, %0\n\tmulps %9, %1\n\taddps %8, %2\n\tmulps %9, %3\n\t"
                "addps %8, %4\n\tmulps %9, %5\n\taddps %8, %6\n\tmulps %9, %7"
                : "+x"(a), "+x"(b), "+x"(c), "+x"(d), "+x"(e), "+x"(f), "+x"(g), "+x"(h)
                : "x"(zero), "x"(one));
    });
}

}  // namespace core_timing_detail

// Cycles per pass of a chain of dependent scalar operations, each operand
// of the form "op %1, %0" (%1 = 1.0, %2 = 0.0, %3 = the sign-clearing mask,
// so the value stays 1 and never becomes denormal).
#define VORNAK_CHAIN_CYCLES(ops)                                                          \
    ([] {                                                                                 \
        using namespace core_timing_detail;                                               \
        double ns = nanosecondsOf([] {                                                    \
            typedef float V __attribute__((vector_size(16)));                             \
            V x = {1, 1, 1, 1}, one = x, zero = {0, 0, 0, 0};                             \
            typedef int M __attribute__((vector_size(16)));                               \
            M mask = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};                    \
            for (int i = 0; i < kRounds; ++i)                                             \
                asm volatile(ops ops ops ops : "+x"(x) : "x"(one), "x"(zero), "x"(mask)); \
        });                                                                               \
        return ns * coreTiming().cyclesPerNs / (4.0 * kRounds);                           \
    }())

// Measured once per process.
inline const CoreTiming& coreTiming() {
    static const CoreTiming timing = [] {
        using namespace core_timing_detail;
        double clock = cyclesPerNs();
        double ops = 8.0 * kRounds;
        return CoreTiming{clock, addChainNs() * clock / ops, mulChainNs() * clock / ops,
                          divChainNs() * clock / ops, 16.0 * kRounds / (issueNs() * clock)};
    }();
    return timing;
}
