#pragma once

#include <cstdint>
#include <functional>

#include "model/types.h"
#include "solver/board_maker.h"

namespace bivo {

class BivoSaveManager;

// Endless boards: once every listed board of a difficulty is solved, its page offers more,
// numbered from 401 on. Board b is the board the board tool makes for number b with the seed of
// the shipped lists (`bivo-boardgen generate --first b --last b --seed 20261223` prints it), at
// the difficulty's size for b, so a number means the same board for every player. Boards are
// made one at a time in the background (BivoBoardMaker) and kept in generated_boards.txt.
class BivoEndlessBoards {
public:
    static constexpr std::uint64_t ENDLESS_SEED = 20261223;

    // Every listed board has a finished record (the tutorial board and unavailable boards count
    // as done: neither can be won).
    static bool AreListedBoardsAllSolved(const BivoSaveManager& saves, BivoDifficultyType diff);
    // The number the next endless board takes: after the listed and the kept endless boards.
    static std::int32_t GetNextBoardNum(const BivoSaveManager& saves, BivoDifficultyType diff);
    // Boards the page pages through: the boards kept, and one tile more for the next endless
    // board once the listed ones are all solved.
    static std::int32_t GetPageBoardCount(BivoSaveManager& saves, BivoDifficultyType diff);

    // Asks for the next endless board of the difficulty unless it is being made; onKept runs on
    // the main thread once it is made and kept.
    void RequestNext(BivoSaveManager& saves, BivoDifficultyType diff, std::function<void()> onKept);
    bool IsMaking(BivoDifficultyType diff, std::int32_t boardNum) const;
    bool IsMakingAny() const { return maker_.Pending() > 0; }
    // Once a frame: hands over the boards made since.
    void DeliverFinished() { maker_.DeliverFinished(); }

private:
    BivoBoardMaker maker_;
    BivoDifficultyType makingDiff_ = BivoDifficultyType::EASY;
    std::int32_t makingBoardNum_ = -1;
};

}  // namespace bivo
