/*
 * Draws one layout per attempt, reseeding the random source first, and builds a board from the
 * first layout that passes the acceptance test.
 */
#include "solver/seeded_board.h"

#include "model/board_raw.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"

namespace bivo {

std::shared_ptr<BivoStaticBoardRaw> GenerateSeededBoard(const BivoSeededBoardRequest& request,
                                                        std::int64_t* attempts) {
    BivoBoardgenRandom random;
    BivoBoardGenerator generator(random, request.version);
    const std::int32_t diffNum = BivoDifficultyTypeMethods::GetDiffNumFromType(request.diff);
    // There is no attempt limit: the loop leaves only through an accepted layout or an exception.
    for (std::uint64_t k = 0;; ++k) {
        random.Reseed(
            BivoBoardgenRandom::AttemptSeed(request.runSeed, diffNum, request.boardNum, k));
        const BivoGeneratedLayout layout =
            generator.GenerateLayout(request.diff, request.boardNum, request.size, false);
        if (BivoBoardGenerator::IsLayoutAccepted(layout)) {
            // k counts from 0, so a layout accepted at k = 2 reports 3 attempts.
            if (attempts != nullptr) {
                *attempts = static_cast<std::int64_t>(k) + 1;
            }
            auto board = BivoBoardGenerator::BuildBoard(request.diff, request.boardNum, layout);
            board->GetArraysOrParseIfNeeded(true);
            return board;
        }
    }
}

}  // namespace bivo
