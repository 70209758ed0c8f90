/*
 * Turns the covering array's rows of level numbers into the settings of stress runs, in row order.
 */
#include "stress_cases.h"

#include "covering_array.h"

namespace stress {

std::vector<StressCase> stressCases() {
    std::vector<StressCase> cases;
    for (const CoveringRow& row : pairwiseCoveringArray(factorLevels())) {
        // Filter and distortion levels are used directly; the others index value tables, so rate
        // level 2 becomes 48000 Hz.
        cases.push_back({row[kFilter], row[kDistortion], kRoutings[row[kRouting]],
                         kLevels3[row[kCutoff]], kLevels3[row[kReso]], kLevels3[row[kDrive]],
                         kSampleRates[row[kRate]], kBlockSizes[row[kBlock]]});
    }
    return cases;
}

}  // namespace stress
