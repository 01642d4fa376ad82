#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/grid.h"
#include "model/types.h"
#include "model/undo_step.h"

namespace bivo {

class BivoCurrentMatch;

// The undo and redo history of a board in progress, taken from its match when the match goes
// away. It belongs to the marking the board had then (squares and links) and fits only a match
// showing exactly that marking.
struct BivoKeptUndoHistory {
    BivoGrid<BivoSquareState> squares;
    BivoGrid<BivoLinkDirectionType> links;
    std::vector<BivoUndoStep> undoSteps;
    std::vector<BivoUndoStep> redoSteps;
    std::int32_t currentUndoGroupIndex = 1;

    bool IsEmpty() const { return undoSteps.empty() && redoSteps.empty(); }
};

// The histories of the boards in progress while the game runs, one per board: leaving a board
// and coming back to it keeps its undo and redo. Nothing of it is saved.
class BivoKeptUndoHistories {
public:
    // Takes the history of a match that is going away. A finished match, the tutorial and an
    // empty history keep nothing, and forget what was kept for the board before.
    void Keep(BivoCurrentMatch& match);
    // Hands the board's kept history to a match that shows the marking it was kept with (a save
    // that failed or was dropped shows another one, and the history is not its own). The kept
    // history is forgotten either way. Answers whether the match took it.
    bool Restore(BivoCurrentMatch& match);
    std::size_t Count() const { return byBoardKey_.size(); }

private:
    std::unordered_map<std::int32_t, BivoKeptUndoHistory> byBoardKey_;
};

}  // namespace bivo
