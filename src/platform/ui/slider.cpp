/*
 * Maps a pointer's x along the node's canvas rect to a value and shows it through the anchors of
 * two optional nodes. Pointer handlers go through SetFromPointer to SetValue, which moves the
 * nodes before raising onValueChanged. A press starts a drag; release or cancel ends it.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/ui/ui_system.h"

namespace bivo {

void Slider::SetValue(float value, bool notify) {
    value = std::clamp(value, 0.0f, 1.0f);
    const bool changed = value != value_;
    value_ = value;
    // Runs even for an unchanged value, so a node assigned later is placed by setting the same
    // value again.
    ApplyValueToNodes();
    if (changed && notify) {
        onValueChanged.Raise(value_);
    }
}

void Slider::ApplyValueToNodes() {
    if (fillNode != nullptr) {
        RectTransform& rt = fillNode->AddRectTransform();
        rt.anchorMin = {0.0f, 0.0f};
        rt.anchorMax = {value_, 1.0f};
        rt.sizeDelta = {0.0f, 0.0f};
        rt.pivot = {0.0f, 0.5f};
        fillNode->SetLocalPosition(0.0f, 0.0f);
    }
    if (handleNode != nullptr) {
        RectTransform& rt = handleNode->AddRectTransform();
        rt.anchorMin = {value_, 0.5f};
        rt.anchorMax = {value_, 0.5f};
        handleNode->SetLocalPosition(0.0f, 0.0f);
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    const RectTransform* rt = GetNode().GetRectTransform();
    if (rt == nullptr || rt->canvasRect.width <= 0) {
        return;
    }
    // With the rect at x 100 and width 400, a pointer at 200 gives 0.25; SetValue clamps points
    // beyond the ends.
    SetValue((canvasPoint.x - rt->canvasRect.x) / rt->canvasRect.width);
}

void Slider::OnPointerDown(Vec2 canvasPoint) {
    dragging_ = true;
    SetFromPointer(canvasPoint);
}

void Slider::OnPointerDrag(Vec2 canvasPoint, bool) {
    if (dragging_ && interactable_) {
        SetFromPointer(canvasPoint);
    }
}

void Slider::OnPointerCancel() {
    dragging_ = false;
    if (UiSystem* ui = FindUiSystem(GetNode())) {
        ui->ForgetTarget(this);
    }
}

void Slider::OnPointerUp(Vec2 canvasPoint, bool) {
    if (dragging_ && interactable_) {
        SetFromPointer(canvasPoint);
    }
    dragging_ = false;
}

}  // namespace bivo
