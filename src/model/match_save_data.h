#pragma once

#include <cstdint>
#include <string>

#include "model/types.h"

namespace bivo {

// The state of a board in progress as the match hands it to the save records and takes it back:
// the save manager turns it into its ongoing save record and builds it from one.
struct BivoOngoingMatchSaveData {
    BivoDifficultyType diffType = BivoDifficultyType::EASY;
    std::int32_t boardNum = 0;
    // Elapsed whole seconds (at least MIN_VALID_BEST_TIME_SECS when built by the match).
    std::int32_t currentMatchTime = 0;
    // One digit per square, row-major: '0' unknown, '1' grass, '2' tent; tree squares '0'.
    std::string squaresStateString;
    // One link character per tree, trees in row-major order of the grid.
    std::string treeLinksString;
};

// A finished board as the match hands it to the save records.
struct BivoFinishedMatchSaveData {
    BivoDifficultyType diffType = BivoDifficultyType::EASY;
    std::int32_t boardNum = 0;
    std::int32_t bestTimeSecs = 0;
};

}  // namespace bivo
