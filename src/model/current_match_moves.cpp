/*
 * Applies player moves to the running match and groups their undo steps. The small entry points
 * build a BivoMove and pass it to ApplyMove, which decides whether the move joins the current undo
 * group and then dispatches to a Body method. The Body methods check the position, add an undo
 * step holding the old value, and then write the new one. While a move runs, recording_ points at
 * its result, and the change recorded there decides whether redo steps are dropped and victory is
 * checked. RestartMatch works outside this path and throws the undo and redo steps away.
 */
#include "model/current_match.h"
#include "model/util.h"

namespace bivo {

namespace {

// The order matters: TapTreeBody walks this array by index to find the next direction after the
// current link.
constexpr BivoLinkDirectionType kClockwise[] = {
    BivoLinkDirectionType::LINK_UP, BivoLinkDirectionType::LINK_RIGHT,
    BivoLinkDirectionType::LINK_DOWN, BivoLinkDirectionType::LINK_LEFT};

// Cycles UNKNOWN to GRASS to TENT and back to UNKNOWN, so three toggles on one square restore its
// state.
BivoSquareState NextInCycle(BivoSquareState state) {
    switch (state) {
        case BivoSquareState::UNKNOWN:
            return BivoSquareState::GRASS;
        case BivoSquareState::GRASS:
            return BivoSquareState::TENT;
        default:
            return BivoSquareState::UNKNOWN;
    }
}

}  // namespace

BivoMoveResult BivoCurrentMatch::ApplyMove(const BivoMove& move) {
    BivoMoveResult result;
    // Points at a local variable, so it has to be set back to nullptr before this method returns.
    // A return added in between would leave a dangling pointer.
    recording_ = &result;
    const bool wasFinished = hasFinished;
    // The group opens with the move's first undo step, so a move that changes nothing leaves
    // no empty group behind.
    const bool joinsDrag = move.dragId == BivoMove::JOIN_CURRENT_GROUP ||
                           (move.dragId != BivoMove::NO_DRAG && move.dragId == lastDragId_ &&
                            lastDragUndoGroup_ == currentUndoGroupIndex);
    // Example: drag 7 opened squares in undo group 4. Its next move joins group 4 while
    // currentUndoGroupIndex is still 4; if the index has moved on, the same drag id starts a new
    // group. Forced tutorial grass adds no undo step, so it asks for no group.
    isNewUndoGroupDue_ = !joinsDrag && move.type != BivoMoveType::TUTORIAL_FORCED_GRASS;
    switch (move.type) {
        case BivoMoveType::TOGGLE_SQUARE:
            ToggleSquareBody(move.square.line, move.square.col);
            break;
        case BivoMoveType::SET_SQUARE:
            SetSquareBody(move.square.line, move.square.col, move.state);
            break;
        case BivoMoveType::SET_SQUARES:
            SetSquaresBody(move);
            break;
        case BivoMoveType::TAP_TREE:
            TapTreeBody(move.square.line, move.square.col);
            break;
        case BivoMoveType::TOGGLE_LINK:
            ToggleLinkBody(move.square.line, move.square.col, move.link);
            break;
        case BivoMoveType::OPEN_SQUARES:
            for (const SquarePos& square : move.squares) {
                OpenSquareBody(square.line, square.col);
            }
            break;
        case BivoMoveType::TUTORIAL_FORCED_GRASS:
            for (const SquarePos& square : move.squares) {
                if (!IsOutsideBoard(square.line, square.col) &&
                    !treesMatrix(square.line, square.col)) {
                    // Writes the state directly, with no undo step, so the player cannot take back
                    // grass forced by the tutorial.
                    SetSquareStateInternal(square.line, square.col, BivoSquareState::GRASS);
                }
            }
            break;
    }
    // Cleared even if no undo step used it up, so that a request from a move without effect does
    // not carry over.
    isNewUndoGroupDue_ = false;
    // A drag is remembered only once it has changed something, because before that it has no undo
    // group that later moves could join.
    if (move.type == BivoMoveType::OPEN_SQUARES && move.dragId > 0 && result.HasChanged()) {
        lastDragId_ = move.dragId;
        lastDragUndoGroup_ = currentUndoGroupIndex;
    }
    // A move without effect keeps the redo steps and skips the victory check.
    if (result.HasChanged()) {
        redoSteps_.clear();  // a new move starts a new future
        CheckVictory();
    }
    recording_ = nullptr;
    // True only for the move that ends the match; moves made after the finish report false.
    result.hasFinishedMatch = !wasFinished && hasFinished;
    return result;
}

bool BivoCurrentMatch::HandleToggleSquare(std::int32_t line, std::int32_t col) {
    return ApplyMove(BivoMove::ToggleSquare(line, col)).HasChanged();
}

bool BivoCurrentMatch::HandleToggleLinkAtTree(std::int32_t line, std::int32_t col) {
    return ApplyMove(BivoMove::TapTree(line, col)).HasChanged();
}

void BivoCurrentMatch::ToggleSquareLink(std::int32_t treeLine, std::int32_t treeCol,
                                        BivoLinkDirectionType linkDirection) {
    ApplyMove(BivoMove::ToggleLink(treeLine, treeCol, linkDirection));
}

bool BivoCurrentMatch::SetOpenSquareIfClosed(std::int32_t line, std::int32_t col) {
    // Joins the current group, so one undo takes back this opened square together with the steps
    // already there.
    return ApplyMove(BivoMove::OpenSquares({{line, col}}, BivoMove::JOIN_CURRENT_GROUP))
        .HasChanged();
}

void BivoCurrentMatch::SetSquareStateOpenForcedTutorial(std::int32_t line, std::int32_t col) {
    ApplyMove(BivoMove::TutorialForcedGrass({{line, col}}));
}

void BivoCurrentMatch::ToggleSquareBody(std::int32_t line, std::int32_t col) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col)) {
        return;
    }
    SetSquareBody(line, col, NextInCycle(squareStates_(line, col)));
}

