/*
 * Keeps the undo and redo history of a match as two stacks of steps, each holding the value a
 * square or tree link had before a change. Steps with the same group number form one move and are
 * popped together. Replaying a step writes its value to the board and yields a step with the value
 * just replaced, which goes on the opposite stack. The whole history can also be taken out and
 * adopted later, provided the board is identical.
 */
#include "model/current_match.h"

namespace bivo {

// The step keeps the state from before the action, since undo writes that value back. A due group
// is opened only when a step arrives, so an action that records nothing leaves no group behind.
void BivoCurrentMatch::AddUndoStepPlayState(std::int32_t line, std::int32_t col,
                                            BivoSquareState stateBeforeAction) {
    if (isNewUndoGroupDue_) {
        isNewUndoGroupDue_ = false;
        StartNewUndoGroup();
    }
    undoSteps_.push_back(
        BivoUndoStep::BuildUndoPlayState(line, col, stateBeforeAction, currentUndoGroupIndex));
}

void BivoCurrentMatch::AddUndoStepTreeLink(std::int32_t line, std::int32_t col,
                                           BivoLinkDirectionType treeLink) {
    if (isNewUndoGroupDue_) {
        isNewUndoGroupDue_ = false;
        StartNewUndoGroup();
    }
    undoSteps_.push_back(
        BivoUndoStep::BuildUndoTreeLink(line, col, treeLink, currentUndoGroupIndex));
}

std::optional<BivoUndoStep> BivoCurrentMatch::ReplayStep(const BivoUndoStep& step,
                                                         std::int32_t group) {
    const std::int32_t line = step.refLine;
    const std::int32_t col = step.refCol;
    if (IsOutsideBoard(line, col) || step.IsSquareState() == treesMatrix(line, col)) {
        return std::nullopt;  // a square step on a tree, or a link step on a square
    }
    if (step.IsSquareState()) {
        // The current value is read before the write below, which would otherwise destroy what the
        // opposite stack needs.
        const BivoUndoStep replaced =
            BivoUndoStep::BuildUndoPlayState(line, col, squareStates_(line, col), group);
        SetSquareStateInternal(line, col, step.GetSquareState());
        return replaced;
    }
    const BivoUndoStep replaced =
        BivoUndoStep::BuildUndoTreeLink(line, col, treeLinks(line, col), group);
    SetTreeLinkInternal(line, col, step.GetTreeLink());
    return replaced;
}

std::optional<std::vector<BivoUndoStep>> BivoCurrentMatch::ExecuteUndoStep() {
    if (undoSteps_.empty()) {
        return std::nullopt;
    }
    // The loop stops at the first step with another number. With groups 4, 5, 5 on the stack, one
    // undo pops both 5s and leaves 4.
    const std::int32_t group = undoSteps_.back().undoGroup;
    std::vector<BivoUndoStep> undone;
    while (!undoSteps_.empty() && undoSteps_.back().undoGroup == group) {
        const BivoUndoStep step = undoSteps_.back();
        undoSteps_.pop_back();
        undone.push_back(step);
        // Newest first here, so the redo list holds the group's oldest change at its back.
        if (const auto replaced = ReplayStep(step, group)) {
            redoSteps_.push_back(*replaced);
        }
    }
    return undone;
}

std::optional<std::vector<BivoUndoStep>> BivoCurrentMatch::ExecuteRedoStep() {
    if (redoSteps_.empty()) {
        return std::nullopt;
    }
    const std::int32_t group = redoSteps_.back().undoGroup;
    // A fresh group keeps the replayed steps apart from those already on the undo stack, so the
    // next undo takes back just this redo.
    StartNewUndoGroup();
    std::vector<BivoUndoStep> redone;
    while (!redoSteps_.empty() && redoSteps_.back().undoGroup == group) {
        const BivoUndoStep step = redoSteps_.back();
        redoSteps_.pop_back();
        redone.push_back(step);
        if (const auto replaced = ReplayStep(step, currentUndoGroupIndex)) {
            undoSteps_.push_back(*replaced);
        }
    }
    return redone;
}

BivoMoveResult BivoCurrentMatch::RecordUndoOrRedo(
    std::optional<std::vector<BivoUndoStep>> (BivoCurrentMatch::*execute)()) {
    BivoMoveResult result;
    recording_ = &result;
    const auto steps = (this->*execute)();
    recording_ = nullptr;
    if (!steps.has_value()) {
        return result;
    }
    // A square whose undo or redo left it as it was is still shown again.
    for (const BivoUndoStep& step : *steps) {
        if (!IsOutsideBoard(step.refLine, step.refCol)) {
            AddOnce(step.IsSquareState() ? result.squares : result.trees,
                    SquarePos{step.refLine, step.refCol});
        }
    }
    return result;
}

BivoMoveResult BivoCurrentMatch::UndoLastMove() {
    return RecordUndoOrRedo(&BivoCurrentMatch::ExecuteUndoStep);
}

BivoMoveResult BivoCurrentMatch::RedoLastMove() {
    // CheckVictory sets the finished flag but does not clear it, so the earlier value is needed to
    // report a finish only on the redo that brings it about.
    const bool wasFinished = hasFinished;
    BivoMoveResult result = RecordUndoOrRedo(&BivoCurrentMatch::ExecuteRedoStep);
    if (result.HasChanged()) {
        CheckVictory();
    }
    result.hasFinishedMatch = !wasFinished && hasFinished;
    return result;
}

BivoKeptUndoHistory BivoCurrentMatch::TakeUndoHistory() {
    BivoKeptUndoHistory kept;
    kept.squares = squareStates_;
    kept.links = treeLinks;
    kept.undoSteps = std::move(undoSteps_);
    kept.redoSteps = std::move(redoSteps_);
    kept.currentUndoGroupIndex = currentUndoGroupIndex;
    // A moved-from vector is valid but its content is unspecified, so both are emptied explicitly.
    undoSteps_.clear();
    redoSteps_.clear();
    return kept;
}

bool BivoCurrentMatch::AdoptUndoHistory(BivoKeptUndoHistory kept) {
    // Steps hold bare old values that make sense only on the board they were recorded against, and
    // adopting over existing steps would lose those.
    if (HasUndoSteps() || HasRedoSteps() || kept.squares != squareStates_ ||
        kept.links != treeLinks) {
        return false;
    }
    undoSteps_ = std::move(kept.undoSteps);
    redoSteps_ = std::move(kept.redoSteps);
    currentUndoGroupIndex = kept.currentUndoGroupIndex;
    return true;
}

}  // namespace bivo
