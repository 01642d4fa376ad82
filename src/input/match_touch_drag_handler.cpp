/*
 * Runs a one-finger drag as a state machine. While it rests, the square where the touch began and
 * the distance moved choose between panning, opening squares and linking; later moving samples go
 * to the chosen mode's method. Squares and links leave through the gesture list, camera movement
 * through the hooks. Step has to come first, since it stores the frame and touch state that the
 * private helpers read. It also writes to that shared state: the time of the last drag step, which
 * the tap check reads, and a flag that ends the touch once a link is made.
 */
#include "input/match_touch_drag_handler.h"

#include <algorithm>
#include <cstdlib>

#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace bivo {

// The scale is the world distance between two points one pixel apart in x, and callers apply it to
// both axes of a movement.
float BivoMatchTouchDragHandler::WorldUnitsOfOnePixel() const {
    const Camera& camera = *frame_->camera;
    return camera.ScreenToWorld({1.0f, 1.0f}).x - camera.ScreenToWorld({0.0f, 0.0f}).x;
}

int BivoMatchTouchDragHandler::LineOf(const ZarnTouch& sample) const {
    return currentMatch_->ConvertWorldYToSquareLine(sample.worldPos.y);
}

int BivoMatchTouchDragHandler::ColOf(const ZarnTouch& sample) const {
    return currentMatch_->ConvertWorldXToSquareCol(sample.worldPos.x);
}

// Works from screen positions, so a camera that has shifted since the touch began adds nothing to
// the distance.
Vec2 BivoMatchTouchDragHandler::MovementSinceStart(const ZarnTouch& start,
                                                   const ZarnTouch& current) const {
    return (current.screenPos - start.screenPos) * WorldUnitsOfOnePixel();
}

void BivoMatchTouchDragHandler::Step(const BivoTouchFrame& frame, BivoTouchGestureState& state) {
    if (currentMatch_ == nullptr || !state.touchCurrent.has_value() ||
        !state.lastTouchStart.has_value()) {
        return;
    }
    frame_ = &frame;
    state_ = &state;
    const ZarnTouch current = *state.touchCurrent;
    const ZarnTouch start = *state.lastTouchStart;
    // A second finger, a sample that isn't moving, or a touch already ended by a link makes this
    // false, and the code after the block then ends the drag.
    const bool dragging = frame.fingers.size() <= 1 &&
                          current.touchState == ZarnTouchState::MOVING &&
                          !state.isTouchForceFinished;
    if (dragging) {
        // Keeps the finger left over from a pinch from starting a drag: with the pinch last seen
        // at 8.0, nothing happens until about 8.3. The state stays as it was.
        if (Now() < state.lastWasPinchingTime + PINCH_GUARD_SECONDS || start.isBlockedByUI) {
            return;
        }
        switch (dragState) {
            case SingleFingerDragState::NOT_DRAGGING:
                StartDragIfApplicable(start, current);
                break;
            case SingleFingerDragState::DRAGGING_CAMERA:
                state_->lastProcessedDragTime = Now();
                ContinueDraggingCamera(current);
                break;
            case SingleFingerDragState::OPENING_SQUARES:
                state_->lastProcessedDragTime = Now();
                ContinueOpeningSquares(current);
                break;
            case SingleFingerDragState::LINKING_TREE:
            case SingleFingerDragState::LINKING_TENT:
                state_->lastProcessedDragTime = Now();
                ContinueCheckCancelLinkingTree(start, current);
                break;
        }
        return;
    }
    // Only a FINISH sample completes a link, from either end; an interruption such as a second
    // finger leaves the link unmade.
    const bool finishing = current.touchState == ZarnTouchState::FINISH;
    if (dragState == SingleFingerDragState::LINKING_TREE) {
        if (!finishing) {
            SetDragState(SingleFingerDragState::NOT_DRAGGING);  // the link is dropped
            return;
        }
        FinishLinking(start, current, true);
    }
    if (dragState == SingleFingerDragState::LINKING_TENT && finishing) {
        FinishLinking(start, current, false);
    }
    // Also covers the early return of FinishLinking, which leaves the linking state set.
    SetDragState(SingleFingerDragState::NOT_DRAGGING);
}

// Entering a mode stamps the drag time, which holds off taps. Going back to rest clears the label
// flag and the last opened square instead, and does so even when the state was already at rest.
void BivoMatchTouchDragHandler::SetDragState(SingleFingerDragState state) {
    if (dragState == SingleFingerDragState::LINKING_TREE && state != dragState) {
        Log::Dev("Linking finished/canceled, New drag state: " +
                 SingleFingerDragStateMethods::GetStringOfType(state));
    }
    if (state != SingleFingerDragState::NOT_DRAGGING) {
        state_->lastProcessedDragTime = Now();
        dragState = state;
        return;
    }
    if (hooks_.setShowHeaderSeqNumDueToDrag) {
        hooks_.setShowHeaderSeqNumDueToDrag(false);
    }
    // Without this reset, a new drag beginning on the square opened last would take it for a
    // repeat and skip it.
    _lastOpenSquareLine = -999;
    _lastOpenSquareCol = -999;
    dragState = state;
}

