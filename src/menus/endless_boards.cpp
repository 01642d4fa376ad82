/*
 * Works out how many boards a difficulty page shows and which number comes next, and has that
 * board made in the background once the listed ones are done. The static methods read what they
 * need from the saves, while an instance holds the maker and the order in progress. RequestNext
 * places an order, and DeliverFinished later runs its callback, which puts the board into the
 * saves.
 */
#include "menus/endless_boards.h"

#include <algorithm>
#include <string>

#include "model/board_numbers.h"
#include "model/board_raw.h"
#include "model/util.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"

namespace bivo {

bool BivoEndlessBoards::AreListedBoardsAllSolved(const BivoSaveManager& saves,
                                                 BivoDifficultyType diff) {
    const std::int32_t listed = saves.GetCountOfListedBoardsByDiff(diff);
    // An empty list counts as unsolved; without this the loop would not run and the result would
    // be true.
    if (listed <= 0) {
        return false;
    }
    for (std::int32_t b = 1; b <= listed; ++b) {
        if (saves.GetSaveFinishedData(diff, b) == nullptr && !BivoUtil::IsTutorialMatch(diff, b) &&
            !saves.IsStaticBoardUnavailable(diff, b)) {
            return false;
        }
    }
    return true;
}

// With 400 listed and 3 kept boards this gives 401 + 3 = 404. The kept boards enter as a count, so
// they must be numbered without gaps.
std::int32_t BivoEndlessBoards::GetNextBoardNum(const BivoSaveManager& saves,
                                                BivoDifficultyType diff) {
    // After the listed boards, from 401 on (a longer list in a later version would come first).
    return std::max(saves.GetCountOfListedBoardsByDiff(diff) + 1,
                    BivoBoardNumbers::FIRST_ENDLESS_BOARD_NUM) +
           saves.GetCountOfGeneratedBoardsByDiff(diff);
}

std::int32_t BivoEndlessBoards::GetPageBoardCount(BivoSaveManager& saves, BivoDifficultyType diff) {
    return AreListedBoardsAllSolved(saves, diff) ? GetNextBoardNum(saves, diff)
                                                 : saves.GetCountOfBoardsByDiff(diff);
}

// The two fields keep their values after a board is done, so they mean something only while an
// order is pending.
bool BivoEndlessBoards::IsMaking(BivoDifficultyType diff, std::int32_t boardNum) const {
    return maker_.Pending() > 0 && makingDiff_ == diff && makingBoardNum_ == boardNum;
}

void BivoEndlessBoards::RequestNext(BivoSaveManager& saves, BivoDifficultyType diff,
                                    std::function<void()> onKept) {
    const std::int32_t boardNum = GetNextBoardNum(saves, diff);
    if (maker_.Pending() > 0 || !AreListedBoardsAllSolved(saves, diff)) {
        return;
    }
    makingDiff_ = diff;
    makingBoardNum_ = boardNum;
    // The callback runs later and holds saves by reference, so saves must outlive the order.
    maker_.Request({diff, boardNum, -1, ENDLESS_SEED},
                   [&saves, onKept = std::move(onKept)](const BivoBoardOrder& order,
                                                        const BivoMadeBoard& made) {
                       if (!made.error.empty()) {
                           Log::Error("Endless board not made: " + made.error);
                           return;
                       }
                       auto board = BivoStaticBoardRaw::BuildFromTextLine(made.boardLine, false);
                       if (board->diffType == order.diff && board->boardNum == order.boardNum) {
                           saves.AddGeneratedBoard(std::move(board));
                       }
                       if (onKept) {
                           onKept();
                       }
                   });
}

}  // namespace bivo
