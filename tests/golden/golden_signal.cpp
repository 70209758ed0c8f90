/*
 * Fills each channel in its own pass, with its own saw steps, noise seed and click offset. Chord,
 * hiss and click are summed before the loud gain, so the gain lifts all three; silence comes last
 * and overrides everything.
 */
#include "tests/golden/golden_signal.h"

#include <cstddef>
#include <cstdint>

namespace {

// Phase increments of 110, 138.6 and 164.8 Hz at 44100 Hz (2^32 per period);
// the right channel runs about 0.3 % higher.
constexpr uint32_t kSawSteps[2][3] = {
    {10713070u, 13498469u, 16050127u},
    {10745210u, 13538964u, 16098278u},
};
constexpr float kTwoToMinus31 = 4.656612873077393e-10f;
constexpr float kTwoToMinus23 = 1.1920928955078125e-7f;

}  // namespace

GoldenSignal makeGoldenSignal(int frames) {
    GoldenSignal signal;
    signal.left.resize((size_t)frames);
    signal.right.resize((size_t)frames);
    // For 88200 frames the loud stretch runs from 26460 up to 39690, and the silence starts at
    // 74970.
    const int loudFrom = frames * 3 / 10, loudTo = frames * 9 / 20;
    const int silentFrom = frames - frames * 3 / 20;
    for (int c = 0; c < 2; ++c) {
        float* out = c == 0 ? signal.left.data() : signal.right.data();
        uint32_t phases[3] = {0u, 0x40000000u, 0x80000000u};
        uint32_t noise = c == 0 ? 0x1234567u : 0x89abcdefu;
        const int clickOffset = c == 0 ? 0 : 3001;
        for (int i = 0; i < frames; ++i) {
            float chord = 0.0f;
            for (int v = 0; v < 3; ++v) {
                // Unsigned overflow wraps the phase into its next period.
                phases[v] += kSawSteps[c][v];
                chord += (float)(int32_t)phases[v] * kTwoToMinus31 * 0.15f;
            }
            noise = noise * 1664525u + 1013904223u;
            // The shift leaves 24 signed bits, which a float holds exactly.
            float hiss = (float)((int32_t)noise >> 8) * kTwoToMinus23 * 0.05f;
            float x = chord + hiss;
            // The right channel first clicks at frame 8024, as 8024 + 3001 = 11025.
            if ((i + clickOffset) % 11025 == 0) x += ((i / 11025) % 2 == 0) ? 0.9f : -0.9f;
            if (i >= loudFrom && i < loudTo) x *= 4.0f;
            if (i >= silentFrom) x = 0.0f;
            out[i] = x;
        }
    }
    return signal;
}
