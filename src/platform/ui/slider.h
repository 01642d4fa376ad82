#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/event.h"
#include "platform/ui/ui_pointer_target.h"

namespace bivo {

class Node;

// A horizontal slider with a value from 0 (left) to 1 (right). Pressing or dragging on it sets
// the value from the pointer's position along its rect. It shows the value through two optional
// nodes: the fill (its right anchor follows the value) and the handle (its anchors' x follow
// the value). BuildSlider (ui/widgets.h) makes both.
class Slider : public Behaviour, public UiPointerTarget {
public:
    Event<float> onValueChanged;

    float GetValue() const { return value_; }
    // Clamps to 0-1; raises onValueChanged when the value changed and notify is true.
    void SetValue(float value, bool notify = true);

    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsDragging() const { return dragging_; }

    Node* fillNode = nullptr;
    Node* handleNode = nullptr;

    void OnPointerDown(Vec2 canvasPoint) override;
    void OnPointerDrag(Vec2 canvasPoint, bool isInside) override;
    void OnPointerUp(Vec2 canvasPoint, bool isInside) override;
    void OnPointerCancel() override;

protected:
    void Awake() override { ApplyValueToNodes(); }
    void OnDisable() override { OnPointerCancel(); }

private:
    void SetFromPointer(Vec2 canvasPoint);
    void ApplyValueToNodes();
    float value_ = 0.0f;
    bool interactable_ = true;
    bool dragging_ = false;
};

}  // namespace bivo
