// Times processReplacing alone, as a host calls it: the plug-in binary is
// loaded through the host library and fed a stereo sine in blocks of the
// sizes given, with nothing else in the loop (no file, no progress output).
// Prints the cost per call and per frame for each block size. A measuring
// tool, not a test: it asserts nothing.
//
//   vornak_process_call_timing PLUGIN [SECONDS [BLOCK...]]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/audio_buffers.h"
#include "host/plugin_host.h"

namespace {

constexpr float kSampleRate = 44100.0f;

struct Timing {
    long long calls = 0;
    double seconds = 0;
};

bool timeBlocks(const std::string& plugin, double audioSeconds, VstInt32 block, Timing& timing) {
    PluginHost host;
    if (!host.load(plugin)) {
        std::fprintf(stderr, "%s: %s\n", plugin.c_str(), host.error().c_str());
        return false;
    }
    host.open();
    host.setSampleRate(kSampleRate);
    host.setBlockSize(block);
    host.mainsChanged(true);

    AudioBuffers buffers(2, 2, block);
    long long totalFrames = std::llround(audioSeconds * (double)kSampleRate);
    long long phase = 0;
    auto fill = [&](VstInt32 frames) {
        for (int c = 0; c < 2; ++c)
            for (VstInt32 i = 0; i < frames; ++i)
                buffers.input(c)[i] = 0.5f * std::sin(0.0626f * (float)((phase + i) % 1000));
        phase += frames;
    };

    // The input is prepared ahead for one block and reused: the clock sees
    // the plug-in's calls and the loop around them only.
    fill(block);
    auto start = std::chrono::steady_clock::now();
    for (long long done = 0; done < totalFrames;) {
        auto frames = (VstInt32)std::min<long long>(block, totalFrames - done);
        host.processReplacing(buffers, frames);
        done += frames;
        ++timing.calls;
    }
    auto stop = std::chrono::steady_clock::now();
    timing.seconds = std::chrono::duration<double>(stop - start).count();
    host.clearCalls();
    host.mainsChanged(false);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PLUGIN [SECONDS [BLOCK...]]\n", argv[0]);
        return 2;
    }
    std::string plugin = argv[1];
    double audioSeconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    std::vector<VstInt32> blocks;
    for (int i = 3; i < argc; ++i) blocks.push_back((VstInt32)std::atoi(argv[i]));
    if (blocks.empty()) blocks = {64, 4096};

    for (VstInt32 block : blocks) {
        if (block < 1) {
            std::fprintf(stderr, "block sizes are whole numbers from 1\n");
            return 2;
        }
        Timing timing;
        if (!timeBlocks(plugin, audioSeconds, block, timing)) return 1;
        double perCall = timing.seconds / (double)timing.calls;
        double frames = audioSeconds * (double)kSampleRate;
        std::printf("block %5d: %8lld calls, %.3f s, %8.3f us per call, %6.2f ns per frame\n",
                    (int)block, timing.calls, timing.seconds, perCall * 1e6,
                    timing.seconds / frames * 1e9);
    }
    return 0;
}
