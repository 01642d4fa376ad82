#pragma once

#include "platform/render/color.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/event.h"
#include "platform/ui/ui_pointer_target.h"

namespace bivo {

// A push button on a UI node. A press that starts and ends on the button raises onClick (once,
// on release). While held down its picture (the node's sprite) takes pressedColor; when not
// interactable it takes disabledColor and ignores the pointer (it still blocks touches); while
// the mouse hovers over it it is drawn hoverLighten lighter.
// The look is applied as the sprite's stateTint, so the sprite's own colour stays the screen's.
class Button : public Behaviour, public UiPointerTarget {
public:
    Event<> onClick;

    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool interactable);
    // Held down with the pointer on it right now (the pressed look).
    bool IsPressed() const { return pressed_ && pointerInside_; }
    // Held down, wherever the pointer has slid since the press, until it is released (the pan
    // arrows keep acting while held).
    bool IsHeld() const { return pressed_; }
    // The mouse is over it (desktop), no button held.
    bool IsHovered() const { return hovered_; }

    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    // How much lighter (towards white) its picture is drawn while the mouse is over it.
    float hoverLighten = 0.14f;

    // Changes the resting look (an icon drawn a little below white, so its hover look shows).
    void SetNormalColor(Color color) {
        normalColor = color;
        ApplyLook();
    }

    // Raises onClick as if tapped (keyboard shortcuts, tests of screens).
    void Click();

    void OnPointerDown(Vec2 canvasPoint) override;
    void OnPointerDrag(Vec2 canvasPoint, bool isInside) override;
    void OnPointerUp(Vec2 canvasPoint, bool isInside) override;
    void OnPointerCancel() override;
    void OnPointerHover(bool isOver) override;

protected:
    void Awake() override { ApplyLook(); }
    void OnDisable() override { OnPointerCancel(); }

private:
    void ApplyLook();
    bool interactable_ = true;
    bool pressed_ = false;
    bool pointerInside_ = false;
    bool hovered_ = false;
};

}  // namespace bivo
