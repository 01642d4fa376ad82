#pragma once

#include <cstdint>
#include <memory>

#include "model/types.h"
#include "solver/boardgen_version.h"

namespace bivo {

class BivoStaticBoardRaw;

// One accepted board from a seed, made on one thread the way a generation run makes it: attempt
// k (k = 0, 1, ...) draws from BivoBoardgenRandom::AttemptSeed(runSeed, difficulty, board, k) and
// the first attempt the solver accepts is the board. With size -1 the size follows the board
// number; `bivo-boardgen generate --seed S` makes the same board for the same number.
struct BivoSeededBoardRequest {
    BivoDifficultyType diff = BivoDifficultyType::EASY;
    std::int32_t boardNum = 1;
    std::int32_t size = -1;
    std::uint64_t runSeed = 0;
    // As `bivo-boardgen generate --generator`; the daily and endless boards are version 1.
    BivoBoardgenVersion version = BivoBoardgenVersion::V1;
};

// The board has its arrays parsed and keeps its texts. `attempts`, when given, receives the
// attempts it took (the accepted one included).
std::shared_ptr<BivoStaticBoardRaw> GenerateSeededBoard(const BivoSeededBoardRequest& request,
                                                        std::int64_t* attempts = nullptr);

}  // namespace bivo