void BivoCurrentMatch::SetSquareBody(std::int32_t line, std::int32_t col, BivoSquareState state) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col)) {
        return;
    }
    const BivoSquareState before = squareStates_(line, col);
    if (before == state) {
        return;  // nothing changes: no undo step, no group
    }
    // The order is fixed: the old state is recorded first, and the link is removed while the
    // square is still a TENT, because RemoveLinkFromTentIfExists returns early for any other
    // state. Setting the new state first would leave a tree linked to a square without a tent.
    AddUndoStepPlayState(line, col, before);
    if (before == BivoSquareState::TENT) {
        RemoveLinkFromTentIfExists(line, col);
    }
    SetSquareStateInternal(line, col, state);
}

void BivoCurrentMatch::SetSquaresBody(const BivoMove& move) {
    // Stops at the shorter of the two lists, so a square without a matching state is ignored. If a
    // square occurs twice, the last state wins.
    for (std::size_t i = 0; i < move.squares.size() && i < move.states.size(); ++i) {
        SetSquareBody(move.squares[i].line, move.squares[i].col, move.states[i]);
    }
    // Linking twice the same way would take the link off again.
    if (HasTreeAt(move.square.line, move.square.col) &&
        treeLinks(move.square.line, move.square.col) != move.link) {
        // Runs after the squares are set, since ToggleLinkBody accepts a link only if the tent is
        // already standing there. A move.link that is not one of the four directions is ignored
        // there.
        ToggleLinkBody(move.square.line, move.square.col, move.link);
    }
}

void BivoCurrentMatch::TapTreeBody(std::int32_t line, std::int32_t col) {
    if (!HasTreeAt(line, col)) {
        return;
    }
    const BivoLinkDirectionType current = treeLinks(line, col);
    // Candidates follow the current link clockwise; all four when the tree is unlinked.
    std::size_t first = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (kClockwise[i] == current) {
            // Example: a tree linked RIGHT (index 1) gives first = 2, so DOWN and LEFT are tried.
            // With LEFT (index 3) first is 4 and the loop below is skipped.
            first = i + 1;
        }
    }
    for (std::size_t i = first; i < 4; ++i) {
        const BivoLinkDirectionType d = kClockwise[i];
        const std::int32_t l = line + BivoUtil::GetDeltaFromLink(true, d);
        const std::int32_t c = col + BivoUtil::GetDeltaFromLink(false, d);
        // Tents already linked to a tree are passed over, so a tap never takes a tent from another
        // tree, unlike a direct ToggleLinkBody call.
        if (!IsOutsideBoard(l, c) && squareStates_(l, c) == BivoSquareState::TENT &&
            !IsTentLinkedToAnyTree(l, c)) {
            ToggleLinkBody(line, col, d);
            return;
        }
    }
    // The search does not wrap around to the start; after the last candidate the tree becomes
    // unlinked, and the next tap begins again at UP. For a tree that had no link this changes
    // nothing.
    RemoveAnyTreeLink(line, col);
}

