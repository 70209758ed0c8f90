#include "tests/golden/golden_cases.h"

#include <cstdio>

#include "dsp/distortion.h"
#include "dsp/filter_types.h"
#include "tests/golden/golden_signal.h"

namespace {

enum : int { kFiltType, kCutoff, kReso, kDistType, kDrive, kDistRout, kMix, kBypass };

constexpr int kBlockSizes[] = {64, 512, 1000};

// Menu names as case names: spaces and anything unusual become '_'.
std::string slug(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        char ch = *p;
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                     (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
        out += plain ? ch : '_';
    }
    return out;
}

std::string printed(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Filter entry, cutoff and resonance; distortion off, before the filter,
// full mix.
std::array<float, 8> filterSettings(int entry, float cutoff, float reso) {
    return {menuValue(entry), cutoff, reso, menuValue(0), 0.5f, 0.0f, 1.0f, 0.0f};
}

class CaseList {
public:
    // Block sizes and buffer layouts rotate through the list, so every
    // family meets each of them.
    void add(std::string name, int program, std::array<float, 8> params,
             std::vector<GoldenChange> changes = {}, float rate = 44100.0f, int blockSize = 0) {
        int n = (int)cases.size();
        if (blockSize == 0) blockSize = kBlockSizes[n % 3];
        cases.push_back(
            {std::move(name), program, params, rate, blockSize, (n / 3) % 2 == 1, changes});
    }
    std::vector<GoldenCase> cases;
};

constexpr int kSecond = 44100;

}  // namespace

float menuValue(int entry) {
    return ((float)entry + 0.5f) / 100.0f;
}

std::vector<GoldenCase> goldenCases() {
    CaseList list;

    for (int p = 0; p < 100; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "program/%03d", p);
        list.add(name, p, {});
    }

    const float settings[4][2] = {{0.3f, 0.2f}, {0.7f, 0.9f}, {0.3f, 0.9f}, {0.7f, 0.2f}};
    for (int entry = 0; entry < kFilterTypeCount; ++entry)
        for (const auto& s : settings)
            list.add("filter/" + slug(filterTypeNames[entry]) + printed("/c%.1f", s[0]) +
                         printed("r%.1f", s[1]),
                     -1, filterSettings(entry, s[0], s[1]));

    for (int type = 0; type < kDistortionTypeCount; ++type)
        for (float routing : {0.0f, 1.0f})
            for (float drive : {0.3f, 0.8f}) {
                auto params = filterSettings(1, 0.6f, 0.5f);  // "LP 30dB"
                params[kDistType] = menuValue(type);
                params[kDrive] = drive;
                params[kDistRout] = routing;
                list.add("distortion/" + slug(distortionTypeNames[type]) +
                             (routing > 0.5f ? "/post" : "/pre") + printed("/d%.1f", drive),
                         -1, params);
            }

    // Cutoff and resonance jump while audio runs: the smoothing, a redesign
    // at every tick and, for the delay lines, the glide between lengths.
    const int swept[] = {1, 3, 4, 9, 14, 24, 33, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46};
    for (int entry : swept)
        list.add("sweep/" + slug(filterTypeNames[entry]), -1, filterSettings(entry, 0.2f, 0.1f),
                 {{kSecond / 2, kCutoff, 0.85f},
                  {kSecond * 6 / 5, kReso, 0.75f},
                  {kSecond * 3 / 2, kCutoff, 0.35f}});

    // Type, routing and distortion switches: the records are cleared and
    // the stage's memory carries on.
    list.add("switch/filter-types", -1, filterSettings(1, 0.5f, 0.5f),
             {{kSecond / 3, kFiltType, menuValue(35)},
              {kSecond * 2 / 3, kFiltType, menuValue(11)},
              {kSecond, kFiltType, menuValue(43)},
              {kSecond * 4 / 3, kFiltType, menuValue(4)}});
    auto shaped = filterSettings(13, 0.55f, 0.6f);
    shaped[kDistType] = menuValue(2);
    shaped[kDrive] = 0.7f;
    list.add("switch/routing-and-shapes", -1, shaped,
             {{kSecond / 4, kDistRout, 1.0f},
              {kSecond / 2, kDistType, menuValue(7)},
              {kSecond * 3 / 4, kDistRout, 0.5f},
              {kSecond, kDistType, menuValue(5)},
              {kSecond * 5 / 4, kDrive, 0.95f}});

    // The dry/wet mix and bypass.
    for (float mix : {0.0f, 0.25f, 0.5f, 0.9f}) {
        auto params = filterSettings(7, 0.45f, 0.7f);  // "LP Elliptic"
        params[kMix] = mix;
        list.add(printed("mix/LP_Elliptic/m%.2f", mix), -1, params);
    }
    auto comb = filterSettings(34, 0.5f, 0.8f);
    comb[kMix] = 0.6f;
    list.add("mix/Comb_2x/m0.60", -1, comb, {{kSecond, kMix, 0.3f}});
    list.add("bypass/LP_Moog", -1, filterSettings(4, 0.4f, 0.8f),
             {{kSecond / 2, kBypass, 0.51f}, {kSecond, kBypass, 0.5f}});

    // Other sample rates: other tick spacing and designs.
    for (float rate : {22050.0f, 48000.0f, 96000.0f})
        for (int entry : {1, 3, 4, 37, 39, 43})
            list.add("rate/" + slug(filterTypeNames[entry]) + printed("/%.0f", rate), -1,
                     filterSettings(entry, 0.6f, 0.6f), {}, rate);

    // Block sizes that end mid-way through every unrolled loop.
    for (int blockSize : {1, 3, 37, 4096})
        for (int entry : {1, 3, 4, 33, 38, 42})
            list.add("blocks/" + slug(filterTypeNames[entry]) + "/b" + std::to_string(blockSize),
                     -1, filterSettings(entry, 0.65f, 0.55f), {}, 44100.0f, blockSize);

    return list.cases;
}