// Runs for each moving sample until a mode is chosen, and judges by the square where the touch
// began, not the one under the finger. Movement of 0.7 world units or more decides at once. Below
// that, the finger must have been down for more than 0.5 s, and then only a pan or opening squares
// can start, not a link.
void BivoMatchTouchDragHandler::StartDragIfApplicable(const ZarnTouch& start,
                                                      const ZarnTouch& current) {
    const int line = LineOf(start);
    const int col = ColOf(start);
    dragStartLine = line;
    dragStartCol = col;
    const Vec2 moved = MovementSinceStart(start, current);
    const bool panAllowed = currentMatch_->IsZoomAndDragAllowed();
    const bool outside = currentMatch_->IsOutsideBoard(line, col);
    const bool tree = currentMatch_->HasTreeAt(line, col);
    // Off the board the state isn't read and UNKNOWN stands in for it, so the tests below have to
    // check outside as well before they open squares.
    const BivoSquareState state =
        outside ? BivoSquareState::UNKNOWN : currentMatch_->GetSquareState(line, col);

    if (moved.Length() < DRAG_THRESHOLD) {
        if (current.touchTime - start.touchTime <= MIN_TIME_IDLE_DRAG_TO_CONSIDER) {
            return;  // not yet a drag
        }
        if (tree) {
            // A finger that rests on a tree before it sets off is still on its way to the tent:
            // the drag waits for it to move (a link, or a pan once it wanders off), as from a
            // tent. A tree's square reads as unknown, but a drag never opens squares from it.
            return;
        }
        if (panAllowed && (outside || state == BivoSquareState::GRASS)) {
            SetDragState(SingleFingerDragState::DRAGGING_CAMERA);
            // Hands over the movement made while waiting, because later pan steps pass on only
            // their own sample's delta.
            if (hooks_.moveCameraByDelta) {
                hooks_.moveCameraByDelta(moved);
            }
            return;
        }
        if (outside || state != BivoSquareState::UNKNOWN) {
            return;
        }
        BeginOpeningSquares(start, current);
        return;
    }
    if (tree) {
        SetDragState(SingleFingerDragState::LINKING_TREE);
        return;
    }
    if (!outside && state == BivoSquareState::TENT) {
        SetDragState(SingleFingerDragState::LINKING_TENT);
        return;
    }
    if (panAllowed && (outside || state == BivoSquareState::GRASS)) {
        SetDragState(SingleFingerDragState::DRAGGING_CAMERA);
        return;
    }
    // Reached, for example, from grass where panning isn't allowed. The drag stays at rest, and
    // the next sample is judged afresh.
    if (outside || state != BivoSquareState::UNKNOWN) {
        SetDragState(SingleFingerDragState::NOT_DRAGGING);
        return;
    }
    BeginOpeningSquares(start, current);
}

void BivoMatchTouchDragHandler::BeginOpeningSquares(const ZarnTouch& start,
                                                    const ZarnTouch& current) {
    SetDragState(SingleFingerDragState::OPENING_SQUARES);
    // Every square this drag opens is undone in one step.
    ++openingDragId;
    // The starting square comes first, then the one under the finger now. If they are the same,
    // the second call does nothing; squares skipped between the two samples are not filled in.
    ContinueOpeningSquares(start);
    ContinueOpeningSquares(current);
}

// Sends a gesture only when the square differs from the last one sent, so a resting finger doesn't
// repeat it, while coming back to an earlier square sends it again. Whether the square is on the
// board or still unknown is not checked here.
void BivoMatchTouchDragHandler::ContinueOpeningSquares(const ZarnTouch& sample) {
    const int line = LineOf(sample);
    const int col = ColOf(sample);
    if (line == _lastOpenSquareLine && col == _lastOpenSquareCol) {
        return;
    }
    _lastOpenSquareLine = line;
    _lastOpenSquareCol = col;
    if (gestures_ != nullptr) {
        gestures_->push_back(BivoBoardGesture::OpenSquare(line, col, openingDragId));
    }
}

void BivoMatchTouchDragHandler::ContinueDraggingCamera(const ZarnTouch& current) {
    if (hooks_.moveCameraByDelta) {
        hooks_.moveCameraByDelta(current.deltaScreen * WorldUnitsOfOnePixel());
    }
    if (hooks_.setShowHeaderSeqNumDueToDrag) {
        hooks_.setShowHeaderSeqNumDueToDrag(true);
    }
}

