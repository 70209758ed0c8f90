// Lists of filter types for tests and benchmarks, taken from the families'
// recipe tables and named as the menu names them: the types built on
// recursive sections, and the delay-line and modulation types.
#pragma once

#include <algorithm>
#include <vector>

#include "dsp/filter_recipes.h"
#include "dsp/filter_types.h"

namespace filter_test {

struct NamedType {
    const char* name;
    int code;
};

// The menu's name of a type code; "?" for a code the menu does not have.
inline const char* typeNameOf(int code) {
    for (int entry = 0; entry < kFilterTypeCount; ++entry)
        if (filterTypeCodes[entry] == code) return filterTypeNames[entry];
    return "?";
}

// Every type of the recursive families, in order of type code.
inline const std::vector<NamedType>& recursiveFilterTypes() {
    static const std::vector<NamedType> types = [] {
        std::vector<NamedType> list;
        for (auto family : {biquadRecipes, svfRecipes, ladderRecipes, phaserRecipes})
            for (const FilterRecipe& recipe : family())
                list.push_back({typeNameOf(recipe.code), recipe.code});
        std::sort(list.begin(), list.end(),
                  [](const NamedType& a, const NamedType& b) { return a.code < b.code; });
        return list;
    }();
    return types;
}

// Every type of the comb, delay and modulation families, in menu order.
inline const std::vector<NamedType>& delayLineAndModulationTypes() {
    static const std::vector<NamedType> types = [] {
        std::vector<NamedType> list;
        for (int entry = 0; entry < kFilterTypeCount; ++entry)
            for (auto family : {combRecipes, delayRecipes, modulationRecipes})
                for (const FilterRecipe& recipe : family())
                    if (recipe.code == filterTypeCodes[entry])
                        list.push_back({filterTypeNames[entry], recipe.code});
        return list;
    }();
    return types;
}

}  // namespace filter_test