void BivoCurrentMatch::ToggleLinkBody(std::int32_t treeLine, std::int32_t treeCol,
                                      BivoLinkDirectionType linkDirection) {
    if (!HasTreeAt(treeLine, treeCol)) {
        return;
    }
    if (linkDirection == BivoLinkDirectionType::TREE_NOT_LINKED ||
        linkDirection == BivoLinkDirectionType::INVALID_POS ||
        linkDirection == BivoLinkDirectionType::INVALID_NOT_TREE) {
        return;  // only the four directions set or clear a link
    }
    const BivoLinkDirectionType link = treeLinks(treeLine, treeCol);
    // Choosing the direction already set clears the link, with no need to look at the tent.
    if (linkDirection == link) {
        AddUndoStepTreeLink(treeLine, treeCol, link);
        SetTreeLinkInternal(treeLine, treeCol, BivoLinkDirectionType::TREE_NOT_LINKED);
        return;
    }
    const std::int32_t l = treeLine + BivoUtil::GetDeltaFromLink(true, linkDirection);
    const std::int32_t c = treeCol + BivoUtil::GetDeltaFromLink(false, linkDirection);
    if (IsOutsideBoard(l, c) || treesMatrix(l, c) || squareStates_(l, c) != BivoSquareState::TENT) {
        return;
    }
    // A tent belongs to at most one tree, so a link from another tree is dropped first. This
    // tree's own link points elsewhere at this stage, so the value read into link above is still
    // right for the undo step.
    RemoveLinkFromTentIfExists(l, c);
    AddUndoStepTreeLink(treeLine, treeCol, link);
    SetTreeLinkInternal(treeLine, treeCol, linkDirection);
}

void BivoCurrentMatch::OpenSquareBody(std::int32_t line, std::int32_t col) {
    // Only UNKNOWN squares are opened, so dragging over tents or grass leaves them alone and adds
    // no undo steps.
    if (IsOutsideBoard(line, col) || treesMatrix(line, col) ||
        squareStates_(line, col) != BivoSquareState::UNKNOWN) {
        return;
    }
    AddUndoStepPlayState(line, col, BivoSquareState::UNKNOWN);
    SetSquareStateInternal(line, col, BivoSquareState::GRASS);
}

void BivoCurrentMatch::RemoveLinkFromTentIfExists(std::int32_t line, std::int32_t col) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col) ||
        squareStates_(line, col) != BivoSquareState::TENT) {
        return;
    }
    // Looks from the tent to its four neighbours, so directions are reversed: the tree above holds
    // the tent with LINK_DOWN, the one to the right with LINK_LEFT. At the board's edge these
    // positions lie outside it, and HasTreeAt has to reject them.
    RemoveTreeLinkIfExists(line - 1, col, BivoLinkDirectionType::LINK_DOWN);
    RemoveTreeLinkIfExists(line, col + 1, BivoLinkDirectionType::LINK_LEFT);
    RemoveTreeLinkIfExists(line + 1, col, BivoLinkDirectionType::LINK_UP);
    RemoveTreeLinkIfExists(line, col - 1, BivoLinkDirectionType::LINK_RIGHT);
}

void BivoCurrentMatch::RemoveTreeLinkIfExists(std::int32_t treeLine, std::int32_t treeCol,
                                              BivoLinkDirectionType link) {
    if (!HasTreeAt(treeLine, treeCol) || treeLinks(treeLine, treeCol) != link) {
        return;
    }
    AddUndoStepTreeLink(treeLine, treeCol, link);
    SetTreeLinkInternal(treeLine, treeCol, BivoLinkDirectionType::TREE_NOT_LINKED);
}

void BivoCurrentMatch::RemoveAnyTreeLink(std::int32_t treeLine, std::int32_t treeCol) {
    if (!HasTreeAt(treeLine, treeCol) ||
        treeLinks(treeLine, treeCol) == BivoLinkDirectionType::TREE_NOT_LINKED) {
        return;
    }
    // Passes the tree's own current link, so the comparison in RemoveTreeLinkIfExists holds and
    // the undo step is added in one place.
    RemoveTreeLinkIfExists(treeLine, treeCol, treeLinks(treeLine, treeCol));
}

void BivoCurrentMatch::RestartMatch() {
    NoteChange();
    ResetBoardState();
    // The steps describe the board before the reset, so replaying them on the fresh one would
    // restore stale states. Group numbering starts again at 1.
    undoSteps_.clear();
    redoSteps_.clear();
    currentUndoGroupIndex = 1;
}

}  // namespace bivo
