#pragma once

#include "platform/render/math.h"

namespace bivo {

// A UI behaviour that reacts to the pointer (button, slider, text input). The UI system gives
// a press to the first target found from the topmost element under the pointer up through its
// parents; it keeps the press until the pointer is released. Positions are in canvas units.
class UiPointerTarget {
public:
    virtual ~UiPointerTarget() = default;
    virtual bool IsInteractable() const = 0;
    virtual void OnPointerDown(Vec2 canvasPoint) = 0;
    virtual void OnPointerDrag(Vec2 canvasPoint, bool isInside) = 0;
    virtual void OnPointerUp(Vec2 canvasPoint, bool isInside) = 0;
    // The press ended without a release (the target was hidden or destroyed meanwhile).
    virtual void OnPointerCancel() {}
    // The mouse pointer came over the target or left it while no button was held (a desktop
    // has a pointer that hovers; fingers never do).
    virtual void OnPointerHover(bool isOver) { (void)isOver; }
};

}  // namespace bivo
