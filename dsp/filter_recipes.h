// How the designer finds a family's work for a type code. Each family file
// publishes a table of its type codes with the recipe that writes the
// coefficients and the kernel that runs them; designFilter looks the code up.
#pragma once

#include <span>

#include "dsp/filter_state.h"

// Writes the family's coefficient words, stateClass and gain for the clamped
// cutoff and resonance. Never touches the delay memory.
using FilterRecipeProc = void (*)(FilterState* state, float cutoff, float resonance,
                                  int sampleRate);

struct FilterRecipe {
    int code;
    FilterRecipeProc design;
    FilterKernel kernel;
    FilterStereoKernel stereoKernel;  // null: the caller runs kernel per channel
};

std::span<const FilterRecipe> biquadRecipes();
std::span<const FilterRecipe> svfRecipes();
std::span<const FilterRecipe> ladderRecipes();
std::span<const FilterRecipe> phaserRecipes();
std::span<const FilterRecipe> combRecipes();
std::span<const FilterRecipe> delayRecipes();
std::span<const FilterRecipe> modulationRecipes();
