// An effect instance set up for watching the processing driver: filter
// "off", the distortion stage replaced by one that records the ticks and
// sub-blocks, Mix 1, and stereo buffers of test signal.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fake_host.h"
#include "recording_distortion.h"

constexpr float kFiltTypeOff = 0.005f;  // menu entry 0, "off"
constexpr float kDistTypeNone = 0.5f;   // type 49: no distortion processing

struct StereoBuffer {
    explicit StereoBuffer(int frames) : left((size_t)frames), right((size_t)frames) {}
    float** channels() {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<float> left, right;
    float* pointers[2];
};

// A reproducible test signal: a ramp of distinct values per channel.
inline StereoBuffer testSignal(int frames, float scale = 0.001f) {
    StereoBuffer buffer(frames);
    for (int j = 0; j < frames; ++j) {
        buffer.left[(size_t)j] = scale * (float)((j % 997) - 498);
        buffer.right[(size_t)j] = -0.5f * scale * (float)((j % 613) - 306) + 0.25f;
    }
    return buffer;
}

inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx = makeEffect();
        auto recorder = std::make_unique<RecordingDistortion>();
        stage = recorder.get();
        fx->engine().driver().distortion = std::move(recorder);
        fx->setParameter(kParamFiltType, kFiltTypeOff);
        fx->setParameter(kParamDistType, kDistTypeNone);
        fx->setParameter(kParamMix, 1.0f);
    }

    // Processes frames of test signal in blocks of blockSize (separate
    // input and output buffers); answers the output.
    StereoBuffer run(int frames, int blockSize) {
        StereoBuffer in = testSignal(frames);
        StereoBuffer out(frames);
        for (int start = 0; start < frames; start += blockSize) {
            int count = std::min(blockSize, frames - start);
            float* inputs[2] = {in.left.data() + start, in.right.data() + start};
            float* outputs[2] = {out.left.data() + start, out.right.data() + start};
            fx->processReplacing(inputs, outputs, count);
        }
        return out;
    }

    std::unique_ptr<MxAudio> fx;
    RecordingDistortion* stage = nullptr;
};
