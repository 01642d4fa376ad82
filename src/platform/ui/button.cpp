/*
 * Tracks a pointer press through flags and raises onClick when it is released inside. Handlers
 * change the flags first, then ApplyLook derives the sprite's tint and lightening from them.
 * Disabling the behaviour runs OnPointerCancel, so no press survives it.
 */
#include "platform/ui/button.h"

#include "platform/scene/node.h"
#include "platform/ui/ui_system.h"

namespace bivo {

void Button::SetInteractable(bool interactable) {
    if (interactable_ == interactable) {
        return;
    }
    interactable_ = interactable;
    if (!interactable_) {
        // Dropping the press here means its release raises nothing, even if the button becomes
        // interactable again before then.
        pressed_ = false;
    }
    ApplyLook();
}

void Button::Click() {
    if (interactable_ && IsActiveAndEnabled()) {
        onClick.Raise();
    }
}

void Button::OnPointerDown(Vec2) {
    pressed_ = true;
    pointerInside_ = true;
    ApplyLook();
}

void Button::OnPointerDrag(Vec2, bool isInside) {
    if (pointerInside_ != isInside) {
        pointerInside_ = isInside;
        ApplyLook();
    }
}

void Button::OnPointerUp(Vec2, bool isInside) {
    // The press is remembered, then cleared before onClick, so a handler already sees the button
    // released.
    const bool wasPressed = pressed_;
    pressed_ = false;
    pointerInside_ = false;
    ApplyLook();
    if (wasPressed && isInside && interactable_ && IsActiveAndEnabled()) {
        onClick.Raise();
    }
}

void Button::OnPointerCancel() {
    pressed_ = false;
    pointerInside_ = false;
    hovered_ = false;
    if (UiSystem* ui = FindUiSystem(GetNode())) {
        ui->ForgetTarget(this);
    }
    ApplyLook();
}

void Button::OnPointerHover(bool isOver) {
    if (hovered_ != isOver) {
        hovered_ = isOver;
        ApplyLook();
    }
}

void Button::ApplyLook() {
    if (SpriteRenderer* s = GetNode().GetSprite()) {
        s->stateTint = !interactable_ ? disabledColor : IsPressed() ? pressedColor : normalColor;
        s->stateLighten = interactable_ && hovered_ && !pressed_ ? hoverLighten : 0.0f;
    }
}

}  // namespace bivo
