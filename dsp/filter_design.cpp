/*
 * Looks a type code up across the family tables, lets the matching recipe fill the record, and
 * answers the kernel that runs on it. Header words 0..3 double as the key that tells whether the
 * stored design is still current. Reset and copy find their words through the state class in word
 * 8, which a recipe writes, so they belong after a design.
 */
#include "dsp/filter_design.h"

#include <algorithm>
#include <cstring>

#include "dsp/fast_math.h"
#include "dsp/filter_recipes.h"
#include "dsp/filter_record_layout.h"
#include "dsp/filter_types.h"

namespace {

using TableSource = std::span<const FilterRecipe> (*)();
constexpr TableSource kFamilies[] = {
    biquadRecipes, svfRecipes,   ladderRecipes,     phaserRecipes,
    combRecipes,   delayRecipes, modulationRecipes,
};

const FilterRecipe* findRecipe(int typeCode) {
    for (TableSource family : kFamilies)
        for (const FilterRecipe& recipe : family())
            if (recipe.code == typeCode) return &recipe;
    return nullptr;
}

// Limits to 0..1; NaN becomes 0 so that no NaN ever reaches a recipe.
float clampUnit(float x) {
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// Words first..last; nothing when last < first.
void zeroWords(FilterState* state, int first, int last) {
    if (last >= first) std::fill(state->w + first, state->w + last + 1, 0.0f);
}

void copyWords(const FilterState* source, FilterState* target, int first, int last) {
    if (last >= first) std::copy(source->w + first, source->w + last + 1, target->w + first);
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
    // Compared before the header is overwritten below and after the clamping: a NaN cutoff is
    // already 0 here, so it can match the stored value.
    bool unchanged = state->w[kWordTypeCode] == (float)typeCode &&
                     state->w[kWordSampleRate] == (float)sampleRate &&
                     state->w[kWordCutoff] == cutoff && state->w[kWordResonance] == resonance;
    state->w[kWordTypeCode] = (float)typeCode;
    state->w[kWordSampleRate] = (float)sampleRate;
    state->w[kWordCutoff] = cutoff;
    state->w[kWordResonance] = resonance;

    const FilterRecipe* recipe = typeCode == kTypeCodeOff ? nullptr : findRecipe(typeCode);
    if (!recipe) return passThroughKernel;
    // Skipping a repeat matters for the glided delays: designGlidedDelay run again would make the
    // current length the glide's start as well as its target, ending a running glide at once.
    if (!unchanged) recipe->design(state, cutoff, resonance, sampleRate);
    return recipe->kernel;
}

void resetFilterState(FilterState* state) {
    const FilterRecordLayout* layout = filterRecordLayout(*state);
    if (!layout) return;
    const int first = layout->memory.first, last = lastClearedWord(*layout);
    // For a glided delay this clears words 20..32807 (40 + 32768 - 1), while the lengths and the
    // glide count in words 10..17 stay.
    if (layout->tapTableStart == 0) return zeroWords(state, first, last);
    // The tap table lies inside the memory span and belongs to the design.
    zeroWords(state, first, layout->tapTableStart - 1);
    zeroWords(state, layout->tapTableStart + tapTableLength(*layout, *state), last);
}

void copyFilterDesign(const FilterState* source, FilterState* target) {
    // The four inputs travel along, so a later designFilter on the target with the same inputs
    // skips the recipe.
    copyWords(source, target, 0, kFilterHeaderWords - 1);
    const FilterRecordLayout* layout = filterRecordLayout(*source);
    if (!layout) return;
    copyWords(source, target, layout->coefficients.first, layout->coefficients.last);
    copyWords(source, target, layout->moreCoefficients.first, layout->moreCoefficients.last);
    const int taps = tapTableLength(*layout, *source);
    // Without a tap table both the start and taps are 0, so the range is 0..-1 and nothing is
    // copied.
    copyWords(source, target, layout->tapTableStart, layout->tapTableStart + taps - 1);
}

// Position 1 gives 0.45 at 44100 Hz and 0.225 at 88200 Hz, the same 19845 Hz either way.
float normalizedCutoff(float pos, int sampleRate) {
    return fastExp(-6.0f * (1.0f - pos)) * 0.45f / (float)sampleRate * 44100.0f;
}
