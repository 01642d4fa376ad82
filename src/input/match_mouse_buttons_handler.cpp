/*
 * Turns the frame's mouse events into board actions: a right press becomes a gesture in the shared
 * list, and a middle-button drag pans through the hooks. The pan is held in isPanning_, which
 * outlives the frame: the press sets it, moves use it and the middle button's release clears it.
 */
#include "input/match_mouse_buttons_handler.h"

#include "model/current_match.h"
#include "platform/render/camera.h"

namespace bivo {

void BivoMatchMouseButtonsHandler::Step(const BivoTouchFrame& frame,
                                        const std::vector<PointerEvent>& events) {
    if (currentMatch_ == nullptr) {
        return;
    }
    const Camera& camera = *frame.camera;
    for (const PointerEvent& e : events) {
        if (e.kind != PointerKind::Mouse) {
            continue;
        }
        const bool leftHeld = (e.heldButtons & 1u) != 0;
        if (e.phase == PointerPhase::Down && !e.taken) {
            if (e.button == RIGHT_BUTTON && !leftHeld && !isPanning_) {
                if (gestures_ != nullptr) {
                    gestures_->push_back(
                        BivoBoardGesture::RightClickAtWorld(camera.ScreenToWorld(e.position).XY()));
                }
            } else if (e.button == MIDDLE_BUTTON && !leftHeld &&
                       currentMatch_->IsZoomAndDragAllowed() && !currentMatch_->hasFinished) {
                isPanning_ = true;
                if (hooks_.setShowHeaderSeqNumDueToDrag) {
                    hooks_.setShowHeaderSeqNumDueToDrag(true);
                }
            }
        } else if (e.phase == PointerPhase::Move && isPanning_) {
            // Both ends of the move go through the camera as it stands now, so the difference is
            // the pointer's travel in world units.
            const Vec2 now = camera.ScreenToWorld(e.position).XY();
            const Vec2 before = camera.ScreenToWorld(e.position - e.delta).XY();
            if (hooks_.moveCameraByDelta) {
                hooks_.moveCameraByDelta(now - before);
            }
        } else if (e.IsRelease() && e.button == MIDDLE_BUTTON && isPanning_) {
            // The release counts even when the event was taken; skipping it would leave the board
            // panning with no button held.
            isPanning_ = false;
            if (hooks_.setShowHeaderSeqNumDueToDrag) {
                hooks_.setShowHeaderSeqNumDueToDrag(false);
            }
        }
    }
}

}  // namespace bivo
