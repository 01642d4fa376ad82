/*
 * Moves undo histories between matches and a map with at most one entry per board key, so an entry
 * lives from Keep until the next Keep or Restore for that board.
 */
#include "model/kept_undo_history.h"

#include "model/current_match.h"
#include "model/util.h"

namespace bivo {

namespace {

std::int32_t BoardKeyOf(const BivoCurrentMatch& match) {
    return BivoUtil::CalculateBoardKey(match.boardRaw->diffType, match.boardRaw->boardNum);
}

}  // namespace

void BivoKeptUndoHistories::Keep(BivoCurrentMatch& match) {
    const std::int32_t key = BoardKeyOf(match);
    // Erased before the early return, and also because emplace would leave an existing entry in
    // place.
    byBoardKey_.erase(key);
    if (match.hasFinished || match.IsTutorialMatch()) {
        return;
    }
    BivoKeptUndoHistory kept = match.TakeUndoHistory();
    if (!kept.IsEmpty()) {
        byBoardKey_.emplace(key, std::move(kept));
    }
}

bool BivoKeptUndoHistories::Restore(BivoCurrentMatch& match) {
    const auto it = byBoardKey_.find(BoardKeyOf(match));
    if (it == byBoardKey_.end()) {
        return false;
    }
    // Moved out first, since erase destroys the entry.
    BivoKeptUndoHistory kept = std::move(it->second);
    byBoardKey_.erase(it);
    return match.AdoptUndoHistory(std::move(kept));
}

}  // namespace bivo
