#include "model/current_match.h"
#include "model/util.h"

namespace bivo {

namespace {

constexpr BivoLinkDirectionType kClockwise[] = {
    BivoLinkDirectionType::LINK_UP, BivoLinkDirectionType::LINK_RIGHT,
    BivoLinkDirectionType::LINK_DOWN, BivoLinkDirectionType::LINK_LEFT};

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

bool BivoCurrentMatch::HandleToggleSquare(std::int32_t line, std::int32_t col) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col)) {
        return false;
    }
    StartNewUndoGroup();
    const BivoSquareState before = squareStates_(line, col);
    AddUndoStepPlayState(line, col, before);
    if (before == BivoSquareState::TENT) {
        RemoveLinkFromTentIfExists(line, col);
    }
    SetSquareStateInternal(line, col, NextInCycle(before));
    AddPendingRefreshSquare(line, col, TIME_DELAY_REFRESH_SQUARE_AFTER_CLICK);
    CheckVictory();
    return true;
}

bool BivoCurrentMatch::HandleToggleLinkAtTree(std::int32_t line, std::int32_t col) {
    if (!HasTreeAt(line, col)) {
        return false;
    }
    const BivoLinkDirectionType current = treeLinks(line, col);
    // Candidates follow the current link clockwise; all four when the tree is unlinked.
    std::size_t first = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (kClockwise[i] == current) {
            first = i + 1;
        }
    }
    for (std::size_t i = first; i < 4; ++i) {
        const BivoLinkDirectionType d = kClockwise[i];
        const std::int32_t l = line + BivoUtil::GetDeltaFromLink(true, d);
        const std::int32_t c = col + BivoUtil::GetDeltaFromLink(false, d);
        if (!IsOutsideBoard(l, c) && squareStates_(l, c) == BivoSquareState::TENT &&
            !IsTentLinkedToAnyTree(l, c)) {
            ToggleSquareLink(line, col, d);
            return true;
        }
    }
    if (current != BivoLinkDirectionType::TREE_NOT_LINKED) {
        StartNewUndoGroup();
        RemoveAnyTreeLink(line, col);
        return true;
    }
    return false;
}

void BivoCurrentMatch::ToggleSquareLink(std::int32_t treeLine, std::int32_t treeCol,
                                        BivoLinkDirectionType linkDirection) {
    if (!HasTreeAt(treeLine, treeCol)) {
        return;
    }
    if (linkDirection == BivoLinkDirectionType::TREE_NOT_LINKED ||
        linkDirection == BivoLinkDirectionType::INVALID_POS ||
        linkDirection == BivoLinkDirectionType::INVALID_NOT_TREE) {
        return;  // only the four directions set or clear a link
    }
    BivoLinkDirectionType& link = treeLinks(treeLine, treeCol);
    if (linkDirection == link) {
        StartNewUndoGroup();
        AddUndoStepTreeLink(treeLine, treeCol, link);
        link = BivoLinkDirectionType::TREE_NOT_LINKED;
        return;
    }
    const std::int32_t l = treeLine + BivoUtil::GetDeltaFromLink(true, linkDirection);
    const std::int32_t c = treeCol + BivoUtil::GetDeltaFromLink(false, linkDirection);
    if (IsOutsideBoard(l, c) || treesMatrix(l, c) || squareStates_(l, c) != BivoSquareState::TENT) {
        return;
    }
    StartNewUndoGroup();
    RemoveLinkFromTentIfExists(l, c);
    AddUndoStepTreeLink(treeLine, treeCol, link);
    link = linkDirection;
}

bool BivoCurrentMatch::SetOpenSquareIfClosed(std::int32_t line, std::int32_t col) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col) ||
        squareStates_(line, col) != BivoSquareState::UNKNOWN) {
        return false;
    }
    AddUndoStepPlayState(line, col, BivoSquareState::UNKNOWN);
    SetSquareStateInternal(line, col, BivoSquareState::GRASS);
    AddPendingRefreshSquare(line, col, 0.0f);
    return true;
}

void BivoCurrentMatch::SetSquareStateOpenForcedTutorial(std::int32_t line, std::int32_t col) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col)) {
        return;
    }
    SetSquareStateInternal(line, col, BivoSquareState::GRASS);
    AddPendingRefreshSquare(line, col, 0.0f);
}

void BivoCurrentMatch::RemoveLinkFromTentIfExists(std::int32_t line, std::int32_t col) {
    if (IsOutsideBoard(line, col) || treesMatrix(line, col) ||
        squareStates_(line, col) != BivoSquareState::TENT) {
        return;
    }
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
    AddPendingRefreshSquare(treeLine, treeCol, 0.0f);
    AddUndoStepTreeLink(treeLine, treeCol, link);
    treeLinks(treeLine, treeCol) = BivoLinkDirectionType::TREE_NOT_LINKED;
}

void BivoCurrentMatch::RemoveAnyTreeLink(std::int32_t treeLine, std::int32_t treeCol) {
    if (!HasTreeAt(treeLine, treeCol) ||
        treeLinks(treeLine, treeCol) == BivoLinkDirectionType::TREE_NOT_LINKED) {
        return;
    }
    RemoveTreeLinkIfExists(treeLine, treeCol, treeLinks(treeLine, treeCol));
}

void BivoCurrentMatch::RestartMatch() {
    ResetBoardState();
    undoSteps_.clear();
    currentUndoGroupIndex = 1;
}

void BivoCurrentMatch::AddUndoStepPlayState(std::int32_t line, std::int32_t col,
                                            BivoSquareState stateBeforeAction) {
    undoSteps_.push_back(
        BivoUndoStep::BuildUndoPlayState(line, col, stateBeforeAction, currentUndoGroupIndex));
}

void BivoCurrentMatch::AddUndoStepTreeLink(std::int32_t line, std::int32_t col,
                                           BivoLinkDirectionType treeLink) {
    undoSteps_.push_back(
        BivoUndoStep::BuildUndoTreeLink(line, col, treeLink, currentUndoGroupIndex));
}

std::optional<std::vector<BivoUndoStep>> BivoCurrentMatch::ExecuteUndoStep() {
    if (undoSteps_.empty()) {
        return std::nullopt;
    }
    const std::int32_t group = undoSteps_.back().undoGroup;
    std::vector<BivoUndoStep> undone;
    while (!undoSteps_.empty() && undoSteps_.back().undoGroup == group) {
        const BivoUndoStep step = undoSteps_.back();
        undoSteps_.pop_back();
        undone.push_back(step);
        if (IsOutsideBoard(step.refLine, step.refCol)) {
            continue;
        }
        if (step.IsSquareState()) {
            if (!treesMatrix(step.refLine, step.refCol)) {
                SetSquareStateInternal(step.refLine, step.refCol, step.GetSquareState());
            }
        } else if (treesMatrix(step.refLine, step.refCol)) {
            treeLinks(step.refLine, step.refCol) = step.GetTreeLink();
        }
    }
    return undone;
}

}  // namespace bivo