// What counts as a valid target depends on dragState: a tent when the drag began at a tree, a tree
// when it began at a tent, and nothing in the other states. The number of squares between the two
// isn't checked; the link drag asks only about a square one step away.
bool BivoMatchTouchDragHandler::IsValidLinkDirection(int fromLine, int fromCol, int toLine,
                                                     int toCol) const {
    if (fromLine != toLine && fromCol != toCol) {
        return false;
    }
    if (dragState == SingleFingerDragState::LINKING_TREE) {
        return !currentMatch_->IsOutsideBoard(toLine, toCol) &&
               currentMatch_->GetSquareState(toLine, toCol) == BivoSquareState::TENT;
    }
    if (dragState == SingleFingerDragState::LINKING_TENT) {
        return currentMatch_->HasTreeAt(toLine, toCol);
    }
    return false;
}

void BivoMatchTouchDragHandler::ContinueCheckCancelLinkingTree(const ZarnTouch& start,
                                                               const ZarnTouch& current) {
    if (!currentMatch_->IsZoomAndDragAllowed()) {
        return;  // without panning a link drag is never cancelled
    }
    const int line = LineOf(current);
    const int col = ColOf(current);
    // Counts in squares with a diagonal step as one: from (4, 4) to (5, 5) d is 1, which the
    // direction test then rejects.
    const int d = std::max(std::abs(line - dragStartLine), std::abs(col - dragStartCol));
    const float r = (current.worldPos - start.worldPos).Length();
    const float t = current.touchTime - start.touchTime;
    // Overshooting is tolerated more in a quick drag than in a slow one. Two squares away with r
    // at 1.8, the link survives at 0.3 s, where the limit is 2.4, but is cancelled at 0.6 s, where
    // it is 1.3.
    const bool cancel =
        (d == 0 && t > MIN_TIME_IDLE_DRAG_TO_CONSIDER) ||
        (d == 1 && !IsValidLinkDirection(dragStartLine, dragStartCol, line, col)) ||
        (d >= 2 && ((t > MIN_TIME_IDLE_DRAG_TO_CONSIDER && r > MAX_DRAG_FROM_TREE_TO_ALLOW_LINK) ||
                    (t <= MIN_TIME_IDLE_DRAG_TO_CONSIDER &&
                     r > MAX_DRAG_FROM_TREE_TO_ALLOW_LINK_SHORT_TIME)));
    if (!cancel) {
        return;
    }
    Log::Dev("Canceled link - converted to drag");
    SetDragState(SingleFingerDragState::DRAGGING_CAMERA);
    // Only a cancel inside the starting square passes the movement so far to the camera; from
    // farther off, the pan begins with the next sample's delta.
    if (d == 0 && hooks_.moveCameraByDelta) {
        hooks_.moveCameraByDelta(MovementSinceStart(start, current));
    }
}

void BivoMatchTouchDragHandler::FinishLinking(const ZarnTouch& start, const ZarnTouch& current,
                                              bool fromTree) {
    int treeLine = fromTree ? dragStartLine : LineOf(current);
    int treeCol = fromTree ? dragStartCol : ColOf(current);
    int tentLine = fromTree ? LineOf(current) : dragStartLine;
    int tentCol = fromTree ? ColOf(current) : dragStartCol;
    // A quick flick that overshoots by one square still links the neighbour.
    if (current.touchTime - start.touchTime < MIN_TIME_IDLE_DRAG_TO_CONSIDER) {
        const int dl = tentLine - treeLine;
        const int dc = tentCol - treeCol;
        if ((dl == 0 && std::abs(dc) == 2) || (dc == 0 && std::abs(dl) == 2)) {
            tentLine = treeLine + dl / 2;
            tentCol = treeCol + dc / 2;
        }
    }
    const BivoLinkDirectionType direction =
        BivoUtil::GetLinkDirection(treeLine, treeCol, tentLine, tentCol);
    // The bounds tests come before GetSquareState, as this class reads a square's state only on
    // the board.
    if (direction == BivoLinkDirectionType::INVALID_POS ||
        currentMatch_->IsOutsideBoard(treeLine, treeCol) ||
        currentMatch_->IsOutsideBoard(tentLine, tentCol) ||
        currentMatch_->GetSquareState(tentLine, tentCol) != BivoSquareState::TENT) {
        return;
    }
    if (gestures_ != nullptr) {
        gestures_->push_back(BivoBoardGesture::ToggleLink(treeLine, treeCol, direction));
    }
    SetDragState(SingleFingerDragState::NOT_DRAGGING);
    // Step no longer treats moving samples as a drag while this is set, so the same touch can't
    // begin another one after its link.
    state_->isTouchForceFinished = true;
}

}  // namespace bivo
