#include "dsp/filter_design.h"

#include <algorithm>
#include <cstring>

#include "dsp/fast_math.h"
#include "dsp/filter_recipes.h"
#include "dsp/filter_types.h"

namespace {

using TableSource = std::span<const FilterRecipe> (*)();
constexpr TableSource kFamilies[] = {
    biquadRecipes, svfRecipes,   ladderRecipes,    phaserRecipes,
    combRecipes,   delayRecipes, modulationRecipes,
};

const FilterRecipe* findRecipe(int typeCode) {
    for (TableSource family : kFamilies)
        for (const FilterRecipe& recipe : family())
            if (recipe.code == typeCode) return &recipe;
    return nullptr;
}

// Limits to 0..1; NaN becomes 0 so that no NaN ever reaches a recipe.
float clampUnit(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

void zeroWords(FilterState* state, int first, int last) {
    std::fill(state->w + first, state->w + last + 1, 0.0f);
}

void copyWords(const FilterState* source, FilterState* target, int first, int last) {
    std::copy(source->w + first, source->w + last + 1, target->w + first);
}

// Diffusers keep their tap table in words 30 .. 30 + n - 1, n in word 12.
constexpr int kTapTableStart = 30;
constexpr int kTapTableMax = 4000 - kTapTableStart;  // the delay line starts at word 4000

int tapCountOf(const FilterState* state) {
    return std::clamp(truncToInt(state->w[12]), 0, kTapTableMax);
}

}  // namespace

void passThroughKernel(float*, int, FilterState*) {}

void passThroughStereoKernel(float*, float*, int, FilterState*, FilterState*) {}

FilterStereoKernel stereoKernelOf(FilterKernel kernel) {
    if (kernel == passThroughKernel) return passThroughStereoKernel;
    // Types that share a kernel share its stereo form.
    for (TableSource family : kFamilies)
        for (const FilterRecipe& recipe : family())
            if (recipe.kernel == kernel) return recipe.stereoKernel;
    return nullptr;
}

FilterKernel designFilter(int sampleRate, int typeCode, float cutoff, float resonance,
                          FilterState* state) {
    resonance = clampUnit(resonance);
    cutoff = clampUnit(cutoff);
    bool unchanged = state->w[kWordTypeCode] == (float)typeCode &&
                     state->w[kWordSampleRate] == (float)sampleRate &&
                     state->w[kWordCutoff] == cutoff && state->w[kWordResonance] == resonance;
    state->w[kWordTypeCode] = (float)typeCode;
    state->w[kWordSampleRate] = (float)sampleRate;
    state->w[kWordCutoff] = cutoff;
    state->w[kWordResonance] = resonance;

    const FilterRecipe* recipe = typeCode == kTypeCodeOff ? nullptr : findRecipe(typeCode);
    if (!recipe) return passThroughKernel;
    if (!unchanged) recipe->design(state, cutoff, resonance, sampleRate);
    return recipe->kernel;
}

void resetFilterState(FilterState* state) {
    switch (truncToInt(state->w[kWordStateClass])) {
    case 0:
    case 1:
    case 2:
        zeroWords(state, 30, 42);
        break;
    case 3:
    case 9:
        zeroWords(state, 20, 22);
        break;
    case 4:
    case 5:
    case 6:
    case 8:
    case 11:
        zeroWords(state, 20, 20 + 32788 - 1);
        break;
    case 7:
        zeroWords(state, 20, 20);
        break;
    case 10:
        zeroWords(state, 20, 33);
        break;
    case 12: {
        int n = tapCountOf(state);
        zeroWords(state, 20, kTapTableStart - 1);
        zeroWords(state, kTapTableStart + n, 36767);
        break;
    }
    default:
        break;
    }
}

void copyFilterDesign(const FilterState* source, FilterState* target) {
    copyWords(source, target, 0, 9);
    switch (truncToInt(source->w[kWordStateClass])) {
    case 0:
    case 1:
    case 2:
        copyWords(source, target, 10, 14);
        copyWords(source, target, 20, 24);
        break;
    case 3:
        copyWords(source, target, 10, 14);
        break;
    case 4:
    case 5:
    case 6:
    case 8:
    case 10:
    case 11:
        copyWords(source, target, 10, 17);
        break;
    case 7:
    case 9:
        copyWords(source, target, 10, 11);
        break;
    case 12: {
        copyWords(source, target, 10, 14);
        int n = tapCountOf(source);
        if (n > 0) copyWords(source, target, kTapTableStart, kTapTableStart + n - 1);
        break;
    }
    default:
        break;
    }
}

float normalizedCutoff(float pos, int sampleRate) {
    return fastExp(-6.0f * (1.0f - pos)) * 0.45f / (float)sampleRate * 44100.0f;
}
