#pragma once

#include <optional>
#include <vector>

#include "input/board_gesture.h"
#include "input/match_mouse_buttons_handler.h"
#include "input/match_touch_click_handler.h"
#include "input/match_touch_drag_handler.h"
#include "input/match_touch_pinch_handler.h"
#include "input/zarn_touch.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoCurrentMatch;
class Camera;

// The board's share of the frame's pointer stream. The UI has already taken the events that
// landed on it; this reader follows the pointers pressed on the board, turns the first of them
// (the first finger down, or the left mouse button when no finger is down) into samples, and
// hands each sample to the recognisers in one fixed order: the two-finger and wheel gestures
// once per frame, the mouse's right and middle buttons, then, for every sample in the order its
// events came, the drag and the tap. A press and a release within one frame are two samples, so a
// quick click is a tap.
class BivoMatchTouchReaderRaw : public Behaviour {
public:
    BivoMatchTouchReaderRaw();

    // The match whose screen this reader serves (null: the reader does nothing) and the camera
    // that projects positions into the board.
    void Setup(BivoCurrentMatch* match, Camera* camera);
    void SetPinchHooks(BivoPinchHooks hooks) { pinch_.SetHooks(std::move(hooks)); }
    void SetDragHooks(BivoDragHooks hooks) { drag_.SetHooks(std::move(hooks)); }
    void SetMouseHooks(BivoMouseHooks hooks) { mouse_.SetHooks(std::move(hooks)); }
    // What the frame's gestures ask of the board, in the order their samples came (taps,
    // squares a drag opens, links, right-clicks); handed over once, and each frame starts anew.
    std::vector<BivoBoardGesture> TakeGestures() { return std::move(gestures_); }

    const BivoMatchTouchPinchHandler& GetPinch() const { return pinch_; }
    const BivoMatchTouchDragHandler& GetDrag() const { return drag_; }
    // What the recognisers share about the gesture under way (the last samples, the drag and
    // pinch times); open for the screen's tests and tools.
    BivoTouchGestureState& GetGestureState() { return state_; }
    const BivoTouchGestureState& GetGestureState() const { return state_; }

    Vec2 ProjectToWorld(Vec2 screenPos) const;

protected:
    void Update() override;

private:
    struct HeldPointer {
        PointerKind kind = PointerKind::Finger;
        int pointerId = 0;
        Vec2 position;
        bool isUiPointer = false;  // its press was taken by the UI: not the board's
        bool isLifted = false;     // released this frame; forgotten at the frame's end
    };
    BivoTouchFrame BuildFrame(const std::vector<PointerEvent>& events) const;
    // The pointer whose samples the board reads: the first finger held, else the left mouse
    // button while held; null when none. A pointer released this frame still comes first until
    // the frame ends (so a finger that lands as the first one lifts continues its gesture, as
    // the next one does), except for a new press of that same pointer.
    const HeldPointer* Primary(const PointerEvent* press = nullptr) const;
    HeldPointer* FindHeld(PointerKind kind, int pointerId);
    void Sample(const BivoTouchFrame& frame, ZarnTouchState state, Vec2 screenPos, Vec2 delta,
                bool isBlockedByUi);

    BivoCurrentMatch* currentMatch_ = nullptr;
    Camera* camera_ = nullptr;
    std::vector<HeldPointer> held_;
    BivoTouchGestureState state_;
    BivoMatchTouchPinchHandler pinch_;
    BivoMatchTouchDragHandler drag_;
    BivoMatchTouchClickHandler click_;
    BivoMatchMouseButtonsHandler mouse_;
    std::vector<BivoBoardGesture> gestures_;
};

}  // namespace bivo
