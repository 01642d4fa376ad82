#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/board_gesture.h"
#include "input/zarn_touch.h"
#include "model/types.h"
#include "platform/render/math.h"

namespace bivo {

class BivoCurrentMatch;

enum class SingleFingerDragState : std::int32_t {
    NOT_DRAGGING = 0,
    DRAGGING_CAMERA = 1,
    OPENING_SQUARES = 2,
    LINKING_TREE = 3,
    LINKING_TENT = 4
};

class SingleFingerDragStateMethods {
public:
    static constexpr std::array<std::string_view, 5> enumNames = {
        "NOT_DRAGGING", "DRAGGING_CAMERA", "OPENING_SQUARES", "LINKING_TREE", "LINKING_TENT"};
    static std::string GetStringOfType(SingleFingerDragState type) {
        return BivoEnumNameTable<SingleFingerDragState, 5>::GetStringOfType(type, enumNames);
    }
    static SingleFingerDragState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<SingleFingerDragState, 5>::GetTypeFromString(text, enumNames);
    }
};

// What a drag does beside its gestures (a square it opens, every square of one drag carrying
// the drag's number: one undo group; a tree and a tent it links): move the camera, set the label
// flag. Missing hooks do nothing.
struct BivoDragHooks {
    std::function<void(Vec2 deltaWorld)> moveCameraByDelta;
    std::function<void(bool)> setShowHeaderSeqNumDueToDrag;
};

// A one-finger (or left-mouse) drag on the match screen: it pans the camera, opens every unknown
// square the finger passes over (one undo group), or links a tree and the tent next to it (from
// either end). A link drag that wanders off becomes a pan. Panning only where the match allows it.
// Run by the touch reader for each sample of the board's pointer.
class BivoMatchTouchDragHandler {
public:
    static constexpr float DRAG_THRESHOLD = 0.7f;
    static constexpr float MIN_TIME_IDLE_DRAG_TO_CONSIDER = 0.5f;
    static constexpr float MAX_DRAG_FROM_TREE_TO_ALLOW_LINK = 1.3f;
    static constexpr float MAX_DRAG_FROM_TREE_TO_ALLOW_LINK_SHORT_TIME = 2.4f;
    static constexpr float PINCH_GUARD_SECONDS = 0.3f;

    void SetMatch(BivoCurrentMatch* match) { currentMatch_ = match; }
    void SetHooks(BivoDragHooks hooks) { hooks_ = std::move(hooks); }
    // Where the squares it opens and the links it makes go (set by the touch reader).
    void SetGestures(std::vector<BivoBoardGesture>* gestures) { gestures_ = gestures; }
    void Step(const BivoTouchFrame& frame, BivoTouchGestureState& state);

    bool IsValidLinkDirection(int fromLine, int fromCol, int toLine, int toCol) const;

    SingleFingerDragState dragState = SingleFingerDragState::NOT_DRAGGING;
    int _lastOpenSquareLine = -999;
    int _lastOpenSquareCol = -999;
    int dragStartLine = -999;
    int dragStartCol = -999;
    // Numbers the drags that open squares (from 1).
    int openingDragId = 0;

private:
    void SetDragState(SingleFingerDragState state);
    void StartDragIfApplicable(const ZarnTouch& start, const ZarnTouch& current);
    void BeginOpeningSquares(const ZarnTouch& start, const ZarnTouch& current);
    void ContinueOpeningSquares(const ZarnTouch& sample);
    void ContinueDraggingCamera(const ZarnTouch& current);
    void ContinueCheckCancelLinkingTree(const ZarnTouch& start, const ZarnTouch& current);
    void FinishLinking(const ZarnTouch& start, const ZarnTouch& current, bool fromTree);
    Vec2 MovementSinceStart(const ZarnTouch& start, const ZarnTouch& current) const;
    float WorldUnitsOfOnePixel() const;
    int LineOf(const ZarnTouch& sample) const;
    int ColOf(const ZarnTouch& sample) const;
    float Now() const { return frame_->now; }

    BivoCurrentMatch* currentMatch_ = nullptr;
    BivoDragHooks hooks_;
    std::vector<BivoBoardGesture>* gestures_ = nullptr;
    // The frame and shared state of the step under way.
    const BivoTouchFrame* frame_ = nullptr;
    BivoTouchGestureState* state_ = nullptr;
};

}  // namespace bivo
