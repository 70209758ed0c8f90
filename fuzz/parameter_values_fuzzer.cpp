// Fuzz target: parameter values of every kind (NaN, infinities, negatives,
// huge and tiny numbers, any index) and odd sample rates, each round
// followed by a processed block, the display texts and the response curve.
// Nothing may crash or reach undefined behaviour; the display texts stay
// within the VST length; and while every value given was inside 0..1 and
// the sample rate a real one, the output must stay finite.
//
// Byte format (numbers little-endian; data that ends inside a round ends
// the input):
//   byte     sample rate: an entry of kRates (the low 4 bits)
//   rounds:
//     byte   n: the low 4 bits are the parameter changes that follow, bit 4
//            a program switch (next byte: the program), bit 5 the
//            response curve after the block
//     n ×    index byte (signed: out-of-range indices too), then a value
//            byte v: v < 128 picks kValues[v % 16], otherwise 4 raw bytes
//     2      bytes of frame count (low 12 bits)
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzz/fuzz_host.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

constexpr float kRates[16] = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 192000.0f, 88200.0f,
                              8000.0f,  11025.0f, kNaN,     0.0f,     -44100.0f, 1e9f,
                              kInf,     1.0f,     FLT_MAX,  FLT_MIN};
constexpr float kValues[16] = {kNaN,  -kNaN,   kInf,     -kInf,          -1.0f, -1e30f,
                               1e30f, FLT_MAX, -FLT_MAX, FLT_MIN / 4.0f, 0.0f,  1.0f,
                               0.5f,  -0.0f,   2.0f,     0.9999f};

class Reader {
public:
    Reader(const uint8_t* input, size_t length) : data(input), size(length) {}
    bool has(size_t bytes) const { return size - at >= bytes; }
    // Past the end every byte reads as 0.
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t raw(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= (uint32_t)byte() << (8 * i);
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr int kMaxFrames = 4095;

bool isReal(float rate) {
    return std::isfinite(rate) && rate >= 8000.0f && rate <= 192000.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto effect = makeFuzzEffect();
    static std::vector<float> left(kMaxFrames), right(kMaxFrames);
    static int32_t heights[180];
    Reader in(data, size);
    if (!in.has(1)) return 0;

    float rate = kRates[in.byte() & 15];
    effect->setSampleRate(rate);
    // Values of the factory programs are all inside 0..1.
    bool boundedSoFar = isReal(rate);

    while (in.has(1)) {
        uint8_t round = in.byte();
        for (int n = round & 15; n > 0 && in.has(2); --n) {
            VstInt32 index = (int8_t)in.byte();
            uint8_t v = in.byte();
            float value = 0.0f;
            if (v < 128) {
                value = kValues[v % 16];
            } else if (in.has(4)) {
                uint32_t bits = in.raw(4);
                std::memcpy(&value, &bits, sizeof value);
            }
            effect->setParameter(index, value);
            if (index >= 0 && index < kParamCount && !(value >= 0.0f && value <= 1.0f))
                boundedSoFar = false;
        }
        if ((round & 16) && in.has(1)) effect->setProgram((int8_t)in.byte());
        if (!in.has(2)) break;

        int frames = (int)(in.raw(2) & kMaxFrames);
        for (int j = 0; j < frames; ++j) {
            left[(size_t)j] = 0.5f * std::sin(0.03f * (float)j);
            right[(size_t)j] = 0.5f * std::cos(0.021f * (float)j);
        }
        float* channels[2] = {left.data(), right.data()};
        effect->processReplacing(channels, channels, frames);
        if (boundedSoFar)
            for (int j = 0; j < frames; ++j)
                if (!std::isfinite(left[(size_t)j]) || !std::isfinite(right[(size_t)j]))
                    __builtin_trap();

        for (int index = 0; index < kParamCount; ++index) {
            char text[256] = {};
            effect->getParameterDisplay(index, text);
            if (strnlen(text, sizeof text) > (size_t)kVstMaxParamStrLen - 1) __builtin_trap();
        }
        if (round & 32) effect->engine().getResponse(heights, 180);
    }
    return 0;
}
