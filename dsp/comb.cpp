#include "dsp/filter_recipes.h"

// Not designed yet: until this family exists its codes run the pass-through
// kernel (designFilter answers it for codes no family publishes).
std::span<const FilterRecipe> combRecipes() { return {}; }
