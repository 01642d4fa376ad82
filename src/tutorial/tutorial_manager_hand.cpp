// The hand orchestration of the tutorial: per step type, what the hand points at and when the
// step is over.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "tutorial/tutorial_manager.h"

namespace bivo {

// Looks at the current step once and either ends it here or hands it to the one method for its
// hand type. Those methods limit their own pace, so calls may come more often than the hand moves.
// The branches only set currentStepState_ and queue actions or moves; none goes on to the next
// step.
void BivoTutorialManager::UpdateOrchestrateHandAnimation() {
    const BivoTutorialStepData& step = GetCurrentStepData();
    const double now = Now();
    switch (step.handType) {
        case BivoTutorialStepHandType::HAND_NONE:
            currentStepState_ = BivoTutorialCurrentStepState::FINISHED;
            break;
        case BivoTutorialStepHandType::HAND_NONE_DELAY:
            // The start time is taken only by a DELAY_1S start; after another start it is still
            // "never" and the step ends at once.
            if (now > lastStartedHandAnimTime_ + HAND_NONE_DELAY_TIME) {
                currentStepState_ = BivoTutorialCurrentStepState::FINISHED;
            }
            break;
        case BivoTutorialStepHandType::HAND_DRAG_OPEN_CELLS_OF_LINE_OR_COL:
            UpdateHandDragOpenCellsOfLineOrCol(step, now);
            break;
        case BivoTutorialStepHandType::HAND_OPEN_CELLS_FAR_FROM_TREES:
            UpdateHandOpenCellsFarFromTrees(step, now);
            break;
        case BivoTutorialStepHandType::HAND_OPEN_CELLS_ADJACENT_TO_TENT:
            UpdateHandOpenCellsAdjacentToTent(step, now);
            break;
        case BivoTutorialStepHandType::HAND_CLICK_PLACE_TENTS_OF_LINECOL:
            UpdateHandClickPlaceTentsOfLineCol(step, now);
            break;
        case BivoTutorialStepHandType::HAND_CLICK_OPEN_CELLS_OF_LINECOL:
            UpdateHandClickOpenCellsOfLineCol(step, now);
            break;
        // A hand type without a case stops here with its number in the message; otherwise such a
        // step would never reach FINISHED.
        default:
            throw GameError(FormatComposite("Unknown tutorial hand type: {0}",
                                            static_cast<std::int32_t>(step.handType)));
    }
}

// Lists the row or column of the step in rising order; callers rely on that order for the first
// and last square. With refLine 2 and four columns the result is (2,0) to (2,3). An empty list
// makes each caller finish the step.
std::vector<SquarePos> BivoTutorialManager::GetSquaresOfStepLineOrCol(
    const BivoTutorialStepData& step) const {
    std::vector<SquarePos> squares;
    // A refLine of 0 or more decides alone, even beyond the board: refLine 9 on five rows with
    // refCol 1 gives no squares, not column 1.
    if (step.refLine >= 0) {
        if (step.refLine < currentMatch.numLines) {
            for (std::int32_t col = 0; col < currentMatch.numCols; ++col) {
                squares.emplace_back(step.refLine, col);
            }
        }
    } else if (step.refCol >= 0 && step.refCol < currentMatch.numCols) {
        for (std::int32_t line = 0; line < currentMatch.numLines; ++line) {
            squares.emplace_back(line, step.refCol);
        }
    }
    return squares;
}

// Lets a caller through once per interval and moves the stored time only then. With a last check
// at 10.0 and an interval of 0.5, a call at 10.4 is refused and one at 10.5 passes. The time is
// shared by the hand types, and a passed check uses up the interval even if nothing is shown
// afterwards.
bool BivoTutorialManager::IsLoopCheckDue(double now, double interval) {
    if (now < lastStartedHandCheckTime_ + interval) {
        return false;
    }
    lastStartedHandCheckTime_ = now;
    return true;
}

// Refuses only a repeat of the same square while its animation time still runs; another square is
// accepted at once. Accepting also stores the time and square, so call it only when the actions
// will be queued right after. The HAND_NONE_DELAY step measures its wait from the same time.
bool BivoTutorialManager::TryRecordHandAnim(double now, double animTime, SquarePos target) {
    const bool sameSquare = target.line == lastAnimHandLine_ && target.col == lastAnimHandCol_;
    if (now < lastStartedHandAnimTime_ + animTime && sameSquare) {
        return false;
    }
    lastStartedHandAnimTime_ = now;
    lastAnimHandLine_ = target.line;
    lastAnimHandCol_ = target.col;
    return true;
}

// Splits the squares into two lists of equal length and order, since the action pairs them by
// index. Both callers have ruled out an empty list before.
void BivoTutorialManager::QueueHighlightMultiple(BivoTutorialStepSeqCodeType seqCode,
                                                 const std::vector<SquarePos>& squares) {
    std::vector<std::int32_t> lines;
    std::vector<std::int32_t> cols;
    lines.reserve(squares.size());
    cols.reserve(squares.size());
    for (const SquarePos& square : squares) {
        lines.push_back(square.line);
        cols.push_back(square.col);
    }
    Queue(BivoTutorialScreenAction::BuildActionHighlightMultipleSquares(seqCode, std::move(lines),
                                                                        std::move(cols)));
}

// Keeps showing the drag until no square of the row or column is undecided. The check runs at the
// pace of the drag itself, so an opened line may be noticed up to one HAND_DRAG_ANIM_TIME later.
void BivoTutorialManager::UpdateHandDragOpenCellsOfLineOrCol(const BivoTutorialStepData& step,
                                                             double now) {
    if (!IsLoopCheckDue(now, HAND_DRAG_ANIM_TIME)) {
        return;
    }
    // Undecided squares are what the drag opens; a tent in a line without tents is forced
    // back to grass.
    std::vector<SquarePos> collected;
    std::vector<SquarePos> forced;
    for (const SquarePos& square : GetSquaresOfStepLineOrCol(step)) {
        if (currentMatch.HasTreeAt(square.line, square.col)) {
            continue;
        }
        const BivoSquareState state = currentMatch.GetSquareState(square.line, square.col);
        if (state == BivoSquareState::UNKNOWN) {
            collected.push_back(square);
        } else if (state == BivoSquareState::TENT) {
            forced.push_back(square);
        }
    }
    // This comes before the test for the end of the step. A line holding only grass, trees and one
    // tent has nothing collected, yet its tent must still be turned back before the step finishes
    // in this same call.
    if (!forced.empty()) {
        forcedMoves_.push_back(BivoMove::TutorialForcedGrass(std::move(forced)));
    }
    if (collected.empty()) {
        currentStepState_ = BivoTutorialCurrentStepState::FINISHED;
        return;
    }
    // The squares come in rising order, so these are the two ends of the drag. Squares between
    // them may be trees or already decided; the highlight leaves those out.
    const SquarePos from = collected.front();
    const SquarePos to = collected.back();
    if (!TryRecordHandAnim(now, HAND_DRAG_ANIM_TIME, from)) {
        return;
    }
    Queue(BivoTutorialScreenAction::BuildActionHighlightHeader(step.seqCode, step.refLine,
                                                               step.refCol));
    // Undecided squares in columns 1 and 3 give a drag from 1 to 3. With only column 3 left both
    // ends are equal and there is no path to drag, so the hand acts on that one square.
    if (from == to) {
        Queue(BivoTutorialScreenAction::BuildActionHandClickOrDrag(
            step.seqCode, from.line, from.col, BivoSquareState::GRASS));
        Queue(BivoTutorialScreenAction::BuildActionHighlightSquare(step.seqCode, from.line,
                                                                   from.col));
    } else {
        Queue(BivoTutorialScreenAction::BuildActionHandDrag(step.seqCode, from.line, from.col,
                                                            to.line, to.col));
        QueueHighlightMultiple(step.seqCode, collected);
    }
}

// Shared ending of the two methods that open an area. The hand goes to the first square while all
// the squares are highlighted; once that one is decided, the next check finds a new first square
// and the hand moves on. The empty test must stay first, because front() needs an element.
void BivoTutorialManager::ShowHandOpeningSquares(const BivoTutorialStepData& step, double now,
                                                 const std::vector<SquarePos>& squares) {
    if (squares.empty()) {
        currentStepState_ = BivoTutorialCurrentStepState::FINISHED;
        return;
    }
    const SquarePos target = squares.front();
    if (!TryRecordHandAnim(now, HAND_CLICK_ANIM_TIME, target)) {
        return;
    }
    Queue(BivoTutorialScreenAction::BuildActionHandClickOrDrag(step.seqCode, target.line,
                                                               target.col, BivoSquareState::GRASS));
    QueueHighlightMultiple(step.seqCode, squares);
}

// Scans the whole board and ignores refLine and refCol. Only undecided squares count, so a square
// marked as a tent does not hold up the step.
void BivoTutorialManager::UpdateHandOpenCellsFarFromTrees(const BivoTutorialStepData& step,
                                                          double now) {
    if (!IsLoopCheckDue(now, TIME_PER_ANIM_LOOP_CHECK)) {
        return;
    }
    std::vector<SquarePos> collected;
    for (std::int32_t line = 0; line < currentMatch.numLines; ++line) {
        for (std::int32_t col = 0; col < currentMatch.numCols; ++col) {
            if (!currentMatch.HasTreeAt(line, col) &&
                !currentMatch.IsSquareOrthoAdjacentToTree(line, col) &&
                currentMatch.GetSquareState(line, col) == BivoSquareState::UNKNOWN) {
                collected.emplace_back(line, col);
            }
        }
    }
    ShowHandOpeningSquares(step, now, collected);
}

// Works on the block of up to nine squares around (refLine, refCol). The centre is tested like its
// neighbours, so it is collected too if it is undecided and holds no tree.
void BivoTutorialManager::UpdateHandOpenCellsAdjacentToTent(const BivoTutorialStepData& step,
                                                            double now) {
    if (!IsLoopCheckDue(now, TIME_PER_ANIM_LOOP_CHECK)) {
        return;
    }
    // The block row by row, cut to the board (in 64 bits: the script's numbers may be any
    // 32-bit value).
    const auto first = [](std::int32_t centre) { return std::max<std::int64_t>(0, centre - 1LL); };
    // On a side of 4, centre 0 gives 0 to 1 and centre 3 gives 2 to 3. Centre 9 gives 8 to 3, so
    // the loop does not run, nothing is collected and the step finishes.
    const auto last = [](std::int32_t centre, std::int32_t size) {
        return std::min<std::int64_t>(size - 1LL, centre + 1LL);
    };
    std::vector<SquarePos> collected;
    for (std::int64_t l = first(step.refLine); l <= last(step.refLine, currentMatch.numLines);
         ++l) {
        for (std::int64_t c = first(step.refCol); c <= last(step.refCol, currentMatch.numCols);
             ++c) {
            // The cut has already brought both values within the board, so narrowing them loses
            // nothing.
            const auto line = static_cast<std::int32_t>(l);
            const auto col = static_cast<std::int32_t>(c);
            if (!currentMatch.HasTreeAt(line, col) &&
                currentMatch.GetSquareState(line, col) == BivoSquareState::UNKNOWN) {
                collected.emplace_back(line, col);
            }
        }
    }
    ShowHandOpeningSquares(step, now, collected);
}

// Shared ending of the two click methods; no target means the line is done. TryRecordHandAnim
// guards all three actions, so header, hand and square are queued together or not at all.
void BivoTutorialManager::ShowHandClickingInLineOrCol(const BivoTutorialStepData& step, double now,
                                                      const std::optional<SquarePos>& target,
                                                      BivoSquareState targetState) {
    if (!target) {
        currentStepState_ = BivoTutorialCurrentStepState::FINISHED;
        return;
    }
    if (!TryRecordHandAnim(now, HAND_CLICK_ANIM_TIME, *target)) {
        return;
    }
    Queue(BivoTutorialScreenAction::BuildActionHighlightHeader(step.seqCode, step.refLine,
                                                               step.refCol));
    Queue(BivoTutorialScreenAction::BuildActionHandClick(step.seqCode, target->line, target->col,
                                                         targetState));
    Queue(BivoTutorialScreenAction::BuildActionHighlightSquare(step.seqCode, target->line,
                                                               target->col));
}

// Points at the first square of the line that is a tent in the answer but not yet on the board.
// Tents on other squares are not looked at and do not keep the step open.
void BivoTutorialManager::UpdateHandClickPlaceTentsOfLineCol(const BivoTutorialStepData& step,
                                                             double now) {
    if (!IsLoopCheckDue(now, TIME_PER_ANIM_LOOP_CHECK)) {
        return;
    }
    std::optional<SquarePos> target;
    for (const SquarePos& square : GetSquaresOfStepLineOrCol(step)) {
        // Comparing with TENT rather than UNKNOWN keeps a square that was marked as grass by
        // mistake among the targets.
        if (currentMatch.IsCellTentOnAnswer(square.line, square.col) &&
            currentMatch.GetSquareState(square.line, square.col) != BivoSquareState::TENT) {
            target = square;
            break;
        }
    }
    ShowHandClickingInLineOrCol(step, now, target, BivoSquareState::TENT);
}

// Ends only when each square of the line without a tree is grass. A tent there becomes a target
// for the hand, whereas the drag step turns it back with a forced move.
void BivoTutorialManager::UpdateHandClickOpenCellsOfLineCol(const BivoTutorialStepData& step,
                                                            double now) {
    if (!IsLoopCheckDue(now, TIME_PER_ANIM_LOOP_CHECK)) {
        return;
    }
    std::optional<SquarePos> target;
    for (const SquarePos& square : GetSquaresOfStepLineOrCol(step)) {
        if (!currentMatch.HasTreeAt(square.line, square.col) &&
            currentMatch.GetSquareState(square.line, square.col) != BivoSquareState::GRASS) {
            target = square;
            break;
        }
    }
    ShowHandClickingInLineOrCol(step, now, target, BivoSquareState::GRASS);
}

}  // namespace bivo
